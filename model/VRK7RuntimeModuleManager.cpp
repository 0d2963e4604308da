/*
 * Fills a list with one record for each description that loads, and searches it by name. The list
 * owns the records, so a pointer from FindModule is good only until the next LoadModules or
 * DeleteAll.
 */
#include "model/VRK7RuntimeModuleManager.h"

#include "common/FileInfoArray.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"

#include <memory>

void CVRK7RuntimeModuleManager::LoadModules(const std::string& folder) {
    DeleteAll();
    const std::string path = WithoutTrailingSeparators(folder);
    if (path.empty() || !FolderExists(path)) {
        ShowMessage("Invalid Runtime Modules folder: " + path, "Error", MB_OK | MB_ICONERROR);
        return;
    }
    CFileInfoArray files;
    files.m_noPump = true;
    // The separator is put back after the trim, so "Modules" and "Modules/" both search
    // "Modules/".
    files.AddFolder(path + "/", "*.xml", false, CFileInfoArray::noSort, false);
    for (const CFileInfo& file : files) {
        // A record that fails to load is freed here; release hands the others to the list.
        auto module = std::make_unique<CVRK7RTMData>();
        if (module->LoadFromFile(file.GetFilePath()))
            m_modules.AddTail(module.release());
    }
}

CVRK7RTMData* CVRK7RuntimeModuleManager::FindModule(const std::string& name) const {
    for (size_t i = 0; i < m_modules.GetCount(); ++i) {
        if (AsciiEqualNoCase(m_modules[i]->m_strName, name))
            return m_modules[i];
    }
    return nullptr;
}
