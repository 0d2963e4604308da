#include "common/QNEvent.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cstring>

VRK_IMPLEMENT_SERIAL(CQNEvent, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CQNEvent::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strArgs << m_strName << m_strScript;
    } else {
        int32_t version;
        ar >> version >> m_strArgs >> m_strName >> m_strScript;
        m_bookmarks.clear();
    }
}

bool CQNEvent::WriteXML(CXMLOutput out) const {
    out.Open("Event");
    out.AddChild("Name", m_strName);
    out.AddChild("Args", m_strArgs);
    out.AddChild("Script", m_strScript);
    std::string base64;
    if (!m_bookmarks.empty())
        base64 = XMLBase64Encode(reinterpret_cast<const unsigned char*>(m_bookmarks.data()),
                                 m_bookmarks.size() * sizeof(uint32_t));
    out.AddChild("BookMarks", base64, {{"count", CDecimalText(m_bookmarks.size())}});
    out.Close();
    return true;
}

bool CQNEvent::ReadXML(CQNXMLDocument& doc) {
    bool entered = false;
    if (doc.GetChildElementName() == "Event") {
        if (!doc.EnterElement())
            return false;
        entered = true;
    } else if (doc.GetTagName() != "Event") {
        return false;
    }

    bool ok = false;
    doc.ResetChildPosition();
    if (doc.FindChildElement("Name")) {
        m_strName = doc.GetChildElementText();
        doc.ResetChildPosition();
        if (doc.FindChildElement("Args"))
            m_strArgs = doc.GetChildElementText();
        doc.ResetChildPosition();
        if (doc.FindChildElement("Script")) {
            m_strScript = doc.GetChildElementText();
            ok = true;
            doc.ResetChildPosition();
            if (doc.FindChildElement("BookMarks")) {
                const std::string countText = doc.GetChildAttribute("count");
                const int32_t count = TextToInt32(countText);
                const std::string text = doc.GetChildElementText();
                std::vector<unsigned char> bytes;
                if (count > 0 && !text.empty()) {
                    const int needed = XMLBase64Decode(text, nullptr, 0);
                    if (needed > 0) {
                        bytes.resize(size_t(needed));
                        const int got = XMLBase64Decode(text, bytes.data(), needed);
                        bytes.resize(size_t(got > 0 ? got : 0));
                    }
                }
                // The count comes from the file: it never makes more bookmarks than the data
                // that follows it holds.
                const size_t kept = std::min(size_t(count > 0 ? count : 0), bytes.size() / sizeof(uint32_t));
                m_bookmarks.assign(kept, 0);
                if (kept)
                    std::memcpy(m_bookmarks.data(), bytes.data(), kept * sizeof(uint32_t));
            }
        }
    }
    if (entered)
        doc.LeaveElement();
    return ok;
}
