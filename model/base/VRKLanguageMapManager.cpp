/*
 * Holds the languages read from the map file and finds or completes them. LoadLanguageMap fills
 * the list, and FindLanguage and LinkMessageFiles then work on what it holds, so loading comes
 * first. The list owns the languages, and a pointer from FindLanguage lasts no longer than its
 * entry there.
 */
#include "model/base/VRKLanguageMapManager.h"

#include "common/FileInfoArray.h"
#include "common/QNXMLDocument.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/FileFind.h"
#include "platform/PathKind.h"
#include "platform/PathSeparators.h"

#include <algorithm>
#include <memory>

bool CVRKLanguageMapManager::LoadLanguageMap(const std::string& path) {
    m_strError.clear();
    if (path.empty() || !IsRegularFile(path)) {
        m_strError = "File not found";
        return false;
    }
    CQNXMLDocument doc;
    if (!doc.LoadFile(path)) {
        m_strError = "Invalid XML file";
        return false;
    }
    doc.ResetToTop();
    if (!doc.FindElement("VRK70LanguageMap")) {
        m_strError = "Invalid language map file";
        return false;
    }
    // Cleared only after every check has passed; this is what keeps the old languages on failure.
    m_languages.RemoveAll();
    while (doc.FindChildElement("Language")) {
        auto language = std::make_unique<CVRKLanguageMap>();
        // A language that cannot be read is dropped and the load still succeeds.
        if (language->ReadXML(doc))
            m_languages.AddTail(language.release());
    }
    return true;
}

// An empty wanted list is met by the first language with the primary id.
CVRKLanguageMap* CVRKLanguageMapManager::FindLanguage(int primary,
                                                      const std::vector<uint8_t>& wanted) const {
    for (const auto& language : m_languages) {
        if (language->m_nPrimary != primary)
            continue;
        const auto& have = language->m_secondary;
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&have](uint8_t id) {
            return std::find(have.begin(), have.end(), id) != have.end();
        });
        if (all)
            return language.get();
    }
    return nullptr;
}

void CVRKLanguageMapManager::LinkMessageFiles(const std::string& folderIn) {
    const std::string folder = WithoutTrailingSeparators(folderIn);
    if (!FolderExists(folder))
        return;
    CFileInfoArray files;
    files.m_noPump = true;
    files.AddFolder(folder, "*.xml", false, CFileInfoArray::noSort, false);
    for (const CFileInfo& file : files) {
        CVRKLanguageFile table;
        if (!LoadLanguageFile(file.GetFilePath(), &table))
            continue;
        for (const auto& language : m_languages) {
            // The order of the arguments matters: the file must cover all ids of the language, but
            // may have more. The break ties a file to the first language it matches, while a later
            // file can still replace the path.
            if (IsSameLanguage(language.get(), &table.m_language)) {
                language->m_strMsgFile = file.GetFilePath();
                break;
            }
        }
    }
}
