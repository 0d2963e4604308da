/*
 * Stores, reads and updates a package: a few settings plus one message table per language. A
 * single field table serves both the archive and the XML form. The language manager works on the
 * package's own list of tables and its selection points into that list, so the selection has to be
 * cleared before the table it points to is removed.
 */
#include "model/VRKPackage.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/VRKLanguageMapManager.h"
#include "platform/NumberText.h"

VRK_IMPLEMENT_SERIAL(CVRKPackage, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKPackage::CVRKPackage() {
    // The manager gets the list's address once, here; later code changes the list in place.
    m_languageManager.SetLanguageList(&m_languages);
}

const CFieldTable<CVRKPackage>& CVRKPackage::Fields() {
    using P = CVRKPackage;
    using Table = CFieldTable<P>;
    // Built on the first call and shared by all packages, which is why the functions in it take
    // the package as an argument.
    static const Table fields = {
        Table::ArchiveVersion{1},
        {"ID", &P::m_strID, field::kRequired},
        {"Install", &P::m_nInstall},
        {"Enabled", &P::m_nEnabled},
        {"AddSpace", &P::m_nAddSpace},
        // The build's size of the package travels with it, as decimal text.
        Table::Custom{nullptr, nullptr,
                      [](CArchive& ar, P& p) {
                          // Both XML functions are null, so the size goes into the archive only:
                          // 1536 is stored as the string "1536" and turned back into a number on
                          // loading.
                          if (ar.IsStoring()) {
                              ar << std::string(CDecimalText(p.m_nSize));
                              return;
                          }
                          std::string size;
                          ar >> size;
                          p.m_nSize = TextToInt64(size);
                      }},
        Table::Custom{[](CXMLOutput out, const P& p) { WriteXMLLanguages(out, p.m_languages); },
                      [](CQNXMLDocument& doc, P& p) {
                          p.m_languageManager.SetSelectedLanguage(nullptr);
                          p.m_languages.RemoveAll();
                          ReadXMLLanguages(doc, p.m_languages);
                      },
                      [](CArchive& ar, P& p) {
                          if (ar.IsLoading()) {
                              // The selection points into the tables about to go.
                              p.m_languageManager.SetSelectedLanguage(nullptr);
                              p.m_languages.RemoveAll();
                          }
                          p.m_languages.Serialize(ar);
                      }},
    };
    return fields;
}

void CVRKPackage::Serialize(CArchive& ar) {
    Fields().Serialize(ar, *this);
}

bool CVRKPackage::WriteXML(CXMLOutput out) const {
    out.Open("Package");
    Fields().WriteXML(out, *this);
    out.Close();
    return true;
}

bool CVRKPackage::ReadXML(CQNXMLDocument& doc) {
    // The name is tested first, so a child of another kind is never entered.
    if (doc.GetChildElementName() != "Package" || !doc.EnterElement())
        return false;
    // The result is held until LeaveElement has run, so the document leaves the element even after
    // an incomplete read. Unlike the false above, this one can leave the package partly changed.
    const bool complete = Fields().ReadXML(doc, *this);
    doc.LeaveElement();
    return complete;
}

// The first pass gives each project language a table; the second drops the tables whose language
// is not in languageMap. A language that has left the project but is still in languageMap
// therefore keeps its table and texts.
void CVRKPackage::SyncLanguages(const CObjectList<CVRKLanguageMap>& projectLanguages,
                                const CVRKLanguageMapManager& languageMap) {
    for (const auto& language : projectLanguages) {
        if (CVRKLanguageFile* table =
                m_languageManager.FindLanguage(language->m_nPrimary, language->m_secondary)) {
            // Texts already there are kept; only the default flag follows the project.
            table->m_language.m_nDefault = language->m_nDefault;
            continue;
        }
        // Looked up again for each new language, because earlier turns change default flags and
        // add tables.
        const CVRKLanguageFile* defaultTable = m_languageManager.FindDefaultLanguage();
        auto* table = new CVRKLanguageFile;
        CopyLanguageMap(language.get(), &table->m_language);
        table->m_language.m_nDefault = language->m_nDefault;
        if (defaultTable) {
            // Each message is copied into a new object, since every table owns its own messages.
            for (const auto& message : defaultTable->m_messages)
                table->m_messages.AddTail(new CVRKMessageID(message->m_strID, message->m_strText));
        } else {
            FillDefaultPackageMessages(table->m_messages);
        }
        m_languages.AddTail(table);
    }
    // Runs backwards so that RemoveAt shifts only entries already checked. The test comes before
    // the decrement: three tables give 2, 1, 0, and an empty list gives no turn.
    for (size_t i = m_languages.GetCount(); i-- > 0;) {
        const CVRKLanguageMap& language = m_languages[i]->m_language;
        if (languageMap.FindLanguage(language.m_nPrimary, language.m_secondary))
            continue;
        if (m_languageManager.GetSelectedLanguage() == m_languages[i])
            m_languageManager.SetSelectedLanguage(nullptr);
        m_languages.RemoveAt(i);
    }
}

// Expands in place and in every language, not just the selected one. Message IDs stay as they are,
// because texts are found by them.
void CVRKPackage::ExpandConstants(const CSessionVariableManager& variables) {
    m_strID = variables.ExpandSessionVariables(m_strID);
    for (const auto& table : m_languages)
        for (const auto& message : table->m_messages)
            message->m_strText = variables.ExpandSessionVariables(message->m_strText);
}

// Sets or adds a text; false only when the ID is not valid. IDs are compared with regard to case,
// and an existing one is overwritten, so repeated calls add no duplicates.
bool SetPackageMessage(CObjectList<CVRKMessageID>& messages, const std::string& id,
                       const std::string& text) {
    if (!IsValidMessageID(id))
        return false;
    for (const auto& message : messages) {
        if (message->m_strID == id) {
            message->m_strText = text;
            return true;
        }
    }
    messages.AddTail(new CVRKMessageID(id, text));
    return true;
}

// Goes through SetPackageMessage, so on a filled table it resets these two texts and leaves the
// others alone.
void FillDefaultPackageMessages(CObjectList<CVRKMessageID>& messages) {
    SetPackageMessage(messages, "IDS_PACKAGE_NAME", "New Package");
    SetPackageMessage(messages, "IDS_PACKAGE_DESCRIPTION", "Package description...");
}
