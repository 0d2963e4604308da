// Puts "--benchmark_enable_random_interleaving=true" before a benchmark program's own command
// line, so that the runs of its benchmarks alternate in a random order and a change in the
// machine's load touches both sides of a ratio alike (a flag given on the command line still
// decides). Construct it before benchmark::Initialize and keep it alive while argv is used.
#pragma once

#include <string>
#include <vector>

class CAlternatingRuns {
public:
    CAlternatingRuns(int& argc, char**& argv) : m_args(argv, argv + argc) {
        m_args.insert(m_args.begin() + 1, m_flag.data());
        argc = int(m_args.size());
        argv = m_args.data();
    }
    CAlternatingRuns(const CAlternatingRuns&) = delete;
    CAlternatingRuns& operator=(const CAlternatingRuns&) = delete;

private:
    std::string m_flag = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> m_args;
};
