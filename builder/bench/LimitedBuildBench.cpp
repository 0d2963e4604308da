// An unattended build under an address-space limit (`ulimit -v`, here 1 GiB) against the same
// build without one: the program beside this benchmark's folder (bin/vrkdesign) builds one
// project of about 100 MB of files with the sample's Default configuration (LZMA, fast, 16 MB
// dictionary), in rounds that alternate which of the two goes first. Under the limit the build
// must find the room its encoders need as it is, so the ratio of the wall times (limited /
// unlimited) shows what the limit costs. Its processor times are printed beside them: a
// build that waits for memory takes longer but not more processor time.
//
// The files, made the same in every run: text of pseudo-words (a vocabulary of 4,096, the
// common words far more frequent, as in prose), in two files of 16 MiB, one of 8 MiB, 16 of
// 512 KiB to 1 MiB and 200 of 4 to 128 KiB; and three pieces of 12 MiB of the program itself,
// from its start, its third and its two thirds (machine code and its debugging data).
//
// usage: LimitedBuildBench [--rounds=N] [--limit-mib=N]   (3 rounds, 1024 MiB unless told;
//        Google Benchmark's own arguments are accepted and ignored)
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = 1 << 20;
constexpr uint64_t kProgramPiece = 12 * kMiB;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "LimitedBuildBench: %s\n", message.c_str());
    std::exit(1);
}

// A small generator that gives the same numbers on every machine.
class CNumbers {
public:
    explicit CNumbers(uint32_t seed) : m_state(seed ? seed : 1) {}
    uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    uint32_t Below(uint32_t bound) { return Next() % bound; }

private:
    uint32_t m_state;
};

std::vector<std::string> Vocabulary() {
    CNumbers numbers(17);
    std::vector<std::string> words(4096);
    for (std::string& word : words) {
        const uint32_t length = 2 + numbers.Below(9);
        for (uint32_t i = 0; i < length; ++i)
            word += char('a' + numbers.Below(26));
    }
    return words;
}

// SIZE bytes of lines of words; the minimum of two draws makes the early words the common ones.
void WriteText(const fs::path& path, uint64_t size, uint32_t seed, const std::vector<std::string>& words) {
    CNumbers numbers(seed);
    std::string text;
    text.reserve(size + 256);
    while (text.size() < size) {
        const uint32_t count = 6 + numbers.Below(10);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t pick = std::min(numbers.Below(uint32_t(words.size())), numbers.Below(uint32_t(words.size())));
            text += words[pick];
            text += numbers.Below(12) == 0 ? ", " : " ";
        }
        if (numbers.Below(4) == 0)
            text += std::to_string(numbers.Next() % 100000);
        text += ".\n";
    }
    text.resize(size);
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

void WritePiece(const fs::path& from, uint64_t offset, uint64_t size, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    in.seekg(std::streamoff(offset));
    std::string bytes(size, '\0');
    in.read(bytes.data(), std::streamsize(size));
    bytes.resize(size_t(in.gcount()));
    if (bytes.empty())
        Fail("cannot read " + from.string());
    std::ofstream(to, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Makes the files in FOLDER; returns their paths in the order the project lists them.
std::vector<fs::path> MakeFiles(const fs::path& folder, const fs::path& program) {
    fs::create_directories(folder);
    const std::vector<std::string> words = Vocabulary();
    std::vector<fs::path> files;
    uint32_t seed = 1;
    auto text = [&](const std::string& name, uint64_t size) {
        files.push_back(folder / name);
        WriteText(files.back(), size, seed++, words);
    };
    CNumbers sizes(99);
    for (int i = 0; i < 200; ++i)
        text("note" + std::to_string(i) + ".txt", 4096 + sizes.Below(124 * 1024));
    text("manual.txt", 16 * kMiB);
    for (int i = 0; i < 16; ++i)
        text("chapter" + std::to_string(i) + ".txt", 512 * 1024 + sizes.Below(512 * 1024));
    const uint64_t programSize = fs::file_size(program);
    for (uint64_t third = 0; third < 3; ++third) {
        files.push_back(folder / ("program" + std::to_string(third) + ".bin"));
        WritePiece(program, programSize * third / 3, kProgramPiece, files.back());
    }
    text("reference.txt", 16 * kMiB);
    text("glossary.txt", 8 * kMiB);
    return files;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

// The sample project with FILES as its archive list, building into OUTPUT.
void WriteProject(const fs::path& project, const std::vector<fs::path>& files, const fs::path& output) {
    std::string sample = ReadText(VRK_BENCH_SAMPLE);
    const size_t listStart = sample.find("<ArchiveFiles>"), listEnd = sample.find("</ArchiveFiles>");
    const size_t entryStart = sample.find("<FileData>"), entryEnd = sample.find("</FileData>");
    if (listStart == std::string::npos || listEnd == std::string::npos || entryStart == std::string::npos ||
        entryEnd == std::string::npos)
        Fail(std::string("the sample project has no file list: ") + VRK_BENCH_SAMPLE);
    const std::string entry = sample.substr(entryStart, entryEnd + 11 - entryStart) + "\n";
    std::string list = "<ArchiveFiles>\n";
    for (const fs::path& file : files) {
        std::string item = entry;
        ReplaceAll(item, "#PROJECTFILEDIR#/files/readme.txt", Escaped(file.string()));
        ReplaceAll(item, "<Source>#PROJECTFILEDIR#/files</Source>",
                   "<Source>" + Escaped(file.parent_path().string()) + "</Source>");
        ReplaceAll(item, "<FileName>readme.txt</FileName>",
                   "<FileName>" + Escaped(file.filename().string()) + "</FileName>");
        list += item;
    }
    sample.replace(listStart, listEnd - listStart, list);
    ReplaceAll(sample, "#PROJECTFILEDIR#/../out/sample/Default", Escaped(output.string()));
    ReplaceAll(sample, "#VRKDIR#/Languages/", Escaped((fs::path(VRK_BENCH_DATA_DIR) / "Languages").string()) + "/");
    std::ofstream(project, std::ios::binary) << sample;
}

struct Build {
    double seconds = 0;
    double processorSeconds = 0;
    std::string threadsLine; // what the build said of its threads, when it had fewer than asked
};

// Builds the project in a child process, its address space limited to LIMIT bytes (0: none).
Build RunBuild(const fs::path& program, const fs::path& project, const fs::path& home, uint64_t limit) {
    const std::string log = (home / "build.txt").string();
    std::vector<std::string> words = {program.string(), project.string(), "/BUILD", "/CONFIG:Default", "/STDOUT"};
    std::vector<std::string> env = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                                    "TMPDIR=" + (home / "tmp").string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> argv, envp;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        Fail("cannot start a process");
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0)
            _exit(126);
        const rlimit bound{rlim_t(limit), rlim_t(limit)};
        if (limit && setrlimit(RLIMIT_AS, &bound) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Build build;
    build.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const std::string text = ReadText(log);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("the build " + std::string(limit ? "under the limit" : "without a limit") + " failed (status " +
             std::to_string(status) + "); its output:\n" + text.substr(text.size() > 3000 ? text.size() - 3000 : 0));
    const auto toSeconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    build.processorSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    const size_t at = text.find("> The files compress on ");
    if (at != std::string::npos)
        build.threadsLine = text.substr(at, text.find('\n', at) - at);
    return build;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRatios(const char* label, const char* what, const std::vector<double>& ours,
                 const std::vector<double>& theirs, double goal) {
    std::vector<double> ratios;
    std::printf("%s ratio per run (%s):", label, what);
    for (size_t i = 0; i < ours.size(); ++i) {
        ratios.push_back(ours[i] / theirs[i]);
        std::printf(" %.2f", ratios.back());
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("; median %.2f, range %.2f-%.2f over %zu runs", Median(ratios), *low, *high, ratios.size());
    if (goal > 0)
        std::printf(" (goal: the median at most %.1f: %s)", goal, Median(ratios) <= goal ? "met" : "not met");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    uint64_t limitMiB = 1024;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else if (arg.rfind("--limit-mib=", 0) == 0)
            limitMiB = uint64_t(std::max(1, std::atoi(arg.c_str() + 12)));
        else if (arg.rfind("--benchmark_", 0) != 0)
            Fail("unknown argument " + arg + " (usage: LimitedBuildBench [--rounds=N] [--limit-mib=N])");
    }
    const fs::path program = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin/vrkdesign";
    if (!fs::exists(program))
        Fail("there is no program at " + program.string());

    char folder[] = "/tmp/vrk-limited-build-XXXXXX";
    if (!mkdtemp(folder))
        Fail("no temporary folder");
    const fs::path home = folder;
    fs::create_directories(home / "tmp");
    const std::vector<fs::path> files = MakeFiles(home / "files", program);
    uint64_t bytes = 0;
    for (const fs::path& file : files)
        bytes += fs::file_size(file);
    const fs::path project = home / "limited.vrk";
    WriteProject(project, files, home / "out");
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::printf("%zu files, %.1f MB; address-space limit %llu MiB; %d processors allowed\n", files.size(),
                double(bytes) / 1e6, static_cast<unsigned long long>(limitMiB), CPU_COUNT(&allowed));

    // One unmeasured build brings the files and the program into the page cache.
    RunBuild(program, project, home, 0);
    std::vector<double> unlimited, limited, unlimitedCpu, limitedCpu;
    std::string threadsLine;
    for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool underLimit = (side + round) % 2 == 1;
            const Build build = RunBuild(program, project, home, underLimit ? limitMiB * kMiB : 0);
            (underLimit ? limited : unlimited).push_back(build.seconds);
            (underLimit ? limitedCpu : unlimitedCpu).push_back(build.processorSeconds);
            if (underLimit && !build.threadsLine.empty())
                threadsLine = build.threadsLine;
        }
    }
    fs::remove_all(home);

    std::printf("without a limit: %.2f s (%.2f-%.2f), processor time %.2f s\n", Median(unlimited),
                *std::min_element(unlimited.begin(), unlimited.end()),
                *std::max_element(unlimited.begin(), unlimited.end()), Median(unlimitedCpu));
    std::printf("under %llu MiB: %.2f s (%.2f-%.2f), processor time %.2f s\n",
                static_cast<unsigned long long>(limitMiB), Median(limited),
                *std::min_element(limited.begin(), limited.end()), *std::max_element(limited.begin(), limited.end()),
                Median(limitedCpu));
    if (!threadsLine.empty())
        std::printf("under the limit the build said: %s\n", threadsLine.c_str());
    PrintRatios("Limited build", "wall time, under the address-space limit / without one", limited, unlimited, 1.1);
    PrintRatios("Limited build processor time", "user and system time, under the limit / without one", limitedCpu,
                unlimitedCpu, 0);
    return 0;
}
