// One named event with the Lua script that runs on it, as kept in the project's, the
// uninstall's and every screen's event lists.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class CQNXMLDocument;

class CQNEvent : public CObject {
    VRK_DECLARE_SERIAL(CQNEvent)
public:
    CQNEvent() = default;
    CQNEvent(const std::string& name, const std::string& script, const std::string& args)
        : m_strArgs(args), m_strName(name), m_strScript(script) {}

    void Serialize(CArchive& ar) override;
    // Adds one Event child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the Event at the child position, or the current element when it is an Event
    // itself; false without one or without its Name or Script. The document stays at the
    // level where it was.
    bool ReadXML(CQNXMLDocument& doc);

    std::string m_strArgs;
    std::string m_strName;
    std::string m_strScript;
    // Bookmarks and caret of the script editor; not part of the archive form.
    std::vector<uint32_t> m_bookmarks;
    int32_t m_nCaretLine = 0;
    int32_t m_nCaretColumn = 0;
};
