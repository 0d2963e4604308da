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

namespace {

// A count that no data backs still makes its values (0) up to this many, however short the
// script; beyond it only lines of the script can be bookmarked. Small, so that a file of many
// events never makes much more memory than its own bytes.
constexpr size_t kBookmarksWithoutLines = 64;

// The most lines an editor can see in a script: every line ending counts, so that text with
// any of the three kinds of ending is never counted short.
size_t MostLines(const std::string& script) {
    return 1 + size_t(std::count_if(script.begin(), script.end(), [](char c) { return c == '\n' || c == '\r'; }));
}

// The bookmarks of a BookMarks element: COUNT values, filled from the Base64 data as far as it
// reaches and 0 beyond it.
std::vector<uint32_t> ReadBookmarks(const std::string& countText, const std::string& base64,
                                    const std::string& script) {
    const int32_t count = TextToInt32(countText);
    std::vector<unsigned char> bytes;
    if (count > 0 && !base64.empty()) {
        const int needed = XMLBase64Decode(base64, nullptr, 0);
        if (needed > 0) {
            bytes.resize(size_t(needed));
            const int got = XMLBase64Decode(base64, bytes.data(), needed);
            bytes.resize(size_t(got > 0 ? got : 0));
        }
    }
    // The count comes from the file and decides an allocation: a count beyond both the data and
    // the lines of the script (and kBookmarksWithoutLines) is clamped to the largest of them, since
    // more bookmarks than lines only repeat line 0.
    const size_t inData = (bytes.size() + sizeof(uint32_t) - 1) / sizeof(uint32_t);
    const size_t bound = std::max({inData, MostLines(script), kBookmarksWithoutLines});
    std::vector<uint32_t> bookmarks(std::min(size_t(count > 0 ? count : 0), bound), 0);
    const size_t copied = std::min(bookmarks.size() * sizeof(uint32_t), bytes.size());
    if (copied)
        std::memcpy(bookmarks.data(), bytes.data(), copied);
    return bookmarks;
}

} // namespace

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
            if (doc.FindChildElement("BookMarks"))
                m_bookmarks = ReadBookmarks(doc.GetChildAttribute("count"), doc.GetChildElementText(), m_strScript);
        }
    }
    if (entered)
        doc.LeaveElement();
    return ok;
}
