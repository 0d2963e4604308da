// The action plug-ins a setup carries as primer files: every plug-in of the configuration
// with the support files it names itself.
#include "builder/SetupBuilderBase.h"

#include "actions/PluginLoader.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/PathFunctions.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

#include <algorithm>
#include <cstring>

namespace {

// Puts the plug-in libraries and their support files into m_PrimerFilePaths. IncludeActionPlugins
// removes the project's entries that are outside the build configuration, looks up the rest among
// the document's installed plug-ins and checks their platform. For an accepted one,
// AddPluginSupportFiles loads the library, gets the file names through QueryDependencies and adds
// the files from the library's folder. The first error ends the walk and becomes its result.
constexpr int kErrSupportFileMissing = 1033;
constexpr int kErrPluginNotAvailable = 3051;
constexpr int kErrPluginPlatform = 3052;

using DependenciesExport = int (*)(char* buffer, int* size);
constexpr int kFirstBufferSize = 100;
// More than any list of file names needs; a plug-in asking for more is not believed.
constexpr int kLargestBufferSize = 1 << 24;

// The support file names the library's export gives, "|"-separated; empty without them.
std::string QueryDependencies(DependenciesExport function) {
    std::vector<char> buffer(kFirstBufferSize, '\0');
    int size = kFirstBufferSize;
    // A result of -1 is taken to mean that the buffer was too small and that size now holds the
    // length needed. If a plug-in asks for 250, the second call gets 251 bytes, the extra one for
    // the closing zero.
    if (function(buffer.data(), &size) == -1) {
        // This check must precede the allocation: a negative size would turn into a huge size_t,
        // and the upper limit also keeps size + 1 from overflowing.
        if (size < 0 || size >= kLargestBufferSize)
            return {};
        buffer.assign(size_t(size) + 1, '\0');
        size = size + 1;
        if (function(buffer.data(), &size) == -1)
            return {};
    }
    // strnlen stops at the end of the buffer even if the plug-in wrote no closing zero.
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

} // namespace

int CSetupBuilderBase::IncludeActionPlugins(CSetupArchive*) {
    CObjectList<CActionPluginInfo>& plugins = m_ProjectData.ActionPlugins;
    if (plugins.IsEmpty())
        return 0;
    OutputLine("Including Action Plugins...");

    const CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    const std::string configName = config ? config->Name : std::string();
    int code = 0;
    // The index moves on only past entries that stay. When entry 1 of three is removed, the former
    // entry 2 takes its place and is examined next.
    for (size_t i = 0; i < plugins.GetCount() && code == 0;) {
        CActionPluginInfo* entry = plugins[i];
        if (!entry) {
            ReportError("Error: Plugin \"\" is not available", kErrPluginNotAvailable);
            code = kErrPluginNotAvailable;
            break;
        }
        if (!CBuildConfigManager::IsInConfig(&m_BuildConfigMgr, configName, entry->m_BuildConfigs)) {
            OutputLine("> Plugin Excluded: " + entry->m_strRelativePath);
            plugins.RemoveAt(i);
            continue;
        }
        ++i;
        // The project's entry supplies the relative path, while the file path and platform come
        // from the installed plug-in. Without a document no plug-in can be found, so the first one
        // kept is reported as not available.
        const CActionPluginInfo* installed =
            m_pDocument ? m_pDocument->m_ActionPlugins.FindPlugin(entry->m_strRelativePath) : nullptr;
        if (!installed) {
            ReportError("Error: Plugin \"" + entry->m_strRelativePath + "\" is not available", kErrPluginNotAvailable);
            code = kErrPluginNotAvailable;
            break;
        }
        OutputLine("> Adding plugin: " + installed->m_strFilePath);
        // Without a configuration the expected platform is 0, which LocateBuildConfiguration logs
        // as 32-bit.
        if (installed->m_nPlatform != (config ? config->Platform : 0)) {
            ReportError("Error: \"" + entry->m_strRelativePath +
                            "\" plugin platform is not compatible with output platform.",
                        kErrPluginPlatform);
            code = kErrPluginPlatform;
            break;
        }
        m_PrimerFilePaths.push_back(installed->m_strFilePath);
        code = AddPluginSupportFiles(installed->m_strFilePath, &m_PrimerFilePaths);
    }
    return code;
}

int CSetupBuilderBase::AddPluginSupportFiles(const std::string& libraryPath, std::vector<std::string>* primerFiles) {
    if (!primerFiles || !FileExists(libraryPath))
        return kErrPluginNotAvailable;

    std::string names;
    {
        // The library must stay loaded while its export is called, so the names are copied into a
        // string outside this block before the library object is destroyed.
        std::unique_ptr<CPluginLibrary> library = GetPluginLoader().Load(libraryPath);
        // This is no error: the caller has already listed the library itself, and the build goes
        // on without its support files.
        if (!library) {
            OutputLine("> The plugin library cannot be loaded on this system, so its support files are not added: " +
                       libraryPath);
            return 0;
        }
        auto function = reinterpret_cast<DependenciesExport>(library->GetExport("qnPlg_GetDependencies"));
        if (!function)
            return 0;
        names = QueryDependencies(function);
    }

    const std::string folder = WithoutTrailingSeparators(GetPathFolder(libraryPath));
    size_t start = 0;
    // For "a.dll||b.dll" start takes the values 0, 6, 7 and 13, and the empty name at 6 is
    // skipped. An empty list makes one pass that adds nothing.
    while (start <= names.size()) {
        size_t end = names.find('|', start);
        if (end == std::string::npos)
            end = names.size();
        const std::string name = names.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        // The names are relative to the library's folder, in the plug-in's own (Windows) form.
        const std::string path = folder + "/" + WithForwardSlashes(name);
        if (!FileExists(path)) {
            ReportError("Plugin support file: \"" + path + "\" not found.", kErrSupportFileMissing);
            return kErrSupportFileMissing;
        }
        // Plug-ins may share a support file, which is then listed once. The comparison is by exact
        // text, so the same path in different letter case counts as another file.
        if (std::find(primerFiles->begin(), primerFiles->end(), path) == primerFiles->end()) {
            OutputLine("> Adding plugin support file: " + path);
            primerFiles->push_back(path);
        }
    }
    return 0;
}
