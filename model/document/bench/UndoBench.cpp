// Undo on a large project: the project document holds 100,000 file entries that name the real
// files under /usr (their own paths, folders and sizes, which share far less than uniform names
// do), and each edit (a changed field, an inserted or removed entry, a changed
// session variable) is followed by the snapshot that makes it undoable. Prints the time per
// edit and the memory that the full undo history holds against their goals, then the time of
// one undo step and the cost of edits that change every entry (the worst case for sharing).
//
// The document runs in a temporary folder of its own: nothing reaches the real home folder.
#include "common/DirectoryManager.h"
#include "model/document/DesignDoc.h"
#include "model/document/bench/BenchProject.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kEdits = 30;
constexpr int kUndoSteps = 5;
constexpr int kWideEdits = 5;
constexpr double kEditGoalSeconds = 0.05;
constexpr double kUndoStepGoalSeconds = 0.1;
constexpr double kMemoryGoalMB = 60;
constexpr double kMB = 1e6;

double Seconds(std::chrono::steady_clock::duration span) { return std::chrono::duration<double>(span).count(); }

// Resident memory of the process.
double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / kMB;
}

// The document with its large project and the first snapshot taken.
struct CBenchDocument {
    std::string folder;
    CUnattendedPrompt quiet{[](const std::string&) {}};
    std::unique_ptr<CDesignDoc> doc;
    size_t stateSize = 0;
    // The first state stored whole, as a project opens.
    double firstSnapshotSeconds = 0;
    double residentBeforeUndo = 0;
    double residentAfterEdits = 0;
    int edits = 0;

    CBenchDocument() {
        char pattern[] = "/tmp/vrkbench-undo-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : std::filesystem::temp_directory_path().string();
        SetPlatformRoots(CPlatformRoots::Under(folder));
        vrk::CRegistryStore::SetInstanceFile(folder + "/registry.dat");
        SetAppProfileFile(folder + "/AppData.ini");
        CPrompt::Install(&quiet);
        doc = std::make_unique<CDesignDoc>();
        doc->OnNewDocument();
        AddRealTreeFileEntries(doc->m_ArchiveFiles, doc->m_ExternalFiles);
        doc->ClearUndoList();
        residentBeforeUndo = ResidentMB();
        // Timed as a project opens: into fresh memory, no entry with a kept form.
        const auto start = std::chrono::steady_clock::now();
        doc->SaveUndoState();
        firstSnapshotSeconds = Seconds(std::chrono::steady_clock::now() - start);
        std::vector<uint8_t> state;
        doc->Store(state);
        stateSize = state.size();
    }
    ~CBenchDocument() {
        doc.reset();
        CPrompt::Install(nullptr);
        CDirectoryManager::DeleteInstance();
        ResetPlatformRoots();
        vrk::CRegistryStore::SetInstanceFile(vrk::CRegistryStore::DefaultFile());
        SetAppProfileFile(std::string());
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // One edit of the kinds a user makes, in turn, each somewhere else in the project.
    void Edit() {
        CDesignDoc& d = *doc;
        const int n = edits++;
        const size_t at = size_t(n) * 2999 % d.m_ArchiveFiles.GetCount();
        switch (n % 4) {
        case 0:
            d.m_ArchiveFiles[at]->Dest = "%AppFolder%\\plugins\\" + std::to_string(n);
            break;
        case 1: {
            auto* file = new CSetupFileData;
            file->FileName = "added" + std::to_string(n) + ".dll";
            file->FullName = "C:\\Projects\\Sample\\extra\\" + file->FileName;
            file->Dest = "%AppFolder%\\bin";
            d.m_ArchiveFiles.InsertAt(at, file);
            break;
        }
        case 2:
            d.m_ArchiveFiles.RemoveAt(at);
            break;
        default:
            d.m_SessionVarMgr.SetVariable("%ProductVer%", "1.0." + std::to_string(n), 10);
            break;
        }
    }
};

CBenchDocument& Bench() {
    static CBenchDocument bench;
    return bench;
}

void BM_EditWithSnapshot(benchmark::State& state) {
    CBenchDocument& bench = Bench();
    for (auto _ : state) {
        bench.Edit();
        bench.doc->SaveUndoState();
    }
    state.counters["undo_levels"] = double(bench.doc->GetUndoCount() - 1);
    state.counters["held_MB"] = double(bench.doc->GetHeldBytes()) / kMB;
    bench.residentAfterEdits = ResidentMB();
}

void BM_UndoStep(benchmark::State& state) {
    CDesignDoc& doc = *Bench().doc;
    for (auto _ : state)
        doc.Undo();
}

void BM_EditEveryEntry(benchmark::State& state) {
    CBenchDocument& bench = Bench();
    for (auto _ : state) {
        const std::string desc = "Module, revision " + std::to_string(bench.edits++);
        for (const auto& file : bench.doc->m_ArchiveFiles)
            file->Desc = desc;
        bench.doc->SaveUndoState();
    }
    state.counters["undo_levels"] = double(bench.doc->GetUndoCount() - 1);
    state.counters["held_MB"] = double(bench.doc->GetHeldBytes()) / kMB;
}

// The processor time is that of every thread of the process: on a loaded machine it tells the
// work done better than the real time.
BENCHMARK(BM_EditWithSnapshot)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kEdits)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kUndoSteps)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_EditEveryEntry)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kWideEdits)->MeasureProcessCPUTime()->UseRealTime();

// Keeps the median time of each benchmark's runs and the counters of its last run.
class CMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_seconds[name] = run.GetAdjustedRealTime() / 1000.0;
                m_cpuSeconds[name] = run.GetAdjustedCPUTime() / 1000.0;
            }
            else if (run.run_type == Run::RT_Iteration)
                for (const auto& [key, counter] : run.counters)
                    m_counters[name + "/" + key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const std::string& name) const { return Find(m_seconds, name); }
    double CpuSeconds(const std::string& name) const { return Find(m_cpuSeconds, name); }
    double Counter(const std::string& name, const std::string& key) const { return Find(m_counters, name + "/" + key); }

private:
    static double Find(const std::map<std::string, double>& values, const std::string& key) {
        auto it = values.find(key);
        return it == values.end() ? -1 : it->second;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
    std::map<std::string, double> m_counters;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBenchDocument& bench = Bench();
    std::printf("Project of %zu file entries: archive form of %.1f MB\n",
                bench.doc->m_ArchiveFiles.GetCount() + bench.doc->m_ExternalFiles.GetCount(),
                double(bench.stateSize) / kMB);
    std::printf("First snapshot (the state as a project opens, stored whole; measured once): %.3f s\n",
                bench.firstSnapshotSeconds);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto counter = [&](const char* name, const char* key) { return reporter.Counter(name, key); };
    std::printf("Undo memory (what the snapshots hold, %.0f levels after %d edits): %.1f MB (goal: at most %.0f MB); "
                "resident memory grew %.1f MB over the first snapshot and the edits\n",
                counter("BM_EditWithSnapshot", "undo_levels"), kEdits, counter("BM_EditWithSnapshot", "held_MB"),
                kMemoryGoalMB, bench.residentAfterEdits - bench.residentBeforeUndo);
    std::printf("Undo time per edit (the edit and its snapshot, median of %d edits): %.3f s (goal: at most %.2f s)\n",
                kEdits, reporter.Seconds("BM_EditWithSnapshot"), kEditGoalSeconds);
    std::printf("Undo step (load of the previous snapshot, median of %d): %.3f s (goal: at most %.2f s)\n", kUndoSteps,
                reporter.Seconds("BM_UndoStep"), kUndoStepGoalSeconds);
    std::printf("Processor time of all threads, medians: %.3f s per edit, %.3f s per undo step\n",
                reporter.CpuSeconds("BM_EditWithSnapshot"), reporter.CpuSeconds("BM_UndoStep"));
    std::printf("Edit of every entry (median of %d): %.3f s; then %.0f levels hold %.1f MB\n", kWideEdits,
                reporter.Seconds("BM_EditEveryEntry"), counter("BM_EditEveryEntry", "undo_levels"),
                counter("BM_EditEveryEntry", "held_MB"));
    return 0;
}
