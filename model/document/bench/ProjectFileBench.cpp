// Speed of the project file against pugixml on the same text: a generated project of 100,000
// file entries is loaded into the project's lists and saved back, and pugixml parses and saves
// the same file. Prints the two time ratios (ours / pugixml) at the end.
#include "builder/config/BuildConfigManager.h"
#include "model/DuringInstallingScreenData.h"
#include "model/ProjectData.h"
#include "model/base/SessionVariableManager.h"
#include "model/SetupFileData.h"
#include "model/UninstallData.h"
#include "model/document/VRKDocSerializeData.h"
#include "model/base/VRKLanguageMap.h"
#include "model/VRKPackage.h"
#include "model/document/VRKXMLDocumentSerializer.h"
#include "screens/VRKScreenBase.h"
#include "settings/GlobalIncludeLuaFile.h"

#include "common/bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kFileEntries = 100000;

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
};

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("vrkbench-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The generated project file, written once by the serializer itself.
const std::string& ProjectFile() {
    static const std::string path = [] {
        CBenchProject project;
        char name[64];
        for (int i = 0; i < kFileEntries; ++i) {
            auto* file = new CSetupFileData;
            std::snprintf(name, sizeof name, "module%06d.dll", i);
            file->FileName = name;
            file->FullName = std::string("C:\\Projects\\Sample\\bin\\") + name;
            file->Dest = "%AppFolder%\\bin";
            file->Desc = "Module & helpers <x86>";
            file->Size = uint64_t(i) * 37;
            (i % 10 ? project.archiveFiles : project.externalFiles).AddTail(file);
        }
        project.configs.AddBuildConfig("Default");
        auto* english = new CVRKLanguageMap;
        english->m_strName = "English";
        english->m_nPrimary = 9;
        english->m_nDefault = 1;
        project.languages.AddTail(english);
        project.variables.SetVariable("%ProductName%", "Sample", 10);
        const std::string file = TempPath("project.vrk");
        CVRKDocSerializeData data = project.Data();
        CVRKXMLDocumentSerializer serializer;
        serializer.AttachData(&data);
        if (!serializer.SaveToFile(file))
            std::fprintf(stderr, "cannot write the project: %s\n", serializer.GetErrorText().c_str());
        return file;
    }();
    return path;
}

void BM_LoadProject(benchmark::State& state) {
    for (auto _ : state) {
        CBenchProject project;
        CVRKDocSerializeData data = project.Data();
        CVRKXMLDocumentSerializer serializer;
        serializer.AttachData(&data);
        if (!serializer.LoadFromFile(ProjectFile()))
            state.SkipWithError(serializer.GetErrorText().c_str());
        else if (project.archiveFiles.GetCount() + project.externalFiles.GetCount() != size_t(kFileEntries))
            state.SkipWithError("entries lost");
    }
}

void BM_ParsePugixml(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_file(ProjectFile().c_str());
        if (!result)
            state.SkipWithError(result.description());
    }
}

void BM_SaveProject(benchmark::State& state) {
    CBenchProject project;
    CVRKDocSerializeData data = project.Data();
    CVRKXMLDocumentSerializer serializer;
    serializer.AttachData(&data);
    if (!serializer.LoadFromFile(ProjectFile()))
        state.SkipWithError(serializer.GetErrorText().c_str());
    const std::string path = TempPath("ours.vrk");
    for (auto _ : state)
        if (!serializer.SaveToFile(path))
            state.SkipWithError(serializer.GetErrorText().c_str());
    std::filesystem::remove(path);
}

void BM_SavePugixml(benchmark::State& state) {
    pugi::xml_document doc;
    doc.load_file(ProjectFile().c_str());
    const std::string path = TempPath("pugi.vrk");
    for (auto _ : state)
        if (!doc.save_file(path.c_str(), "", pugi::format_raw))
            state.SkipWithError("pugixml could not save");
    std::filesystem::remove(path);
}

BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SavePugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Project file of %d file entries: %ju bytes\n", kFileEntries,
                std::uintmax_t(std::filesystem::file_size(ProjectFile())));
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_LoadProject/min_time:2.000", "BM_ParsePugixml/min_time:2.000", "Load",
                        "project file / pugixml", 3.0);
    reporter.PrintRatio("BM_SaveProject/min_time:2.000", "BM_SavePugixml/min_time:2.000", "Save",
                        "project file / pugixml", 3.0);
    std::filesystem::remove(ProjectFile());
    return 0;
}
