// One language's message table: the language description and its messages in order. Screens
// and packages keep one per project language; a message file on disk holds one.
#pragma once

#include "common/XMLOutput.h"
#include "model/base/VRKLanguageMap.h"
#include "model/base/VRKMessageID.h"
#include "platform/ObjectList.h"

#include <string>

class CVRKLanguageFile : public CObject {
    VRK_DECLARE_SERIAL(CVRKLanguageFile)
public:
    void Serialize(CArchive& ar) override;
    // Writes a VRK70Messages block as the next child. Nonzero on success; 0, with nothing
    // written, when a message ID is not a valid element name.
    int WriteXML(CXMLOutput out) const;
    // The same as a new element at the document's current level when asRoot (a message file).
    int WriteXML(CQNXMLDocument& doc, bool asRoot) const;
    // Reads the VRK70Messages at the child position, or the current element when it is one;
    // false, keeping the old messages, when a message tag is not a valid message ID.
    bool ReadXML(CQNXMLDocument& doc);

    // The first message with the ID, or null.
    CVRKMessageID* FindMessage(const std::string& id) const;

    CVRKLanguageMap m_language;
    CObjectList<CVRKMessageID> m_messages;

private:
    bool HasWritableIDs() const;
    // The language and the Messages element, into the VRK70Messages element being written.
    void WriteContent(CXMLOutput out) const;
};

// Loads a message file (root VRK70Messages) into the table; false when it cannot, with the
// cause in reason when one is given. The path may use "\" or "/" and any letter case.
bool LoadLanguageFile(const std::string& path, CVRKLanguageFile* table, std::string* reason = nullptr);
// Adds a Languages child holding one VRK70Messages block per table.
void WriteXMLLanguages(CXMLOutput out, const CObjectList<CVRKLanguageFile>& tables);
// Appends the tables of the current element's Languages child; the list is left as it was
// without one.
void ReadXMLLanguages(CQNXMLDocument& doc, CObjectList<CVRKLanguageFile>& tables);
