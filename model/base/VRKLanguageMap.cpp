/*
 * Moves a language description between memory, a binary archive and XML, and compares two
 * descriptions. The archive form is a fixed sequence of fields, so storing and loading must stay
 * in step. The XML reader works on the cursor of the shared document: it steps into the Language
 * element, looks each field up by name and steps out again, so that a caller can go on with the
 * next sibling.
 */
#include "model/base/VRKLanguageMap.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKLanguageMap, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKLanguageMap& CVRKLanguageMap::operator=(const CVRKLanguageMap& other) {
    if (this != &other) {
        // The copy constructor and CopyLanguageMap both go through this list, so a new member is
        // copied by them only once it is added here.
        m_strName = other.m_strName;
        m_nPrimary = other.m_nPrimary;
        m_secondary = other.m_secondary;
        m_nRTL = other.m_nRTL;
        m_strMsgFile = other.m_strMsgFile;
        m_nDefault = other.m_nDefault;
    }
    return *this;
}

void CVRKLanguageMap::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strName << m_strMsgFile << m_nHasMsgFile << m_nRTL << m_nDefault << m_nPrimary;
        ar.WriteCount(uint32_t(m_secondary.size()));
        if (!m_secondary.empty())
            ar.Write(m_secondary.data(), m_secondary.size());
        return;
    }
    // Must mirror the storing branch field by field, because the stream carries no names. The
    // version is read to move past it.
    int32_t version;
    ar >> version >> m_strName >> m_strMsgFile >> m_nHasMsgFile >> m_nRTL >> m_nDefault >> m_nPrimary;
    m_secondary.clear();
    const uint32_t count = ar.ReadCount();
    // One byte per id: a count beyond the stored bytes is a broken stream, not an allocation.
    if (count > ar.Remaining())
        throw CArchiveException(CArchiveException::endOfFile, "The archive ends inside a language's ids.");
    m_secondary.resize(count);
    if (count)
        ar.Read(m_secondary.data(), count);
}

bool CVRKLanguageMap::WriteXML(CXMLOutput out) const {
    out.Open("Language");
    out.AddChild("Name", m_strName);
    // The flag decides, not the text: a path set only by LinkMessageFiles leaves the flag at 0 and
    // is not written.
    if (m_nHasMsgFile)
        out.AddChild("MsgFile", m_strMsgFile);
    if (m_nRTL != 0)
        out.AddNumber("RTL", m_nRTL);
    out.AddNumber("Default", m_nDefault);
    out.AddNumber("Primary", m_nPrimary);
    out.Open("Secondary");
    for (uint8_t id : m_secondary)
        out.AddNumber("ID", id);
    out.Close();
    out.Close();
    return true;
}

bool CVRKLanguageMap::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() == "Language") {
        if (!doc.EnterElement())
            return false;
    } else if (doc.GetTagName() != "Language") {
        return false;
    } else {
        // Read in place; leaving below then returns to the parent level, as the caller expects.
        doc.ResetChildPosition();
    }
    // Each lookup starts again from the first child, so the fields may stand in any order.
    auto find = [&doc](const char* name) {
        doc.ResetChildPosition();
        return doc.FindChildElement(name);
    };
    if (!find("Name")) {
        doc.LeaveElement();
        return false;
    }
    m_strName = doc.GetChildElementText();
    // MsgFile, RTL and Default are optional and keep the object's former value when absent, so
    // read into a fresh object to get the defaults.
    if (find("MsgFile")) {
        m_strMsgFile = doc.GetChildElementText();
        if (!m_strMsgFile.empty())
            m_nHasMsgFile = 1;
    }
    if (find("RTL"))
        m_nRTL = TextToInt32(doc.GetChildElementText());
    if (find("Default"))
        m_nDefault = TextToInt32(doc.GetChildElementText());
    if (!find("Primary")) {
        doc.LeaveElement();
        return false;
    }
    m_nPrimary = TextToInt32(doc.GetChildElementText());
    m_secondary.clear();
    if (find("Secondary")) {
        doc.EnterElement();
        // No reset here: each search goes on from the last ID found. The cast keeps the low eight
        // bits, so 258 would be stored as 2.
        while (doc.FindChildElement("ID"))
            m_secondary.push_back(uint8_t(TextToInt32(doc.GetChildElementText())));
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

void CopyLanguageMap(const CVRKLanguageMap* from, CVRKLanguageMap* to) {
    if (from && to)
        *to = *from;
}

// Not symmetric: with equal primary ids, a holding {1} matches b holding {1, 2}, but not the other
// way round. An a without secondary ids matches every b of its primary id.
bool IsSameLanguage(const CVRKLanguageMap* a, const CVRKLanguageMap* b) {
    if (!a || !b || a->m_nPrimary != b->m_nPrimary)
        return false;
    return std::all_of(a->m_secondary.begin(), a->m_secondary.end(), [b](uint8_t id) {
        return std::find(b->m_secondary.begin(), b->m_secondary.end(), id) != b->m_secondary.end();
    });
}
