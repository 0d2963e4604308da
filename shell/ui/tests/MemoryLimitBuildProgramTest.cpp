// The unattended build under an address-space limit, as a user runs it with `ulimit -v`: the
// program that the set-up builds into the source tree's out/bin (a sanitizer build cannot run
// under such a limit) builds the sample project with a file of 500 KB. Whatever the limit,
// the run ends with its setup or with a numbered error that says what the build was doing,
// never with a signal; it leaves no temporary folder, and a failed run leaves the setup that
// was there before whole. With room enough for its steps it builds.
#include "cmake/TestPaths.h"
#include "platform/FileFind.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/SetupReadBack.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadFileText(entry.path().string());
    return files;
}

// Bytes that do not compress, the same in every run.
std::vector<uint8_t> NoiseBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = 2463534242u;
    for (uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = uint8_t(state);
    }
    return bytes;
}

struct LimitedRun {
    int signal = 0; // the signal that ended the program, 0 when it exited
    ProgramRun run;
};

// Runs the program with the address space limited to KILOBYTES: the shell that becomes the
// program sets the limit, so it holds in the program alone, and a signal that ends the program
// reaches the test as that signal.
LimitedRun RunLimited(const fs::path& program, const CTempFolder& folder, const std::string& arguments,
                      long kilobytes, const std::string& environment) {
    const std::string out = folder / "stdout.txt", err = folder / "stderr.txt";
    const std::string command = "ulimit -v " + std::to_string(kilobytes) + " && exec " +
                                ProgramCommand(program, folder, arguments, std::string(), environment) + " >'" + out +
                                "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    LimitedRun limited;
    if (raw != -1 && WIFSIGNALED(raw))
        limited.signal = WTERMSIG(raw);
    else if (raw != -1 && WIFEXITED(raw))
        limited.run.status = WEXITSTATUS(raw);
    limited.run.out = ReadFileText(out);
    limited.run.err = ReadFileText(err);
    return limited;
}

// The number of the first "Error N: " line of the text, -1 when there is none.
int FirstErrorNumber(const std::string& text, std::string& line) {
    for (size_t at = text.find("Error "); at != std::string::npos; at = text.find("Error ", at + 1)) {
        if (at > 0 && text[at - 1] != '\n')
            continue;
        const size_t colon = text.find(": ", at);
        const std::string number = text.substr(at + 6, colon == std::string::npos ? 0 : colon - at - 6);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        line = text.substr(at, text.find('\n', at) - at);
        return std::stoi(number);
    }
    return -1;
}

} // namespace

TEST(UnattendedBuildUnderMemoryLimits, EndsWithItsSetupOrANumberedErrorNeverASignal) {
    const fs::path program = fs::path(VRK_SOURCE_DIR) / "out/bin/vrkdesign";
    if (!fs::exists(program))
        GTEST_SKIP() << "There is no program build at " << program << ": `bash setup.sh` builds it.";

    const CTempFolder folder;
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", folder / "project", fs::copy_options::recursive);
    const std::string large = folder / "project/files/large.bin";
    WriteFileBytes(large, NoiseBytes(500 * 1024));
    std::string text = ReadFileText(folder / "project/sample.vrk");
    text.replace(text.find("<FileData>"), 0,
                 "<FileData>\n<FullName>" + large +
                     "</FullName>\n<FileName>large.bin</FileName>\n<Dest>%AppFolder%</Dest>\n<Compress>1</Compress>\n"
                     "<BuildConfigs>\n<Cfg>All</Cfg>\n</BuildConfigs>\n</FileData>\n");
    const std::string project = folder / "project/large.vrk";
    WriteFileBytes(project, std::vector<uint8_t>(text.begin(), text.end()));
    const std::string temp = folder / "tmp";
    fs::create_directories(temp);
    const std::string environment = "TMPDIR='" + temp + "'";
    const std::string log = folder / "build.log";

    // Default compresses with LZMA, Release with LZMA2. Each first builds without a limit, so
    // that every limited run has an old setup to keep.
    for (const std::string config : {"Default", "Release"}) {
        const fs::path output = folder / ("out/sample/" + config);
        const std::string arguments = "'" + project + "' /BUILD /STDOUT /CONFIG:" + config + " '/LOG:" + log + "'";
        const ProgramRun first = RunProgramFile(program, folder, arguments, std::string(), environment);
        ASSERT_EQ(first.status, 0) << first.out << first.err;
        std::map<std::string, std::string> setup = FolderFiles(output);

        for (long megabytes = 100; megabytes <= 400; megabytes += 10) {
            SCOPED_TRACE(config + " under " + std::to_string(megabytes) + " MB");
            fs::remove(log);
            const LimitedRun limited = RunLimited(program, folder, arguments, megabytes * 1024, environment);
            const ProgramRun& run = limited.run;
            EXPECT_EQ(limited.signal, 0) << "ended by signal " << limited.signal << ": " << run.err;
            EXPECT_TRUE(FindFiles(temp + "/_qn_vk_build_*").empty()) << "the build's temporary folder is left";
            // From 200 MB on there is room for every step: what a build short of memory can do
            // without (the compressed data held in memory, more threads) it does without.
            if (megabytes >= 200) {
                EXPECT_EQ(run.status, 0) << run.err;
            }
            if (run.status == 0) {
                EXPECT_NE(run.out.find("\nBuild completed successfully - 0 errors, "), std::string::npos) << run.out;
                setup = FolderFiles(output);
                const std::vector<std::string> files = ReadSetupBack(output / "sample_setup.exe");
                EXPECT_NE(std::find(files.begin(), files.end(), ReadFileText(large)), files.end());
                continue;
            }
            // A failure says which step it was in and why, with the number its status carries,
            // on standard error and in the log, and leaves the old setup whole.
            std::string line;
            const int number = FirstErrorNumber(run.err, line);
            EXPECT_GT(number, 0) << run.err;
            EXPECT_EQ(run.status, number % 256 == 0 ? 1 : number % 256) << line;
            if (number == 1032) {
                EXPECT_NE(line.find(" while "), std::string::npos) << "the error names the step: " << line;
            }
            EXPECT_NE(ReadFileText(log).find(line + "\n"), std::string::npos) << "the log lacks " << line;
            EXPECT_TRUE(FolderFiles(output) == setup) << "the old setup is not kept whole after " << line;
        }
    }
}

// Under a limit of 1 GB there is room for several of the largest encoders at once (LZMA, 16 MB
// dictionary: about 120 MB each). However many start side by side, none is refused its memory:
// no dictionary is scaled back, and the setup has the same bytes as the one built without a
// limit.
TEST(UnattendedBuildUnderMemoryLimits, LargeFilesUnderOneGigabyteKeepTheirDictionary) {
    const fs::path program = fs::path(VRK_SOURCE_DIR) / "out/bin/vrkdesign";
    if (!fs::exists(program))
        GTEST_SKIP() << "There is no program build at " << program << ": `bash setup.sh` builds it.";

    const CTempFolder folder;
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", folder / "project", fs::copy_options::recursive);
    std::string text = ReadFileText(folder / "project/sample.vrk");
    std::string entries;
    const std::vector<uint8_t> noise = NoiseBytes(9 << 20);
    for (int i = 0; i < 4; ++i) {
        // Files of 9 MB take the whole 16 MB dictionary; each differs from the others.
        const std::string file = folder / ("project/files/large" + std::to_string(i) + ".bin");
        std::vector<uint8_t> bytes = noise;
        bytes[size_t(i)] ^= 0xFF;
        std::rotate(bytes.begin(), bytes.begin() + i * 4099, bytes.end());
        WriteFileBytes(file, bytes);
        entries += "<FileData>\n<FullName>" + file + "</FullName>\n<FileName>large" + std::to_string(i) +
                   ".bin</FileName>\n<Dest>%AppFolder%</Dest>\n<Compress>1</Compress>\n<BuildConfigs>\n<Cfg>All</Cfg>\n"
                   "</BuildConfigs>\n</FileData>\n";
    }
    text.replace(text.find("<FileData>"), 0, entries);
    const std::string project = folder / "project/large.vrk";
    WriteFileBytes(project, std::vector<uint8_t>(text.begin(), text.end()));
    const std::string temp = folder / "tmp";
    fs::create_directories(temp);
    const std::string environment = "TMPDIR='" + temp + "' SOURCE_DATE_EPOCH=1700000000";
    const std::string arguments = "'" + project + "' /BUILD /STDOUT /CONFIG:Default";
    const fs::path setup = folder / "out/sample/Default/sample_setup.exe";

    const ProgramRun unlimited = RunProgramFile(program, folder, arguments, std::string(), environment);
    ASSERT_EQ(unlimited.status, 0) << unlimited.out << unlimited.err;
    const std::string expected = ReadFileText(setup);
    const LimitedRun limited = RunLimited(program, folder, arguments, 1024 * 1024, environment);
    EXPECT_EQ(limited.signal, 0) << limited.run.err;
    ASSERT_EQ(limited.run.status, 0) << limited.run.out << limited.run.err;
    EXPECT_EQ(limited.run.out.find("Warning 7004"), std::string::npos) << limited.run.out;
    EXPECT_TRUE(ReadFileText(setup) == expected) << "the setup built under the limit differs";
}
