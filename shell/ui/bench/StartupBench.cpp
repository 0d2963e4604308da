// Start-up of the two programs as a user starts them ("vrkdesign samples/sample.vrk" and
// "QNScriptEditor", from bin/), against a minimal Qt Widgets program (bench/MinimalWidgetsProgram):
// the time from starting the process to the first moment it is idle with its main window shown
// and painted (each program writes a line then, see shell/ui/FirstIdleExit.h, and ends), and the
// process's peak memory. The three are started in turn, in rounds whose order rotates, under the
// offscreen platform unless QT_QPA_PLATFORM names another, with a fresh home folder that one
// unmeasured start of each fills first.
//
// usage: StartupBench [--rounds=N]   (Google Benchmark's --benchmark_out=FILE is honoured: the
//        medians are written there in its JSON form, for tools/bench-runs.py)
#include "shell/ui/FirstIdleExit.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One program to measure. Each measured round adds one value to every vector, so equal indexes
// mean the same round; PrintRatios() depends on that.
struct Program {
    std::string name;
    fs::path file;
    std::vector<std::string> arguments;
    std::vector<double> seconds, mebibytes, processorSeconds;
};

struct Start {
    double seconds = 0;
    double mebibytes = 0;
    // User and system time of the whole run, its end included: a loaded machine disturbs it less.
    double processorSeconds = 0;
};

// Ends the whole benchmark with status 1, so a failed start never enters the medians.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "StartupBench: %s\n", message.c_str());
    std::exit(1);
}

// Builds the environment for the started programs from this process's own. The home folders and
// the exit switch are left out of the copy and added afterwards with new values, so an inherited
// entry cannot compete with them.
std::vector<std::string> Environment(const fs::path& home) {
    std::vector<std::string> env;
    bool platform = false;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name == "HOME" || name == "XDG_CONFIG_HOME" || name == "XDG_CACHE_HOME" || name == "XDG_DATA_HOME" ||
            name == kExitAtFirstIdleVariable)
            continue;
        platform = platform || (name == "QT_QPA_PLATFORM" && text.size() > name.size() + 1);
        env.push_back(text);
    }
    if (!platform)
        env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back(std::string(kExitAtFirstIdleVariable) + "=1");
    return env;
}

// Starts the program, waits for its first-idle line and for its end.
Start Run(const Program& program, const std::vector<std::string>& env, const fs::path& home) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the started program. Only the duplicate made below
    // as its standard output stays open there.
    if (pipe2(out, O_CLOEXEC) != 0)
        Fail("no pipe");
    const std::string errFile = (home / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Standard error goes to a file, so it needs no reading during the measurement and can still
    // be quoted on failure. Each start empties the file first.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {program.file.string()};
    words.insert(words.end(), program.arguments.begin(), program.arguments.end());
    std::vector<char*> argv, envp;
    // The pointer arrays refer to the text held in words and env, so neither may change before the
    // spawn. Both arrays must end with a null pointer.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    // The clock starts just before the spawn, so creating the process counts as part of the
    // start-up time.
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end closed, read() returns 0 once the program ends, and an early
    // exit is noticed without waiting for the deadline.
    close(out[1]);
    if (spawned != 0)
        Fail("cannot start " + program.file.string() + ": " + std::strerror(spawned));

    std::string seen;
    // Stays negative until the first-idle line arrives; the code after the loop takes that as the
    // sign of failure.
    double seconds = -1;
    // A guard against a program that never gets there, not a measure.
    const auto deadline = begin + std::chrono::seconds(120);
    while (seconds < 0) {
        // The wait shrinks with each pass, so output that is not the awaited line cannot extend
        // the limit: 119.5 seconds after the start, poll() waits 500 ms at most.
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        pollfd wait = {out[0], POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, left) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        // The line may arrive split over several reads, so the search runs over all the output so
        // far. The line end is part of the search, so a half-written line does not match.
        seen.append(buffer, size_t(got));
        if (seen.find(std::string(kFirstIdleLine) + "\n") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    close(out[0]);
    // Without this, wait4() could block forever on a program that hangs.
    if (seconds < 0)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage {};
    // wait4() reports the usage of this one process. The totals for all children would mix the
    // programs and keep only the highest memory peak among them.
    wait4(pid, &status, 0, &usage);
    // Reporting the idle moment is not enough: a program that then crashes or returns another
    // status fails too.
    if (seconds < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream err(errFile);
        const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        Fail(program.name + (seconds < 0 ? " never reported its first idle moment" : " did not end with status 0") +
             "; its standard error:\n" + text);
    }
    const auto toSeconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    // Linux gives ru_maxrss in KiB, so 204800 becomes 200 MiB.
    return {seconds, double(usage.ru_maxrss) / 1024.0, toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
}

// Sorts its own copy, so the caller's values keep their round order. Needs at least one value. An
// even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "LABEL ratio per run (WHAT): r1 r2 ...; median R, range A-B over N rounds (goal ...)".
void PrintRatios(const std::string& label, const std::string& what, const std::vector<double>& ours,
                 const std::vector<double>& theirs, double goal) {
    // Values are paired by round, so both lists must be equally long. The median is taken over
    // these ratios and can differ from the ratio of the medians: 2, 3, 10 against 1, 2, 4 gives
    // ratios 2, 1.5, 2.5 and a median of 2, where the medians 3 and 2 would give 1.5.
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / theirs[i]);
    std::printf("%s ratio per run (%s):", label.c_str(), what.c_str());
    for (double ratio : ratios)
        std::printf(" %.2f", ratio);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("; median %.2f, range %.2f-%.2f over %zu rounds", Median(ratios), *low, *high, ratios.size());
    // A goal of 0 means there is none, and the verdict is left out.
    if (goal > 0)
        std::printf(" (goal: at most %.1f by the median: %s)", goal, Median(ratios) <= goal ? "met" : "not met");
    std::printf("\n");
}

// Writes three entries per program, each a median. Times are turned from seconds into
// milliseconds, so 0.25 becomes 250. Memory also goes under "real_time", with its unit telling it
// apart.
void WriteReport(const std::string& file, const std::vector<Program>& programs) {
    std::ofstream report(file);
    report << "{\"benchmarks\": [";
    // Empty before the first entry and a comma from then on, since JSON allows no trailing comma.
    const char* separator = "";
    for (const Program& program : programs) {
        const struct {
            const char* what;
            const char* unit;
            double value;
        } entries[] = {{"time to first idle", "ms", Median(program.seconds) * 1000},
                       {"processor time", "ms", Median(program.processorSeconds) * 1000},
                       {"peak memory", "MiB", Median(program.mebibytes)}};
        for (const auto& entry : entries) {
            const std::string name = program.name + " " + entry.what;
            report << separator << "{\"name\": \"" << name << "\", \"run_name\": \"" << name
                   << "\", \"run_type\": \"aggregate\", \"aggregate_name\": \"median\", \"real_time\": " << entry.value
                   << ", \"time_unit\": \"" << entry.unit << "\"}";
            separator = ", ";
        }
    }
    report << "]}\n";
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string reportFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind() with position 0 tests for a prefix. A count that is not a number reads as 0 and
        // is raised to 1, so the medians have a value to work on. Other --benchmark_ options are
        // accepted and ignored.
        if (arg.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else if (arg.rfind("--benchmark_out=", 0) == 0)
            reportFile = arg.substr(16);
        else if (arg.rfind("--benchmark_", 0) != 0)
            Fail("unknown argument " + arg + " (usage: StartupBench [--rounds=N])");
    }
    // The programs are found from this executable's own place, so the current folder does not
    // matter.
    const fs::path bench = fs::canonical("/proc/self/exe").parent_path();
    const fs::path bin = bench.parent_path() / "bin";
    std::vector<Program> programs = {
        {"minimal Qt Widgets program", bench / "MinimalWidgetsProgram", {}, {}, {}, {}},
        {"vrkdesign", bin / "vrkdesign", {VRK_BENCH_SAMPLE}, {}, {}, {}},
        {"QNScriptEditor", bin / "QNScriptEditor", {}, {}, {}, {}},
    };
    // mkdtemp() writes the final name over the X characters, so this must be a writable array.
    char folder[] = "/tmp/vrk-startup-XXXXXX";
    if (!mkdtemp(folder))
        Fail("no temporary folder");
    const fs::path home = folder;
    const std::vector<std::string> env = Environment(home);
    // These results are dropped: the first start also fills the fresh home folder, which the
    // measured ones then share.
    for (const Program& program : programs)
        Run(program, env, home);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < programs.size(); ++i) {
            // Each round begins one program later, so none always runs first. With three programs,
            // round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
            Program& program = programs[(i + size_t(round)) % programs.size()];
            const Start start = Run(program, env, home);
            program.seconds.push_back(start.seconds);
            program.mebibytes.push_back(start.mebibytes);
            program.processorSeconds.push_back(start.processorSeconds);
        }
    // Removed only after the last start, because Run() keeps its standard error file in there.
    fs::remove_all(home);

    for (const Program& program : programs) {
        const auto [fast, slow] = std::minmax_element(program.seconds.begin(), program.seconds.end());
        std::printf("%s: first idle after show at %.3f s (%.3f-%.3f), processor time %.3f s, peak memory %.1f MiB\n",
                    program.name.c_str(), Median(program.seconds), *fast, *slow, Median(program.processorSeconds),
                    Median(program.mebibytes));
    }
    // The minimal program must stay first in the list: it is the divisor of every ratio, and the
    // loop below starts at 1 to skip it.
    const Program& reference = programs[0];
    for (size_t i = 1; i < programs.size(); ++i) {
        const std::string label = programs[i].name + " start-up";
        const std::string what = programs[i].name + " / minimal Qt Widgets program";
        PrintRatios(label, "time to first idle after show, " + what, programs[i].seconds, reference.seconds, 1.3);
        PrintRatios(programs[i].name + " start-up processor time", "user and system time of the whole run, " + what,
                    programs[i].processorSeconds, reference.processorSeconds, 0);
        PrintRatios(programs[i].name + " peak memory", what, programs[i].mebibytes, reference.mebibytes, 0);
    }
    if (!reportFile.empty())
        WriteReport(reportFile, programs);
    return 0;
}
