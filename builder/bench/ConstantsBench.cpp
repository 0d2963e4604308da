// Reading an unattended build's constants file ("/CONST:") of 500,000 constants, against the
// least any reader must do with the same file: reading it as plain lines and splitting each at
// its "=".
//
// Ours: the build step itself (one read of the file, every key with its value, a log line for
// each) on a document of an unattended run. Plain lines: std::getline over the file, each line
// cut into a name and a value kept in a list.
//
// Each side runs 7 times, the runs of both alternating in a random order; the ratio (ours /
// plain lines) of the n-th runs is printed for every n, with the median and the range.
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "builder/tests/StepBuilder.h"
#include "model/document/DesignDoc.h"
#include "testsupport/TestRoots.h"

#include "common/bench/AlternatingRuns.h"
#include "common/bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kConstants = 500000;

struct CBenchState {
    CTestRoots roots;
    CDesignRunState run;
    std::unique_ptr<CDesignDoc> doc;
    CBuildConfig config;
    std::string file;
};

// Made on first use and freed at the end of main, while everything it uses is still there, so
// that its temporary folder goes with it.
std::unique_ptr<CBenchState> g_state;

CBenchState& State() {
    if (!g_state) {
        g_state = std::make_unique<CBenchState>();
        CBenchState* s = g_state.get();
        std::filesystem::copy(std::string(VRK_BENCH_DATA_DIR), s->roots.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        s->file = s->roots / "constants.ini";
        std::ofstream out(s->file, std::ios::binary);
        out << "; constants of a nightly build\r\n[Constants]\r\n";
        for (int i = 0; i < kConstants; ++i)
            out << "#CONSTANT" << i << "# = value number " << i << "\r\n";
        out.close();
        s->run.unattendedBuild = true;
        s->run.constantsFile = s->file;
        s->doc = std::make_unique<CDesignDoc>(&s->run);
        // A configuration defines a few of them; the rest are only logged.
        for (int i = 0; i < 10; ++i)
            s->config.Vars.AddTail(new CBCVar("#CONSTANT" + std::to_string(i * 1000) + "#", "old"));
    }
    return *g_state;
}

void ReadConstantsFile(benchmark::State& state) {
    CBenchState& s = State();
    for (auto _ : state) {
        CStepBuilder builder(s.doc.get());
        builder.UseConfiguration(&s.config);
        if (builder.ReadUnattendedConstants() != 0 || builder.m_lines.size() != size_t(kConstants) + 1)
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(builder.m_lines.data());
    }
}
BENCHMARK(ReadConstantsFile)->Iterations(1)->Repetitions(7);

void ReadPlainLines(benchmark::State& state) {
    CBenchState& s = State();
    for (auto _ : state) {
        std::ifstream in(s.file, std::ios::binary);
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string line;
        while (std::getline(in, line)) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos)
                pairs.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
        if (pairs.size() != size_t(kConstants))
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(pairs.data());
    }
}
BENCHMARK(ReadPlainLines)->Iterations(1)->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    // Memory freed stays with the process, so that neither side pays page faults for memory the
    // other gave back: on a virtual machine those would measure the allocator, not the reading.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    const CAlternatingRuns alternate(argc, argv);
    benchmark::Initialize(&argc, argv);
    State();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRunRatios("ReadConstantsFile/iterations:1/repeats:7", "ReadPlainLines/iterations:1/repeats:7",
                            "Constants file of 500,000 constants", "build step / plain lines", 3.0);
    benchmark::Shutdown();
    g_state.reset();
    return 0;
}
