#include "actions/ActionPluginManager.h"

#include "common/DirectoryManager.h"
#include "common/FileInfoArray.h"

#include <memory>

namespace {

bool SameRelativePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool sepA = a[i] == '/' || a[i] == '\\';
        const bool sepB = b[i] == '/' || b[i] == '\\';
        if (sepA && sepB)
            continue;
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

void CActionPluginManager::ScanPluginFolder() {
    m_Plugins.RemoveAll();
    CFileInfoArray files;
    files.AddFolder(GetProgramFolder(7), "*.lmd", true, CFileInfoArray::pathAscending, false, nullptr, nullptr);
    for (int i = 0; i < files.GetSize(); ++i) {
        auto plugin = std::make_unique<CActionPluginInfo>(m_nHostLevel);
        if (plugin->LoadFromFile(files[i].GetFilePath()))
            m_Plugins.AddTail(plugin.release());
    }
}

CActionPluginInfo* CActionPluginManager::FindPlugin(const std::string& relativePath) const {
    for (const auto& plugin : m_Plugins)
        if (SameRelativePath(plugin->m_strRelativePath, relativePath))
            return plugin.get();
    return nullptr;
}
