// A console reporter that keeps each benchmark's mean real time, so that a benchmark program
// can print how our code compares with a reference library after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration) {
                m_runs[run.run_name.str()].push_back(run.GetAdjustedRealTime());
                m_cpuRuns[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "LABEL ratio (WHAT): R (goal: at most GOAL)" for two benchmarks that both ran.
    void PrintRatio(const std::string& ours, const std::string& theirs, const char* label, const char* what,
                    double goal) const {
        auto a = m_times.find(ours), b = m_times.find(theirs);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0)
            return;
        std::printf("%s ratio (%s): %.2f (goal: at most %.1f)\n", label, what, a->second / b->second, goal);
    }

    // For two repeated benchmarks (named with their repetition suffix, whose single runs
    // reached this reporter), the ratio of their n-th runs for every n, by real time and by the
    // processor time of the benchmark's thread (which a machine busy with other work disturbs
    // less): prints each, then the median and the range, and whether every run met the goal.
    void PrintRunRatios(const std::string& ours, const std::string& theirs, const char* label, const char* what,
                        double goal) const {
        PrintRunRatios(m_runs, ours, theirs, label, what, "real time", goal);
        PrintRunRatios(m_cpuRuns, ours, theirs, label, what, "processor time", goal);
    }

private:
    using Runs = std::map<std::string, std::vector<double>>;

    static void PrintRunRatios(const Runs& runs, const std::string& ours, const std::string& theirs,
                               const char* label, const char* what, const char* clock, double goal) {
        auto a = runs.find(ours), b = runs.find(theirs);
        if (a == runs.end() || b == runs.end())
            return;
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i)
            if (b->second[i] > 0)
                ratios.push_back(a->second[i] / b->second[i]);
        if (ratios.empty())
            return;
        std::printf("%s ratio per run (%s, %s):", label, what, clock);
        for (double ratio : ratios)
            std::printf(" %.2f", ratio);
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        std::printf("; median %.2f, range %.2f-%.2f over %zu runs (goal: at most %.1f in every run: %s)\n", median,
                    ratios.front(), ratios.back(), n, goal, ratios.back() <= goal ? "met" : "not met");
    }

    std::map<std::string, double> m_times;
    // The single runs of each repeated benchmark, in the order they ran.
    Runs m_runs, m_cpuRuns;
};
