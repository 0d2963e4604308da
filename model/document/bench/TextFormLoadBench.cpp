// What a project costs to load in UTF-16LE and in UTF-8 against the program's own form: the same
// generated project of 100,000 file entries, saved once in each form, is loaded in a process of its own
// per run, so that each run's peak memory is its own (the kernel's peak resident size of that
// process, as the C library gives it to its parent) and no run finds the heap another left.
// The time is the real time from the start of that process to its end, as a user waits for it.
//
// Each form is loaded 5 times, in alternating order; the program prints each run and the
// ratios of each form to the own form of the medians, by time and by peak memory (goal at most
// 1.5).
// Every process starts from this small one, whose own resident memory is in both peaks alike.
#include "common/bench/AlternatingRuns.h"
#include "model/document/bench/BenchProject.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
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

// Runs work in a child process: its real time in seconds and peak resident size in KiB, or
// false when it failed.
bool InChild(const std::function<bool()>& work, double& seconds, long& peakKiB) {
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
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct CFormFile {
    const char* name;
    const char* shortName; // in the ratio lines, the benchmark's name and the file's
    ETextForm form;
    std::string path;
    std::vector<double> seconds;
    std::vector<long> peaks;
};

CFormFile g_forms[] = {{"own form (iso-8859-1)", "OwnForm", ETextForm::Bytes, {}, {}, {}},
                       {"UTF-16LE", "Utf16LE", ETextForm::Utf16LE, {}, {}, {}},
                       {"UTF-8", "Utf8", ETextForm::Utf8, {}, {}, {}}};

// Writes the project in both forms, in a process of its own so that this one stays small.
bool WriteFiles() {
    for (CFormFile& file : g_forms)
        file.path = TempPath((std::string(file.shortName) + ".vrk").c_str());
    double seconds = 0;
    long peak = 0;
    return InChild(
        [] {
            CBenchProject project;
            project.FillUniform("Sample \x80 \x93x\x94");
            CVRKDocSerializeData data = project.Data();
            for (const CFormFile& file : g_forms) {
                CVRKXMLDocumentSerializer serializer;
                serializer.AttachData(&data);
                serializer.SetTextForm({file.form, {}});
                if (!serializer.SaveToFile(file.path)) {
                    std::fprintf(stderr, "cannot write the project: %s\n", serializer.GetErrorText().c_str());
                    return false;
                }
            }
            return true;
        },
        seconds, peak);
}

void BM_Load(benchmark::State& state, CFormFile* file) {
    for (auto _ : state) {
        double seconds = 0;
        long peak = 0;
        const bool loaded = InChild(
            [file] {
                CBenchProject project;
                const std::string error = project.Load(file->path);
                if (!error.empty())
                    std::fprintf(stderr, "%s: %s\n", file->name, error.c_str());
                return error.empty();
            },
            seconds, peak);
        if (!loaded) {
            state.SkipWithError("the load failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["peak_MiB"] = double(peak) / 1024;
        file->seconds.push_back(seconds);
        file->peaks.push_back(peak);
    }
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
        benchmark::RegisterBenchmark((std::string("BM_Load") + file.shortName).c_str(), BM_Load, &file)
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
            std::printf(" %.0f ms %.0f MiB;", file.seconds[i] * 1000, double(file.peaks[i]) / 1024);
        std::printf("\n");
        std::filesystem::remove(file.path);
    }
    for (const CFormFile& file : g_forms)
        if (file.seconds.empty())
            return 1;
    for (const CFormFile& file : g_forms) {
        if (&file == &own)
            continue;
        std::printf("%s load time ratio (%s / own form, medians of %d loads): %.2f (goal: at most 1.5)\n", file.name,
                    file.name, kRuns, Median(file.seconds) / Median(own.seconds));
        std::printf("%s load peak memory ratio (%s / own form, medians of %d loads): %.2f (goal: at most 1.5)\n",
                    file.name, file.name, kRuns, double(Median(file.peaks)) / double(Median(own.peaks)));
    }
    return 0;
}
