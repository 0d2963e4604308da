// One language's message table: the language description and its messages in order. Screens
// and packages keep one per project language; a message file on disk holds one.
#pragma once

#include "model/base/VRKLanguageMap.h"
#include "model/base/VRKMessageID.h"
#include "platform/ObjectList.h"

#include <string>

class CVRKLanguageFile : public CObject {
    VRK_DECLARE_SERIAL(CVRKLanguageFile)
public:
    void Serialize(CArchive& ar) override;
    // Writes a VRK70Messages block: as a new element at the current level when asRoot, else as
    // a child of the current element. Nonzero on success; 0, with nothing written, when a
    // message ID is not a valid element name.
    int WriteXML(CQNXMLDocument& doc, bool asRoot) const;
    // Reads the VRK70Messages at the child position, or the current element when it is one;
    // false, keeping the old messages, when a message tag is not a valid message ID.
    bool ReadXML(CQNXMLDocument& doc);

    // The first message with the ID, or null.
    CVRKMessageID* FindMessage(const std::string& id) const;

    CVRKLanguageMap m_language;
    CObjectList<CVRKMessageID> m_messages;
};

// Loads a message file (root VRK70Messages) into the table; false when it cannot.
bool LoadLanguageFile(const std::string& path, CVRKLanguageFile* table);
// Adds a Languages child holding one VRK70Messages block per table.
void WriteXMLLanguages(CQNXMLDocument& doc, const CObjectList<CVRKLanguageFile>& tables);
// Appends the tables of the current element's Languages child; the list is left as it was
// without one.
void ReadXMLLanguages(CQNXMLDocument& doc, CObjectList<CVRKLanguageFile>& tables);
