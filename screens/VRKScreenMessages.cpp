/*
 * Keeps a screen's texts in one table per language and looks them up for the controls. A lookup
 * goes from the selected language's table to the language file in the template's folders, and
 * project variables are expanded last. UpdateLanguages matches the tables to the project's
 * languages: it adds missing ones first and removes unwanted ones afterwards, so the default table
 * can still serve as a source for new ones. The tables live in m_languages, while the language
 * manager holds the selection as a pointer to one of them.
 */
#include "screens/VRKScreenBase.h"

#include "common/DirectoryManager.h"
#include "platform/TextCase.h"
#include "screens/ScreenProject.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

#include <algorithm>
#include <memory>
#include <system_error>

namespace {

// Folder ids of the directory manager: the program's screen templates and the ones shared by
// every user of the machine.
constexpr int kProgramScreensFolder = 3;
constexpr int kSharedScreensFolder = 4;

// The length test comes first because size() is unsigned: for the three characters of "a.x" the
// subtraction would wrap to a huge position and substr would throw.
bool HasXmlExtension(const std::string& name) {
    if (name.size() < 4)
        return false;
    return AsciiEqualNoCase(name.substr(name.size() - 4), ".xml");
}

// The "*.xml" files of a folder, in name order so that the choice among several matching files
// does not depend on the file system's listing order.
std::vector<std::string> ListXmlFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const CFindData& entry : FindFiles(JoinFolderAndName(folder, "*.xml"))) {
        const uint32_t notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
        // The extension is tested again after the pattern search, since a Windows search for
        // "*.xml" can also match longer extensions through short file names.
        if (entry.unheldCharacter == 0 && !(entry.attributes & notAFile) && HasXmlExtension(entry.name))
            files.push_back(JoinFolderAndName(folder, entry.name));
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

void CVRKScreenBase::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    SetMessageInList(messages, "IDS_WINDOW_TITLE", "%ProductName% Setup");
    SetMessageInList(messages, "IDS_HEADER_TEXT", "Header");
    SetMessageInList(messages, "IDS_SUBHEADER_TEXT", "Subheader");
}

// Keeps an ID unique in the list: a known ID gets the new text in place, an unknown one is
// appended. Derived screens rely on this when they call the base's PutDefaultMessages first and
// then set their own texts.
void CVRKScreenBase::SetMessageInList(CObjectList<CVRKMessageID>& messages, const std::string& id,
                                      const std::string& text) {
    for (const auto& message : messages) {
        if (message->m_strID == id) {
            message->m_strText = text;
            return;
        }
    }
    messages.AddTail(new CVRKMessageID(id, text));
}

// Tables that already have the ID keep their text, so a translation is not overwritten.
void CVRKScreenBase::AddMessageToAllLanguages(const std::string& id, const std::string& text) {
    for (const auto& table : m_languages)
        if (!table->FindMessage(id))
            table->m_messages.AddTail(new CVRKMessageID(id, text));
}

void CVRKScreenBase::RemoveMessageFromAllLanguages(const std::string& id) {
    for (const auto& table : m_languages) {
        for (size_t i = 0; i < table->m_messages.GetCount(); ++i) {
            if (table->m_messages[i]->m_strID == id) {
                table->m_messages.RemoveAt(i);
                // RemoveAt changes the positions behind i, so the search ends here; one message at
                // most goes from each table.
                break;
            }
        }
    }
}

// A message found in the selected table is final even when its text is empty; the template file is
// asked only when the ID is missing there or nothing is selected.
std::string CVRKScreenBase::GetExpandedMessage(const std::string& id) const {
    const CVRKLanguageFile* selected = m_languageManager.GetSelectedLanguage();
    if (selected)
        if (const CVRKMessageID* message = selected->FindMessage(id))
            return ExpandProjectVariables(message->m_strText);
    return ExpandProjectVariables(GetShippedMessage(id));
}

// Finds and loads the template file anew on each call, so a missing message costs file access
// every time it is looked up.
std::string CVRKScreenBase::GetShippedMessage(const std::string& id) const {
    const CVRKLanguageFile* selected = m_languageManager.GetSelectedLanguage();
    if (!selected)
        return std::string();
    const std::string path = FindTemplateLanguageFile(selected->m_language);
    CVRKLanguageFile shipped;
    if (path.empty() || !LoadLanguageFile(path, &shipped))
        return std::string();
    const CVRKMessageID* message = shipped.FindMessage(id);
    return message ? message->m_strText : std::string();
}

// Files are matched by the language they declare, not by their name, so candidates are loaded
// until one fits. The program's files come before the shared ones, and the first match wins.
std::string CVRKScreenBase::FindTemplateLanguageFile(const CVRKLanguageMap& language) const {
    if (m_strTemplateName.empty())
        return std::string();
    std::vector<std::string> files;
    for (int folderId : {kProgramScreensFolder, kSharedScreensFolder}) {
        const std::string root = GetProgramFolder(folderId);
        if (root.empty())
            continue;
        const std::vector<std::string> found = ListXmlFiles(JoinFolderAndName(root, m_strTemplateName));
        files.insert(files.end(), found.begin(), found.end());
    }
    for (const std::string& path : files) {
        CVRKLanguageFile table;
        if (LoadLanguageFile(path, &table) && IsSameLanguage(&table.m_language, &language))
            return path;
    }
    return std::string();
}

// A null list changes nothing, whereas an empty list removes every table, because no table then
// matches a project language.
void CVRKScreenBase::UpdateLanguages(const CObjectList<CVRKLanguageMap>* projectLanguages) {
    if (!projectLanguages)
        return;
    for (const auto& language : *projectLanguages) {
        // A table that exists keeps its messages and takes over just the default flag.
        if (CVRKLanguageFile* table = m_languageManager.FindLanguage(language->m_nPrimary, language->m_secondary)) {
            table->m_language.m_nDefault = language->m_nDefault;
            continue;
        }
        const std::string templateFile = FindTemplateLanguageFile(*language);
        if (!templateFile.empty()) {
            // The unique_ptr frees the table when loading fails, and the code below then builds
            // one from the default language.
            auto table = std::make_unique<CVRKLanguageFile>();
            if (LoadLanguageFile(templateFile, table.get())) {
                table->m_language.m_nDefault = language->m_nDefault;
                m_languages.AddTail(table.release());
                continue;
            }
        }
        const CVRKLanguageFile* defaultTable = m_languageManager.FindDefaultLanguage();
        auto table = std::make_unique<CVRKLanguageFile>();
        CopyLanguageMap(&*language, &table->m_language);
        if (defaultTable) {
            // The messages are copied into new objects, so that a later edit in one language does
            // not change the other.
            for (const auto& message : defaultTable->m_messages)
                table->m_messages.AddTail(new CVRKMessageID(message->m_strID, message->m_strText));
        } else {
            PutDefaultMessages(table->m_messages);
        }
        m_languages.AddTail(table.release());
    }

    const auto removeWhere = [this](auto unwanted) {
        // Runs backwards because a removal shifts the entries behind it, and those have been
        // checked already. With three tables i takes the values 2, 1 and 0.
        for (size_t i = m_languages.GetCount(); i-- > 0;) {
            if (!unwanted(*m_languages[i]))
                continue;
            // The selection has to be dropped before its table is removed, or the manager would
            // keep a pointer to a removed table.
            if (m_languageManager.GetSelectedLanguage() == m_languages[i])
                m_languageManager.SetSelectedLanguage(nullptr);
            m_languages.RemoveAt(i);
        }
    };
    if (const CScreenProject* project = CScreenProject::Current())
        removeWhere([project](const CVRKLanguageFile& table) { return !project->IsKnownLanguage(table.m_language); });
    removeWhere([projectLanguages](const CVRKLanguageFile& table) {
        return std::none_of(projectLanguages->begin(), projectLanguages->end(),
                            [&table](const auto& language) { return IsSameLanguage(&*language, &table.m_language); });
    });

    // Done last, so that tables created above get the message too.
    if (m_nType == SCREEN_TYPE_LICENSE)
        AddMessageToAllLanguages("IDS_CTRL_SCROLLTEXT_FILE", "");
}
