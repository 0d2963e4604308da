// The description of one language: its name, the Windows primary and sub-language ids, the
// reading order, the default flag and the message file that carries its default texts.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class CQNXMLDocument;

class CVRKLanguageMap : public CObject {
    VRK_DECLARE_SERIAL(CVRKLanguageMap)
public:
    CVRKLanguageMap() = default;
    CVRKLanguageMap(const CVRKLanguageMap& other) : CObject() { *this = other; }
    // Copies everything but the message-file flag, which records what a file said.
    CVRKLanguageMap& operator=(const CVRKLanguageMap& other);

    void Serialize(CArchive& ar) override;
    // Adds a Language child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the Language at the child position, or the current element when it is a Language;
    // false without one or without its Name or Primary.
    bool ReadXML(CQNXMLDocument& doc);

    std::string m_strName;
    int32_t m_nPrimary = -1;
    int32_t m_nRTL = 0;
    std::vector<uint8_t> m_secondary;
    std::string m_strMsgFile;
    int32_t m_nDefault = 0;
    int32_t m_nHasMsgFile = 0;
};

// Copies one description into another (not the message-file flag); nothing when either is
// missing.
void CopyLanguageMap(const CVRKLanguageMap* from, CVRKLanguageMap* to);

// True when both have the same primary id and every sub-language id of a is among b's.
bool IsSameLanguage(const CVRKLanguageMap* a, const CVRKLanguageMap* b);
