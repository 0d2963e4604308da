// Folder scans and name matching over a generated tree of 20 folders with 200 files each.
#include "common/FileInfoArray.h"
#include "common/FileMask.h"
#include "common/PathFunctions.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class CTree {
public:
    CTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vrkbench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string then holds the real folder name.
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        for (int f = 0; f < 20; ++f) {
            std::string folder = m_root + "/Folder" + std::to_string(f);
            std::filesystem::create_directories(folder);
            // Odd numbers get ".TXT" and even ones ".dat", so half of the files carry the
            // extension RecursiveScan asks for, in the other letter case.
            for (int i = 0; i < 200; ++i)
                std::ofstream(folder + "/File" + std::to_string(i) + (i % 2 ? ".TXT" : ".dat")) << i;
        }
    }
    ~CTree() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::string m_root;
};

// Built on the first call and removed at program exit, so the benchmarks share one tree.
const CTree& Tree() {
    static CTree tree;
    return tree;
}

void RecursiveScan(benchmark::State& state) {
    for (auto _ : state) {
        CFileInfoArray files;
        benchmark::DoNotOptimize(files.AddFolder(Tree().m_root, "*.txt", true, int(state.range(0)), true));
    }
    // 20 folders plus 20 x 200 files.
    state.SetItemsProcessed(state.iterations() * 4020);
}
BENCHMARK(RecursiveScan)->Arg(CFileInfoArray::noSort)->Arg(CFileInfoArray::pathAscending);

void MaskLeavingOut(benchmark::State& state) {
    // "File1*" covers File1, File10 to File19 and File100 to File199, 111 names per folder; no
    // file ends in .tmp or .bak.
    CFileMask mask("*.tmp|*.bak|File1*");
    for (auto _ : state) {
        CFileInfoArray files;
        benchmark::DoNotOptimize(mask.AddMatchingFiles(files, Tree().m_root, true, true));
    }
}
BENCHMARK(MaskLeavingOut);

void Wildcard(benchmark::State& state) {
    const std::string name = "Setup-Component-" + std::string(200, 'a') + ".EXE";
    for (auto _ : state) {
        benchmark::DoNotOptimize(MatchesWildcard(name, "*-*[A-C]*a*a*a*.exe"));
        // The name does not end in "b", so no placement of the seven a's among the 200 can
        // succeed, the costly case for a matcher that backtracks.
        benchmark::DoNotOptimize(MatchesWildcard(name, "*a*a*a*a*a*a*a*b"));
    }
}
BENCHMARK(Wildcard);

} // namespace

BENCHMARK_MAIN();
