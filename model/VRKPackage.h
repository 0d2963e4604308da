// A package: a named group of files that the user of the finished setup may choose to install,
// with its display name and description in every project language.
#pragma once

#include "model/base/StaticLanguageManager.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;
class CSessionVariableManager;
template <class R>
class CFieldTable;
class CVRKLanguageMapManager;

class CVRKPackage : public CObject {
    VRK_DECLARE_SERIAL(CVRKPackage)
public:
    CVRKPackage();
    // The language manager points into the package's own tables, so a package is not copied.
    CVRKPackage(const CVRKPackage&) = delete;
    CVRKPackage& operator=(const CVRKPackage&) = delete;

    void Serialize(CArchive& ar) override;
    // Adds a Package child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the Package at the child position; false when the child is no Package or has no
    // ID (the document is then back at the level it was).
    bool ReadXML(CQNXMLDocument& doc);
    // Makes the message tables follow the project's languages: a language without a table gets
    // one with the texts of the package's default table (or the default texts), and a table
    // whose language the language map does not know is removed.
    void SyncLanguages(const CObjectList<CVRKLanguageMap>& projectLanguages,
                       const CVRKLanguageMapManager& languageMap);
    // Expands the ID and every message text (not the message IDs).
    void ExpandConstants(const CSessionVariableManager& variables);

    CObjectList<CVRKLanguageFile>& GetLanguages() { return m_languages; }
    const CObjectList<CVRKLanguageFile>& GetLanguages() const { return m_languages; }
    CStaticLanguageManager& GetLanguageManager() { return m_languageManager; }

    std::string m_strID = "New Package";
    int32_t m_nInstall = 1;
    int32_t m_nEnabled = 1;
    int32_t m_nAddSpace = 0;
    // The sum of the sizes of the package's archive files; set by each build, never saved in
    // the project file.
    int64_t m_nSize = 0;

private:
    static const CFieldTable<CVRKPackage>& Fields();

    CObjectList<CVRKLanguageFile> m_languages;
    CStaticLanguageManager m_languageManager;
};

// Sets the first message with the ID, or appends one; false, with nothing changed, for an ID
// that is not a valid message ID.
bool SetPackageMessage(CObjectList<CVRKMessageID>& messages, const std::string& id,
                       const std::string& text);
// Puts the default name and description into a message list.
void FillDefaultPackageMessages(CObjectList<CVRKMessageID>& messages);
