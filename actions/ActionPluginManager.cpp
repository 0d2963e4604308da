/*
 * Keeps the list of accepted plug-ins, which each scan rebuilds from nothing and in which
 * FindPlugin looks up the relative path a project names.
 */
#include "actions/ActionPluginManager.h"

#include "common/DirectoryManager.h"
#include "common/FileInfoArray.h"

#include <memory>

void CActionPluginManager::ScanPluginFolder() {
    m_Plugins.RemoveAll();
    CFileInfoArray files;
    files.AddFolder(GetProgramFolder(7), "*.lmd", true, CFileInfoArray::pathAscending, false, nullptr, nullptr);
    for (int i = 0; i < files.GetSize(); ++i) {
        auto plugin = std::make_unique<CActionPluginInfo>(m_nHostLevel);
        // A refused file's object is freed by its unique_ptr; an accepted one passes to the list
        // through release.
        if (plugin->LoadFromFile(files[i].GetFilePath()))
            m_Plugins.AddTail(plugin.release());
    }
}

CActionPluginInfo* CActionPluginManager::FindPlugin(const std::string& relativePath) const {
    for (const auto& plugin : m_Plugins)
        if (SamePluginPath(plugin->m_strRelativePath, relativePath))
            return plugin.get();
    return nullptr;
}
