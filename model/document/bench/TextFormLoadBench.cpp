// What a project costs to load and to save in each form the program reads and writes, against
// its own form: the same generated project of 100,000 file entries, saved once in each form
// (UTF-16LE, UTF-8, windows-1252, us-ascii, and encodings through the host's converter:
// iso-8859-15, gb18030, shift_jis), is loaded in a process of its own per run, so that each run's
// peak memory is its own (the kernel's peak resident size of that process, as the C library gives
// it to its parent) and no run finds the heap another left. The load's time is the processor time
// of that process (user and system, every thread's) and its real time from start to end, as a
// user waits for it. A save is timed in a process of its own too, from the project in memory to
// the file complete, by its processor time.
//
// Each form is loaded and saved 5 times, in alternating order; the program prints each run and
// the ratios of each form to the own form of the medians, by processor time, by real time and by
// peak memory (goal at most 1.5).
// Every process starts from this small one, whose own resident memory is in both peaks alike.
#include "common/bench/AlternatingRuns.h"
#include "model/document/bench/BenchProject.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

using ETextForm = CVRKXMLDocumentSerializer::ETextForm;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("vrkbench-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs work in a child process: its real time and processor time in seconds and peak resident
// size in KiB, or false when it failed.
bool InChild(const std::function<bool()>& work, double& seconds, double& processor, long& peakKiB) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processor = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct CFormFile {
    const char* name;
    const char* shortName; // in the ratio lines, the benchmark's name and the file's
    ETextForm form;
    const char* encoding; // the declared encoding's name; empty for the form's own
    std::string path;
    std::vector<double> seconds, processor;
    std::vector<long> peaks;
    std::vector<double> saveProcessor;
};

CFormFile g_forms[] = {{"own form (iso-8859-1)", "OwnForm", ETextForm::Bytes, "", {}, {}, {}, {}, {}},
                       {"UTF-16LE", "Utf16LE", ETextForm::Utf16LE, "", {}, {}, {}, {}, {}},
                       {"UTF-8", "Utf8", ETextForm::Utf8, "", {}, {}, {}, {}, {}},
                       {"windows-1252", "Windows1252", ETextForm::Windows1252, "", {}, {}, {}, {}, {}},
                       {"us-ascii", "Ascii", ETextForm::Ascii, "", {}, {}, {}, {}, {}},
                       {"iso-8859-15", "Iso8859_15", ETextForm::Declared, "iso-8859-15", {}, {}, {}, {}, {}},
                       {"gb18030", "Gb18030", ETextForm::Declared, "gb18030", {}, {}, {}, {}, {}},
                       {"shift_jis", "ShiftJis", ETextForm::Declared, "shift_jis", {}, {}, {}, {}, {}}};

constexpr const char* kProduct = "Sample \x80 \x93x\x94 \xE9";

// Saves the project in the form; the error text, or empty.
std::string Save(CBenchProject& project, const CFormFile& file, const std::string& path) {
    CVRKDocSerializeData data = project.Data();
    CVRKXMLDocumentSerializer serializer;
    serializer.AttachData(&data);
    serializer.SetTextForm({file.form, file.encoding});
    return serializer.SaveToFile(path) ? std::string() : serializer.GetErrorText();
}

// Writes the project in every form, in a process of its own so that this one stays small.
bool WriteFiles() {
    for (CFormFile& file : g_forms)
        file.path = TempPath((std::string(file.shortName) + ".vrk").c_str());
    double seconds = 0, processor = 0;
    long peak = 0;
    return InChild(
        [] {
            CBenchProject project;
            project.FillUniform(kProduct);
            for (const CFormFile& file : g_forms)
                if (const std::string error = Save(project, file, file.path); !error.empty()) {
                    std::fprintf(stderr, "cannot write the project: %s\n", error.c_str());
                    return false;
                }
            return true;
        },
        seconds, processor, peak);
}

void BM_Load(benchmark::State& state, CFormFile* file) {
    for (auto _ : state) {
        double seconds = 0, processor = 0;
        long peak = 0;
        const bool loaded = InChild(
            [file] {
                CBenchProject project;
                const std::string error = project.Load(file->path);
                if (!error.empty())
                    std::fprintf(stderr, "%s: %s\n", file->name, error.c_str());
                return error.empty();
            },
            seconds, processor, peak);
        if (!loaded) {
            state.SkipWithError("the load failed");
            return;
        }
        state.SetIterationTime(processor);
        state.counters["peak_MiB"] = double(peak) / 1024;
        state.counters["real_ms"] = seconds * 1000;
        file->seconds.push_back(seconds);
        file->processor.push_back(processor);
        file->peaks.push_back(peak);
    }
}

// The processor time of one save, made in a child that fills the project first; the child hands
// it back through a page both share.
void BM_Save(benchmark::State& state, CFormFile* file) {
    auto* shared = static_cast<double*>(mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED) {
        state.SkipWithError("no shared page");
        return;
    }
    for (auto _ : state) {
        double seconds = 0, processor = 0;
        long peak = 0;
        const std::string path = file->path + ".saved";
        const bool saved = InChild(
            [file, &path, shared] {
                CBenchProject project;
                project.FillUniform(kProduct);
                const double start = ProcessorSeconds();
                const std::string error = Save(project, *file, path);
                *shared = ProcessorSeconds() - start;
                if (!error.empty())
                    std::fprintf(stderr, "%s: %s\n", file->name, error.c_str());
                return error.empty();
            },
            seconds, processor, peak);
        std::filesystem::remove(path);
        if (!saved) {
            state.SkipWithError("the save failed");
            break;
        }
        state.SetIterationTime(*shared);
        file->saveProcessor.push_back(*shared);
    }
    munmap(shared, sizeof(double));
}

template <class T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const CAlternatingRuns alternate(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!WriteFiles())
        return 1;
    for (CFormFile& file : g_forms) {
        std::printf("%s: %ju bytes\n", file.name, std::uintmax_t(std::filesystem::file_size(file.path)));
        using Run = void (*)(benchmark::State&, CFormFile*);
        for (const auto& [kind, run] : {std::pair<const char*, Run>{"BM_Load", BM_Load}, {"BM_Save", BM_Save}})
            benchmark::RegisterBenchmark((std::string(kind) + file.shortName).c_str(), run, &file)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(kRuns)
                ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    const CFormFile& own = g_forms[0];
    for (const CFormFile& file : g_forms) {
        std::printf("%s loads:", file.name);
        for (size_t i = 0; i < file.seconds.size(); ++i)
            std::printf(" %.0f ms processor, %.0f ms real, %.0f MiB;", file.processor[i] * 1000, file.seconds[i] * 1000,
                        double(file.peaks[i]) / 1024);
        std::printf("\n%s saves:", file.name);
        for (const double save : file.saveProcessor)
            std::printf(" %.0f ms processor;", save * 1000);
        std::printf("\n");
        std::filesystem::remove(file.path);
    }
    for (const CFormFile& file : g_forms)
        if (file.seconds.empty() || file.saveProcessor.empty())
            return 1;
    for (const CFormFile& file : g_forms) {
        if (&file == &own)
            continue;
        std::printf("%s load processor time ratio (%s / own form, medians of %d loads): %.2f (goal: at most 1.5)\n",
                    file.name, file.name, kRuns, Median(file.processor) / Median(own.processor));
        std::printf("%s load time ratio (%s / own form, real time, medians of %d loads): %.2f (goal: at most 1.5)\n",
                    file.name, file.name, kRuns, Median(file.seconds) / Median(own.seconds));
        std::printf("%s load peak memory ratio (%s / own form, medians of %d loads): %.2f (goal: at most 1.5)\n",
                    file.name, file.name, kRuns, double(Median(file.peaks)) / double(Median(own.peaks)));
        std::printf("%s save processor time ratio (%s / own form, medians of %d saves): %.2f (goal: at most 1.5)\n",
                    file.name, file.name, kRuns, Median(file.saveProcessor) / Median(own.saveProcessor));
    }
    return 0;
}
