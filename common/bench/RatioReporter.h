// A console reporter that keeps each benchmark's mean real time, so that a benchmark program
// can print how our code compares with a reference library after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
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

private:
    std::map<std::string, double> m_times;
};
