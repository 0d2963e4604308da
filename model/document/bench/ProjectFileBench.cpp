// Speed of the project file against pugixml on a generated project of 100,000 file entries.
//
// Load: our project load (read the file, parse it, fill the project's records) against
// pugixml reading and parsing the same file into its tree.
// Save: our save (write the text from the records, fsync, rename over the old file) against
// pugixml building its tree from the same records' fields, writing it, fsync and rename.
// pugixml builds every FileData element (all but a few kilobytes of the file) from the
// records; the few small sections are copied into its tree from a parsed copy.
//
// Every timing is the median of 5 runs of one iteration each. The ratios (ours / pugixml)
// are printed at the end.
//
// Each run also counts the pages it touched for the first time (minor page faults): pugixml's
// tree of the whole file is several hundred megabytes of fresh memory each run, because the C
// library hands freed memory back to the system, and a fault costs a few hundred nanoseconds on
// one machine and tens of microseconds in some virtual machines. With VRK_BENCH_HEAP=kept freed
// memory stays with the process, and each side loads the file once before the timed runs, so
// that no timed run of either side is a first touch of its memory: the comparison of the work
// itself, which holds on any machine (the counters show the faults left, about none).
#include "model/SetupFileData.h"
#include "model/document/VRKXMLDocumentSerializer.h"

#include "common/bench/AlternatingRuns.h"
#include "common/bench/RatioReporter.h"
#include "model/document/bench/BenchProject.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;
// The name suffix under which the benchmark library reports the median of the runs.
constexpr const char* kMedian = "/iterations:1/repeats:5_median";
// The same of the loads, which measure the processor time of the whole process.
constexpr const char* kLoadRepeated = "/iterations:1/repeats:5/process_time";
constexpr const char* kLoadMedian = "/iterations:1/repeats:5/process_time_median";

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("vrkbench-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The generated project file, written once by the serializer itself.
const std::string& ProjectFile() {
    static const std::string path = [] {
        CBenchProject project;
        project.FillUniform("Sample");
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

// pugixml's side of the save: a FileData element with the children that the project file
// gives a file entry, from the entry's own fields.
void AddText(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node child = parent.append_child(name);
    if (!text.empty())
        child.text().set(text.c_str());
}

void AddFileData(pugi::xml_node list, const CSetupFileData& f) {
    pugi::xml_node e = list.append_child("FileData");
    e.append_child("FldRef").text().set(unsigned(f.FldRef));
    AddText(e, "FullName", f.FullName);
    AddText(e, "FileName", f.FileName);
    AddText(e, "Source", f.Source);
    AddText(e, "Ext", f.Ext);
    AddText(e, "RTSource", f.RTSource);
    AddText(e, "Desc", f.Desc);
    e.append_child("Recurse").text().set(unsigned(f.Recurse));
    e.append_child("MatchMode").text().set(unsigned(f.MatchMode));
    AddText(e, "Dest", f.Dest);
    e.append_child("Overwrite").text().set(unsigned(f.Overwrite));
    e.append_child("Backup").text().set(unsigned(f.Backup));
    e.append_child("Protect").text().set(unsigned(f.Protect));
    e.append_child("InstallOrder").text().set(f.InstallOrder);
    e.append_child("SCStartRoot").text().set(unsigned(f.SCStartRoot));
    e.append_child("SCStartProgs").text().set(unsigned(f.SCStartProgs));
    e.append_child("SCAppFld").text().set(unsigned(f.SCAppFld));
    e.append_child("SCStartup").text().set(unsigned(f.SCStartup));
    e.append_child("SCDesk").text().set(unsigned(f.SCDesk));
    e.append_child("SCQLaunch").text().set(unsigned(f.SCQLaunch));
    e.append_child("SCStartPinOption").text().set(unsigned(f.SCStartPinOption));
    e.append_child("SCCust").text().set(unsigned(f.SCCust));
    AddText(e, "CustSCPath", f.CustSCPath);
    AddText(e, "SCDesc", f.SCDesc);
    AddText(e, "SCComment", f.SCComment);
    AddText(e, "SCArgs", f.SCArgs);
    AddText(e, "SCWork", f.SCWork);
    e.append_child("UseExtIco").text().set(unsigned(f.UseExtIco));
    AddText(e, "IcoFN", f.IcoFN);
    e.append_child("IcoIdx").text().set(f.IcoIdx);
    e.append_child("IcoShowMd").text().set(unsigned(f.IcoShowMd));
    e.append_child("IcoHK").text().set(unsigned(f.IcoHK));
    e.append_child("RegTTF").text().set(unsigned(f.RegTTF));
    AddText(e, "TTFName", f.TTFName);
    e.append_child("RegOCX").text().set(unsigned(f.RegOCX));
    e.append_child("RegTLB").text().set(unsigned(f.RegTLB));
    e.append_child("SupInUse").text().set(unsigned(f.SupInUse));
    e.append_child("Compress").text().set(unsigned(f.Compress));
    e.append_child("UseOrigAttr").text().set(unsigned(f.UseOrigAttr));
    e.append_child("Attr").text().set(f.Attr);
    e.append_child("NoCRC").text().set(unsigned(f.NoCRC));
    e.append_child("NoRemove").text().set(unsigned(f.NoRemove));
    e.append_child("Shared").text().set(unsigned(f.Shared));
    pugi::xml_node condition = e.append_child("OSCond");
    for (uint16_t word : f.OSCond)
        condition.append_child("OS").text().set(unsigned(word));
    AddText(e, "RTCond", f.RTCond);
    pugi::xml_node configs = e.append_child("BuildConfigs");
    for (const std::string& config : f.BuildConfigs)
        AddText(configs, "Cfg", config);
    AddText(e, "Package", f.Package);
    pugi::xml_node packages = e.append_child("Packages");
    for (const std::string& package : f.Packages)
        AddText(packages, "Pack", package);
    AddText(e, "Notes", f.Notes);
    e.append_child("CompSize").text().set(static_cast<unsigned long long>(f.CompSize));
    e.append_child("CRC").text().set(f.CRC);
    e.append_child("StoreOnly").text().set(unsigned(f.StoreOnly));
}

// The project file's tree without its file entries: the sections that pugixml copies.
const pugi::xml_document& SmallSections() {
    static pugi::xml_document doc;
    static const bool pruned = [] {
        doc.load_file(ProjectFile().c_str());
        for (const char* list : {"ArchiveFiles", "ExternalFiles"}) {
            pugi::xml_node node = doc.child("DocumentData").child(list);
            while (node.first_child())
                node.remove_child(node.first_child());
        }
        return true;
    }();
    (void)pruned;
    return doc;
}

// Builds pugixml's tree of the project, writes it to a temporary file beside the path, flushes
// it to the disk and renames it over the path: the steps of our save.
bool SaveWithPugixml(const CBenchProject& project, const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("iso-8859-1");
    pugi::xml_node root = doc.append_child("DocumentData");
    for (pugi::xml_node section : SmallSections().child("DocumentData").children()) {
        const std::string name = section.name();
        if (name == "ArchiveFiles" || name == "ExternalFiles") {
            pugi::xml_node list = root.append_child(section.name());
            for (const auto& file : name == "ArchiveFiles" ? project.archiveFiles : project.externalFiles)
                AddFileData(list, *file);
        } else {
            root.append_copy(section);
        }
    }
    const std::string temp = path + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out)
        return false;
    pugi::xml_writer_file writer(out);
    // One line per element, without indentation, as the project file has them.
    doc.save(writer, "", pugi::format_indent, pugi::encoding_utf8);
    const bool written = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    const bool closed = std::fclose(out) == 0;
    return written && closed && std::rename(temp.c_str(), path.c_str()) == 0;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_LoadProject(benchmark::State& state) {
    ProjectFile();
    const long faults = MinorFaults();
    for (auto _ : state) {
        CBenchProject project;
        const std::string error = project.Load(ProjectFile());
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    state.counters["minor_faults"] = double(MinorFaults() - faults);
}

void BM_ParsePugixml(benchmark::State& state) {
    ProjectFile();
    const long faults = MinorFaults();
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_file(ProjectFile().c_str());
        if (!result)
            state.SkipWithError(result.description());
    }
    state.counters["minor_faults"] = double(MinorFaults() - faults);
}

void BM_SaveProject(benchmark::State& state) {
    CBenchProject project;
    const std::string error = project.Load(ProjectFile());
    if (!error.empty())
        state.SkipWithError(error.c_str());
    CVRKDocSerializeData data = project.Data();
    CVRKXMLDocumentSerializer serializer;
    serializer.AttachData(&data);
    const std::string path = TempPath("ours.vrk");
    for (auto _ : state)
        if (!serializer.SaveToFile(path))
            state.SkipWithError(serializer.GetErrorText().c_str());
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_BuildAndSavePugixml(benchmark::State& state) {
    CBenchProject project;
    const std::string error = project.Load(ProjectFile());
    if (!error.empty())
        state.SkipWithError(error.c_str());
    SmallSections();
    const std::string path = TempPath("pugi.vrk");
    for (auto _ : state)
        if (!SaveWithPugixml(project, path))
            state.SkipWithError("pugixml could not save");
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// Our load parses and fills on every allowed processor: its processor time is that of all the
// process's threads, pugixml's likewise.
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns)->MeasureProcessCPUTime();
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns)->MeasureProcessCPUTime();
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);
BENCHMARK(BM_BuildAndSavePugixml)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);

} // namespace

int main(int argc, char** argv) {
    const bool heapKept = [] {
        const char* heap = std::getenv("VRK_BENCH_HEAP");
        return heap && std::string(heap) == "kept";
    }();
    if (heapKept) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
    }
    const CAlternatingRuns alternate(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Project file of %d file entries: %ju bytes\n", kBenchFileEntries,
                std::uintmax_t(std::filesystem::file_size(ProjectFile())));
    if (heapKept) {
        CBenchProject project;
        const std::string error = project.Load(ProjectFile());
        pugi::xml_document doc;
        if (!error.empty() || !doc.load_file(ProjectFile().c_str()))
            std::fprintf(stderr, "the loads before the timed runs failed: %s\n", error.c_str());
    }
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [](const char* name) { return std::string(name) + kMedian; };
    reporter.PrintRatio(std::string("BM_LoadProject") + kLoadMedian, std::string("BM_ParsePugixml") + kLoadMedian, "Load",
                        "our project load: read, parse, fill the records / pugixml read and parse into its tree",
                        1.0);
    reporter.PrintRunRatios(std::string("BM_LoadProject") + kLoadRepeated, std::string("BM_ParsePugixml") + kLoadRepeated,
                            "Load", "our load / pugixml's parse, the n-th run of each", 1.0);
    reporter.PrintRatio(median("BM_SaveProject"), median("BM_BuildAndSavePugixml"), "Save",
                        "our save from the records, fsync, rename / pugixml tree built from the same records, "
                        "written, fsync, rename",
                        1.0);
    std::filesystem::remove(ProjectFile());
    return 0;
}
