// The two build preparation steps that grow with the project: expanding a folder reference of
// 50,000 files (50 folders of 1,000) into a 50,000-entry list, and ordering 100,000 records by
// install order. Each is compared with the least any implementation must do with the same
// records:
//  - expansion: the same folder walk and file status reads, plus a case-blind hash-set check
//    and insert of every found name (the duplicate test);
//  - ordering: std::stable_sort of the same records by install order.
// Every timing is the median of 5 runs of one iteration each.
#include "builder/FolderReferenceExpander.h"
#include "builder/tests/StepBuilder.h"
#include "common/FileInfo.h"
#include "common/FileInfoArray.h"
#include "common/FileMask.h"
#include "model/SetupFileData.h"
#include "platform/TextCase.h"

#include "common/bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unordered_set>

namespace {

constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 1000;
constexpr int kRecords = 100000;
// The library appends this text to a benchmark's name for the median of its repeats, giving for
// example "OrderRecords/iterations:1/repeats:5_median". It has to agree with the Iterations(1) and
// Repetitions(5) of the registrations below, or PrintRatio is asked for names that no result
// carries.
constexpr const char* kMedian = "/iterations:1/repeats:5_median";

// Owns the temporary folder tree on disk: the constructor writes the 50,000 files and the
// destructor deletes them.
class CTree {
public:
    CTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vrkprep-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the path is held in a
        // modifiable string and taken over only once the call has succeeded.
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        for (int f = 0; f < kFolders; ++f) {
            const std::string folder = m_root + "/Folder" + std::to_string(f);
            std::filesystem::create_directories(folder);
            // The stream is a temporary, so each file is closed at the end of its statement and no
            // handles pile up.
            for (int i = 0; i < kFilesPerFolder; ++i)
                std::ofstream(folder + "/File" + std::to_string(i) + ".txt") << i;
        }
    }
    ~CTree() {
        // The error_code overload reports failure without throwing, which matters in a destructor
        // that runs at program exit.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::string m_root;
};

// The tree is built by the first call and shared by both folder benchmarks; main makes that call
// so that writing the files stays out of the timings.
const CTree& Tree() {
    static CTree tree;
    return tree;
}

CSetupFileData* Reference() {
    auto* ref = CSetupFileData::NewFolderReference();
    ref->Source = Tree().m_root;
    ref->FullName = Tree().m_root;
    ref->FileName = "*.txt";
    ref->Dest = "%AppFolder%";
    return ref;
}

void ExpandReference(benchmark::State& state) {
    CStepBuilder builder(nullptr);
    for (auto _ : state) {
        // Each iteration needs a new list, because expansion changes it: the count must come out
        // at 50 * 1,000 = 50,000, which leaves no place for the reference itself.
        CObjectList<CSetupFileData> list;
        list.AddTail(Reference());
        builder.m_lines.clear();
        if (CBuildTimeFolderRefExpander().Expand(&list, &builder) != 0 || list.GetCount() != kFolders * kFilesPerFolder)
            state.SkipWithError("expansion failed");
    }
}
BENCHMARK(ExpandReference)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void WalkStatusAndLookups(benchmark::State& state) {
    for (auto _ : state) {
        CFileInfoArray found;
        found.m_noPump = true;
        CFileMask("*.txt").AddMatchingFiles(found, Tree().m_root + "/", true, false);
        std::unordered_set<std::string> names;
        for (const CFileInfo& file : found) {
            CFileStatus status;
            // The status is not used afterwards; the call is here for its cost.
            GetFileStatus(file.GetFilePath(), status);
            std::string key = Latin1UpperCase(file.GetFilePath());
            if (!names.count(key))
                names.insert(std::move(key));
        }
        // Using the size keeps the compiler from dropping the set as dead work.
        benchmark::DoNotOptimize(names.size());
    }
}
BENCHMARK(WalkStatusAndLookups)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The install orders of the records: many equal ones, as real projects have.
std::vector<int32_t> Orders() {
    // The fixed seed gives both ordering benchmarks the same sequence. The range has 2,051 values,
    // so 100,000 records share each order about 49 times on average.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> order(-50, 2000);
    std::vector<int32_t> orders(kRecords);
    for (int32_t& o : orders)
        o = order(random);
    return orders;
}

void OrderRecords(benchmark::State& state) {
    const std::vector<int32_t> orders = Orders();
    CStepBuilder builder(nullptr);
    CObjectList<CSetupFileData> list;
    for (int i = 0; i < kRecords; ++i)
        list.AddTail(new CSetupFileData);
    for (auto _ : state) {
        // Orders are assigned by position, not by record, so an iteration starts from the same
        // unsorted sequence wherever the pointers have moved. The refill is not timed.
        state.PauseTiming();
        for (size_t i = 0; i < list.GetCount(); ++i)
            list[i]->InstallOrder = orders[i];
        state.ResumeTiming();
        if (builder.OrderFileList(&list) != 0)
            state.SkipWithError("ordering failed");
    }
}
BENCHMARK(OrderRecords)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void StableSortRecords(benchmark::State& state) {
    const std::vector<int32_t> orders = Orders();
    std::vector<std::unique_ptr<CSetupFileData>> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back(std::make_unique<CSetupFileData>());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < records.size(); ++i)
            records[i]->InstallOrder = orders[i];
        state.ResumeTiming();
        // Only the owning pointers move, and records with equal orders keep their relative places.
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& a, const auto& b) { return a->InstallOrder < b->InstallOrder; });
        benchmark::DoNotOptimize(records.front().get());
    }
}
BENCHMARK(StableSortRecords)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Tree();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter collects the medians during the run, so the ratios can be printed only after
    // it.
    reporter.PrintRatio(std::string("ExpandReference") + kMedian, std::string("WalkStatusAndLookups") + kMedian,
                        "Folder reference of 50,000 files", "expansion / walk, status and hash-set lookups", 2.0);
    reporter.PrintRatio(std::string("OrderRecords") + kMedian, std::string("StableSortRecords") + kMedian,
                        "Ordering of 100,000 records", "OrderFileList / std::stable_sort", 2.0);
    benchmark::Shutdown();
    return 0;
}
