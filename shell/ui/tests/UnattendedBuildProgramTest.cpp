// The unattended build as a user runs it: the program started with /BUILD and no display,
// building the sample project, and the setup it makes read back whole.
#include "cmake/TestPaths.h"
#include "platform/FileFind.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/SetupReadBack.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A copy of the sample project in a fresh folder: "project/sample.vrk" with its files; the
// project puts its setups into "out/sample/<configuration>" beside the project folder.
class UnattendedBuildProgram : public testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_folder / "project", fs::copy_options::recursive);
    }

    std::string Project() const { return m_folder / "project/sample.vrk"; }
    std::string Setup(const std::string& config) const {
        return m_folder / ("out/sample/" + config + "/sample_setup.exe");
    }
    // A copy of the sample project with one text replaced.
    std::string EditedProject(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = ReadFileText(Project());
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        const std::string path = m_folder / ("project/" + name);
        WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }

    CTempFolder m_folder;
};

} // namespace

TEST_F(UnattendedBuildProgram, BuildsWithoutADisplayAndTheSetupReadsBack) {
    const std::string log = m_folder / "out.log";
    const ProgramRun first = RunProgram(m_folder, "'" + Project() + "' /BUILD /STDOUT '/LOG:" + log + "'");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("Build completed successfully - 0 errors, "), std::string::npos) << first.out;
    // The shipped themes have no banner pictures, so the sample's banner screens only warn.
    for (size_t at = first.out.find("Warning "); at != std::string::npos; at = first.out.find("Warning ", at + 1))
        EXPECT_EQ(first.out.compare(at, 13, "Warning 7000:"), 0) << first.out.substr(at, 80);
    EXPECT_EQ(ReadFileText(log), first.out) << "standard output and the log get the same lines";

    const std::string files = m_folder / "project/files/";
    EXPECT_EQ(ReadSetupBack(Setup("Default")),
              (std::vector<std::string>{ReadFileText(files + "readme.txt"), ReadFileText(files + "license.txt")}))
        << "the Default configuration leaves the Release-only file out";

    // Started from the project's folder with a relative name, a second build appends to the log.
    const ProgramRun second =
        RunProgram(m_folder, "sample.vrk /build /CONFIG:Release /stdout '/LOG:" + log + "'", m_folder / "project");
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(ReadFileText(log), first.out + second.out);
    EXPECT_EQ(ReadSetupBack(Setup("Release")),
              (std::vector<std::string>{ReadFileText(files + "readme.txt"), ReadFileText(files + "license.txt"),
                                        ReadFileText(files + "config/settings.ini")}));
}

// A project of 4,200 files: the build's copy of the project stores its list on several
// processors, and the setup still reads back whole, each file with its CRC, in the project's order.
TEST_F(UnattendedBuildProgram, AProjectOfThousandsOfFilesReadsBackInItsOrder) {
    const fs::path many = m_folder / "many";
    fs::create_directories(many);
    std::vector<std::string> expected;
    std::string entries;
    for (int i = 0; i < 4200; ++i) {
        const std::string text = "file " + std::to_string(i) + std::string(size_t(i % 50), '.') + "\n";
        const std::string name = "f" + std::to_string(i) + ".txt";
        WriteFileBytes(many / name, std::vector<uint8_t>(text.begin(), text.end()));
        expected.push_back(text);
        entries += "<FileData>\n<FullName>" + (many / name).string() + "</FullName>\n<FileName>" + name +
                   "</FileName>\n<Dest>%AppFolder%\\many</Dest>\n<Compress>1</Compress>\n<BuildConfigs>\n"
                   "<Cfg>All</Cfg>\n</BuildConfigs>\n</FileData>\n";
    }
    // A 64 KB dictionary: reading back thousands of files with 16 MB ones is slow under the
    // sanitizers, and the size changes nothing in the list.
    std::string text = ReadFileText(Project());
    text.replace(text.find("<FileData>"), 0, entries);
    for (size_t at = text.find("DictionarySize=\"24\""); at != std::string::npos; at = text.find("DictionarySize=\"24\""))
        text.replace(at, 20, "DictionarySize=\"16\"");
    const std::string project = m_folder / "project/many.vrk";
    WriteFileBytes(project, std::vector<uint8_t>(text.begin(), text.end()));
    const ProgramRun run = RunProgram(m_folder, "'" + project + "' /BUILD /STDOUT");
    ASSERT_EQ(run.status, 0) << run.out.substr(0, 2000) << run.err;
    // The sample's own files may be ordered before or after these by their install order.
    std::vector<std::string> read;
    for (const std::string& contents : ReadSetupBack(Setup("Default")))
        if (contents.rfind("file ", 0) == 0)
            read.push_back(contents);
    EXPECT_EQ(read.size(), expected.size());
    EXPECT_TRUE(read == expected);
}

// Each case: the project, the switches after it, the exit status and the one line printed.
TEST_F(UnattendedBuildProgram, FailuresGiveTheirExitStatus) {
    const std::string garbage = m_folder / "project/garbage.vrk";
    WriteFileBytes(garbage, {'n', 'o', 't', ' ', 'x', 'm', 'l'});
    const std::string empty = m_folder / "project/empty.vrk";
    WriteFileBytes(empty, {});
    const std::string old = m_folder / "project/old.vk7";
    WriteFileBytes(old, {'o', 'l', 'd'});
    const std::string noOutput = EditedProject("no-output.vrk", "<OutputFolder>#PROJECTFILEDIR#/../out/sample/Default",
                                               "<OutputFolder>");
    struct Case {
        std::string project;
        std::string switches;
        int status;
        std::string line;
    };
    const Case cases[] = {
        {Project(), "/CONFIG:nosuch", 253,
         "Error (-3): Unattended build failed.  Could not find build configuration: nosuch\r\n"},
        {garbage, "", 252, "Error (-4): Unattended build failed.  Could not open project file: " + garbage + "\r\n"},
        {empty, "", 252, "Error (-4): Unattended build failed.  Could not open project file: " + empty + "\r\n"},
        {old, "", 251,
         "Error (-5): Projects from previous versions of Varkona must be converted before use in the current "
         "version: " + old + "\r\n"},
        {noOutput, "", 1, "Error 1024: Output folder cannot be empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project + " " + c.switches);
        const ProgramRun printed = RunProgram(m_folder, "'" + c.project + "' /BUILD /STDOUT " + c.switches);
        EXPECT_EQ(printed.status, c.status) << printed.out << printed.err;
        if (c.status == 1)
            EXPECT_NE(printed.out.find(c.line), std::string::npos) << printed.out;
        else
            EXPECT_EQ(printed.out.substr(0, c.line.size()), c.line);

        // Without /STDOUT a failure before the build still says why, on standard error.
        const ProgramRun quiet = RunProgram(m_folder, "'" + c.project + "' /BUILD " + c.switches);
        EXPECT_EQ(quiet.status, c.status);
        EXPECT_EQ(quiet.out, "") << "nothing is printed without /STDOUT";
        if (c.status != 1) {
            EXPECT_EQ(quiet.err.substr(0, c.line.size()), c.line);
        }
    }
    // The reason follows the line: the parser's own message, or the size.
    const ProgramRun garbled = RunProgram(m_folder, "'" + garbage + "' /BUILD");
    EXPECT_NE(garbled.err.find("\r\n> Invalid XML file. " + garbage + ": 7 bytes, No root element\r\n"),
              std::string::npos)
        << garbled.err;
    EXPECT_NE(RunProgram(m_folder, "'" + empty + "' /BUILD").err.find("\r\n> The project file is empty (0 bytes).\r\n"),
              std::string::npos);
    EXPECT_FALSE(FileExists(Setup("Default"))) << "no failed build leaves a setup";
}

// Names that would leave the install folder, or that cannot exist on the target, and a named
// pipe listed as a file: each build fails naming what it refused, and nothing is written
// under the setup's name.
TEST_F(UnattendedBuildProgram, AProjectOfHostileNamesBuildsNothing) {
    const std::string pipe = m_folder / "project/files/pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    using Edits = std::vector<std::pair<std::string, std::string>>;
    const Edits names = {
        {"<FileName>readme.txt</FileName>", "<FileName>..\\..\\evil.dll</FileName>"},
        {"<FileName>license.txt</FileName>", "<FileName>\\\\server\\share\\x.dll</FileName>"},
        {"<Dest>%AppFolder%</Dest>", "<Dest>C:\\Windows\\con\x01" "fig</Dest>"},
    };
    struct Case {
        const char* why;
        Edits edits;
        std::vector<std::string> errors;
    };
    const std::string files = m_folder / "project/files/";
    Edits all = names;
    all.push_back({"<Filename>sample_setup.exe</Filename>", "<Filename>a\nb\x01.exe</Filename>"});
    const Case cases[] = {
        {"hostile names",
         names,
         {"Error 2059: Unsafe file name of " + files + "readme.txt: \"..\\..\\evil.dll\" steps out of its folder "
          "with \"..\".",
          "Error 2059: Unsafe file name of " + files + "license.txt: \"\\\\server\\share\\x.dll\" is a network path.",
          "Error 2059: Unsafe destination of " + files + "readme.txt: \"C:\\Windows\\con\\x01fig\" "
          "holds a control character."}},
        {"a hostile setup name as well",
         all,
         {"Error 1025: The setup filename 'a\\x0Ab\\x01.exe' holds a control character."}},
        {"a named pipe listed as a file",
         {{"#PROJECTFILEDIR#/files/readme.txt", "#PROJECTFILEDIR#/files/pipe.txt"}},
         {"Error 2051: Not a regular file: " + pipe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string text = ReadFileText(Project());
        for (const auto& [from, to] : c.edits) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        const std::string project = m_folder / "project/hostile.vrk";
        WriteFileBytes(project, std::vector<uint8_t>(text.begin(), text.end()));
        const ProgramRun run = RunProgram(m_folder, "'" + project + "' /BUILD /STDOUT");
        EXPECT_NE(run.status, 0) << run.out;
        for (const std::string& error : c.errors)
            EXPECT_NE(run.out.find(error + "\r\n"), std::string::npos) << error << "\n" << run.out;
        const std::string output = m_folder / "out/sample/Default";
        EXPECT_TRUE(!fs::exists(output) || fs::is_empty(output)) << "nothing is written under the setup's name";
    }
}
