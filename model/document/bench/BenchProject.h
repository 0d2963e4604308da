// The benchmarks' large project: its parts as the document holds them, and its file entries:
// 100,000 entries, nine in ten in the archive list and the rest in the external list; either
// uniform names or the names, folders and sizes of a real file tree.
#pragma once

#include "builder/config/BuildConfigManager.h"
#include "model/DuringInstallingScreenData.h"
#include "model/ProjectData.h"
#include "model/SetupFileData.h"
#include "model/UninstallData.h"
#include "model/VRKPackage.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/VRKDocSerializeData.h"
#include "model/document/VRKXMLDocumentSerializer.h"
#include "platform/ObjectList.h"
#include "screens/VRKScreenBase.h"
#include "settings/GlobalIncludeLuaFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

constexpr int kBenchFileEntries = 100000;

// The parts of one project, as the document holds them.
struct CBenchProject {
    CObjectList<CSetupFileData> archiveFiles, externalFiles;
    CObjectList<CVRKScreenBase> before, after;
    CDuringInstallingScreenData during;
    CObjectList<CVRKPackage> packages;
    CUninstallData uninstall;
    CProjectData projectData;
    CObjectList<CVRKLanguageMap> languages;
    CSessionVariableManager variables;
    CBuildConfigManager configs;
    CGlobalIncludeLuaFileManager includes;

    CVRKDocSerializeData Data() {
        CVRKDocSerializeData data;
        data.m_pArchiveFiles = &archiveFiles;
        data.m_pDuringScreens = &during;
        data.m_pExternalFiles = &externalFiles;
        data.m_pBeforeScreens = &before;
        data.m_pAfterScreens = &after;
        data.m_pPackages = &packages;
        data.m_pUninstallData = &uninstall;
        data.m_pProjectData = &projectData;
        data.m_pLanguages = &languages;
        data.m_pSessionVars = &variables;
        data.m_pBuildConfigs = &configs;
        data.m_pIncludes = &includes;
        data.m_strProgramVersion = "9.0.0.0";
        return data;
    }

    // The 100,000 uniform file entries, the "Default" configuration, English, and PRODUCT as
    // the product's name: the project both load benchmarks write.
    void FillUniform(const std::string& product);

    // Reads a project file into the parts; the serializer's error text, or empty.
    std::string Load(const std::string& path) {
        CVRKDocSerializeData data = Data();
        CVRKXMLDocumentSerializer serializer;
        serializer.AttachData(&data);
        if (!serializer.LoadFromFile(path))
            return serializer.GetErrorText();
        if (archiveFiles.GetCount() + externalFiles.GetCount() != size_t(kBenchFileEntries))
            return "entries lost";
        return std::string();
    }
};

inline void AddBenchFileEntries(CObjectList<CSetupFileData>& archiveFiles, CObjectList<CSetupFileData>& externalFiles) {
    char name[64];
    for (int i = 0; i < kBenchFileEntries; ++i) {
        auto* file = new CSetupFileData;
        std::snprintf(name, sizeof name, "module%06d.dll", i);
        file->FileName = name;
        file->FullName = std::string("C:\\Projects\\Sample\\bin\\") + name;
        file->Dest = "%AppFolder%\\bin";
        file->Desc = "Module & helpers <x86>";
        file->Size = uint64_t(i) * 37;
        (i % 10 ? archiveFiles : externalFiles).AddTail(file);
    }
}

// The entries of up to 100,000 regular files found under ROOT, in path order, as a project of a
// real product's tree names them: their own paths, folders and sizes.
inline void AddRealTreeFileEntries(CObjectList<CSetupFileData>& archiveFiles,
                                   CObjectList<CSetupFileData>& externalFiles, const std::string& root = "/usr") {
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         it != end; it.increment(ec)) {
        if (ec)
            break;
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    paths.resize(std::min(paths.size(), size_t(kBenchFileEntries)));
    for (size_t i = 0; i < paths.size(); ++i) {
        const fs::path& path = paths[i];
        auto* file = new CSetupFileData;
        file->FileName = path.filename().string();
        file->Source = path.parent_path().string();
        file->FullName = path.string();
        const std::string ext = path.extension().string();
        file->Ext = ext.empty() ? ext : ext.substr(1);
        std::string folder = path.parent_path().lexically_relative(root).string();
        std::replace(folder.begin(), folder.end(), '/', '\\');
        file->Dest = "%AppFolder%\\" + folder;
        file->Size = fs::file_size(path, ec);
        (i % 10 ? archiveFiles : externalFiles).AddTail(file);
    }
}

inline void CBenchProject::FillUniform(const std::string& product) {
    AddBenchFileEntries(archiveFiles, externalFiles);
    configs.AddBuildConfig("Default");
    auto* english = new CVRKLanguageMap;
    english->m_strName = "English";
    english->m_nPrimary = 9;
    english->m_nDefault = 1;
    languages.AddTail(english);
    variables.SetVariable("%ProductName%", product, 10);
}
