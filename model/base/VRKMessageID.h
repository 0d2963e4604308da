// One text of a message table, addressed by its message ID.
#pragma once

#include "platform/Archive.h"

#include <string>

class CVRKMessageID : public CObject {
    VRK_DECLARE_SERIAL(CVRKMessageID)
public:
    CVRKMessageID() = default;
    CVRKMessageID(const std::string& id, const std::string& text) : m_strID(id), m_strText(text) {}

    void Serialize(CArchive& ar) override;

    std::string m_strID;
    std::string m_strText;
};

// A message table stores each ID as an element name, so only an XML name can be an ID: a
// letter, "_" or ":" first, then letters, digits, ".", "-", "_", ":" or the middle dot (bytes
// are the code points U+0000 to U+00FF).
bool IsValidMessageID(const std::string& id);
