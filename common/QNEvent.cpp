#include "common/QNEvent.h"

#include "common/QNXMLDocument.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

VRK_IMPLEMENT_SERIAL(CQNEvent, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// A bookmark count comes from the file: it is trusted only as far as the script can hold
// bookmarks, one per line at most.
constexpr long kMaxBookmarks = 1 << 20;

} // namespace

void CQNEvent::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strArgs << m_strName << m_strScript;
    } else {
        int32_t version;
        ar >> version >> m_strArgs >> m_strName >> m_strScript;
        m_bookmarks.clear();
    }
}

bool CQNEvent::WriteXML(CQNXMLDocument& doc) const {
    doc.AddChildElement("Event");
    doc.EnterElement();
    doc.AddChildElement("Name", m_strName.c_str());
    doc.AddChildElement("Args", m_strArgs.c_str());
    doc.AddChildElement("Script", m_strScript.c_str());
    std::string base64;
    if (!m_bookmarks.empty())
        base64 = XMLBase64Encode(reinterpret_cast<const unsigned char*>(m_bookmarks.data()),
                                 m_bookmarks.size() * sizeof(uint32_t));
    doc.AddChildElement("BookMarks", base64.c_str());
    doc.SetChildAttribute("count", int(m_bookmarks.size()));
    doc.LeaveElement();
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
                long count = std::strtol(countText.c_str(), nullptr, 10);
                if (count < 0)
                    count = 0;
                if (count > kMaxBookmarks)
                    count = kMaxBookmarks;
                m_bookmarks.assign(size_t(count), 0);
                const std::string text = doc.GetChildElementText();
                if (count > 0 && !text.empty()) {
                    const int needed = XMLBase64Decode(text, nullptr, 0);
                    if (needed > 0) {
                        std::vector<unsigned char> bytes(static_cast<size_t>(needed));
                        const int got = XMLBase64Decode(text, bytes.data(), needed);
                        const size_t take = std::min(size_t(got > 0 ? got : 0), size_t(count) * sizeof(uint32_t));
                        std::memcpy(m_bookmarks.data(), bytes.data(), take);
                    }
                }
            }
        }
    }
    if (entered)
        doc.LeaveElement();
    return ok;
}
