// The archive writer's file compression over about 10,000 files gathered from /usr/include
// and /usr/lib (regular files up to 1 MiB, in path order), with several files compressing at
// once, against liblzma's raw LZMA2 encoder on the same files and settings, one file after the
// other in memory, its summed time divided by the thread count. The ratio shows what reading,
// writing, CRCs, the data files and the in-order recording cost on top of the encoder itself,
// less what the archive saves by compressing a file with an earlier file's bytes only once
// (about a quarter of these files), which the reference compresses again.
// On a busy machine wall times depend on the share of the cores each run gets, so the program
// also prints the ratio of the processor time both spend (all threads of ours, the encoder
// calls of the reference).
#include "builder/SetupArchive.h"
#include "builder/tests/RecordingBuilder.h"
#include "common/bench/RatioReporter.h"
#include "platform/ProcessorCount.h"

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <time.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileCount = 10000;
constexpr uint64_t kLargestFile = 1 << 20;
// Half the processors the benchmark may use, at most 4; VRK_BENCH_THREADS chooses another count.
const int kThreads = getenv("VRK_BENCH_THREADS") ? std::max(1, atoi(getenv("VRK_BENCH_THREADS")))
                                                 : std::clamp(AllowedProcessorCount() / 2, 1, 4);
// LZMA2, fast, 16 MB dictionary, word size 32.
const CCompressionType kSettings(CCompressionType::LZMA2_LOW, 24, 32, kThreads);

struct Corpus {
    std::vector<std::string> paths;
    std::vector<uint64_t> sizes;
    uint64_t bytes = 0;
};

const Corpus& Files() {
    static const Corpus corpus = [] {
        Corpus c;
        for (const char* root : {"/usr/include", "/usr/lib"}) {
            std::vector<std::string> found;
            std::error_code ec;
            for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
                 it != end; it.increment(ec)) {
                if (ec)
                    break;
                std::error_code sec;
                if (it->is_regular_file(sec) && !it->is_symlink(sec) && it->file_size(sec) <= kLargestFile &&
                    ::access(it->path().c_str(), R_OK) == 0)
                    found.push_back(it->path().string());
            }
            std::sort(found.begin(), found.end());
            for (const std::string& path : found) {
                if (c.paths.size() == kFileCount)
                    break;
                c.paths.push_back(path);
                c.sizes.push_back(fs::file_size(path));
                c.bytes += c.sizes.back();
            }
        }
        return c;
    }();
    return corpus;
}

// Processor seconds per iteration, summed over the threads.
double g_oursCpuSeconds = 0;
double g_rawCpuSeconds = 0;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

class CBenchBuilder : public CRecordingBuilder {
public:
    CBenchBuilder() : CRecordingBuilder(true, nullptr) {}
};

void CompressFiles(benchmark::State& state) {
    const Corpus& corpus = Files();
    std::string pattern = (fs::temp_directory_path() / "vrkbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CBenchBuilder builder;
        for (size_t i = 0; i < corpus.paths.size(); ++i) {
            auto* entry = new CSetupFileData;
            entry->FullName = corpus.paths[i];
            entry->Size = corpus.sizes[i];
            builder.m_ArchiveFiles.AddTail(entry);
        }
        CSetupArchive archive;
        archive.SetTempFolder(pattern);
        archive.m_pBuilder = &builder;
        archive.m_pArchiveFiles = &builder.m_ArchiveFiles;
        state.ResumeTiming();
        const double cpuBefore = ProcessCpuSeconds();
        if (archive.CompressFiles(kSettings) != 0)
            state.SkipWithError(builder.LastLine().c_str());
        cpu += ProcessCpuSeconds() - cpuBefore;
        state.PauseTiming();
        archive.DeleteTempFiles();
        state.ResumeTiming();
    }
    fs::remove_all(pattern);
    g_oursCpuSeconds = cpu / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * corpus.bytes));
}

// The same encoder options the archive gives each file: the dictionary covers the file.
uint64_t RawCompress(const std::vector<uint8_t>& input, std::vector<uint8_t>& output) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 1);
    uint32_t dict = kSettings.GetDictionarySize(true);
    if (input.size() < dict) {
        uint32_t reduced = LZMA_DICT_SIZE_MIN;
        while (reduced < input.size())
            reduced <<= 1;
        dict = std::min(dict, reduced);
    }
    options.dict_size = dict;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.mode = LZMA_MODE_FAST;
    options.nice_len = 32;
    options.mf = LZMA_MF_HC4;
    options.depth = 16;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    size_t position = 0;
    output.resize(input.size() + input.size() / 2 + 4096);
    if (lzma_raw_buffer_encode(filters, nullptr, input.data(), input.size(), output.data(), &position,
                               output.size()) != LZMA_OK)
        return 0;
    return position;
}

void RawLiblzmaPerThread(benchmark::State& state) {
    const Corpus& corpus = Files();
    std::vector<uint8_t> input, output;
    double cpu = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (const std::string& path : corpus.paths) {
            std::ifstream in(path, std::ios::binary);
            input.assign(std::istreambuf_iterator<char>(in), {});
            const auto start = std::chrono::steady_clock::now();
            const double cpuBefore = ThreadCpuSeconds();
            benchmark::DoNotOptimize(RawCompress(input, output));
            cpu += ThreadCpuSeconds() - cpuBefore;
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds / kThreads);
    }
    g_rawCpuSeconds = cpu / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * corpus.bytes));
}

BENCHMARK(CompressFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RawLiblzmaPerThread)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("%zu files, %.1f MB, %d threads\n", Files().paths.size(), double(Files().bytes) / 1e6, kThreads);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("CompressFiles/iterations:3/real_time", "RawLiblzmaPerThread/iterations:3/manual_time",
                        "File compression", "CompressFiles with the threads / raw liblzma summed, divided by them",
                        1.1);
    if (g_rawCpuSeconds > 0)
        std::printf("File compression processor time ratio (CompressFiles, all threads / raw liblzma's encoder "
                    "calls): %.2f (%.1f s / %.1f s per run)\n",
                    g_oursCpuSeconds / g_rawCpuSeconds, g_oursCpuSeconds, g_rawCpuSeconds);
    benchmark::Shutdown();
    return 0;
}
