// The unattended build as a user runs it: the program started with /BUILD and no display,
// building the sample project, and the setup it makes read back whole.
#include "cmake/TestPaths.h"
#include "platform/FileFind.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/SetupReadBack.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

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
    // A copy of the sample project with the first occurrence of each text replaced.
    std::string EditedProject(const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& edits) const {
        std::string text = ReadFileText(Project());
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        const std::string path = m_folder / ("project/" + name);
        WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }
    std::string EditedProject(const std::string& name, const std::string& from, const std::string& to) const {
        return EditedProject(name, {{from, to}});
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

// The sample with script files of its own: the program's global functions script and a script
// of the project build; a script file that does not compile stops the build with its file and
// line, and no setup is written.
TEST_F(UnattendedBuildProgram, AScriptFileThatDoesNotCompileStopsTheBuildWithItsFileAndLine) {
    const std::string good = m_folder.Write("project/scripts/helpers.lua", "function Helper()\n  return 1\nend\n");
    const std::string broken =
        m_folder.Write("project/scripts/broken.lua", "-- a helper\nfunction Broken( print('x' end\n");
    auto includes = [](const std::vector<std::string>& files) {
        std::string text = "<GlobalScriptIncludes>\n";
        for (const std::string& file : files)
            text += "<GlobalIncludeScriptFile>\n<Filename>" + file +
                    "</Filename>\n<BuildConfigs>\n<Cfg>All</Cfg>\n</BuildConfigs>\n</GlobalIncludeScriptFile>\n";
        return text + "</GlobalScriptIncludes>";
    };
    const std::string sound = EditedProject(
        "scripts.vrk", "<GlobalScriptIncludes/>", includes({"#VRKDIR#\\Includes\\Scripts\\_VRK70_Global_Functions.lua", good}));
    const ProgramRun built = RunProgram(m_folder, "'" + sound + "' /BUILD /STDOUT");
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_NE(built.out.find("> Including script file: " + good + "\n"), std::string::npos) << built.out;
    EXPECT_TRUE(fs::exists(Setup("Default")));
    fs::remove(Setup("Default"));

    const std::string project = EditedProject("broken.vrk", "<GlobalScriptIncludes/>", includes({good, broken}));
    const ProgramRun run = RunProgram(m_folder, "'" + project + "' /BUILD /STDOUT");
    EXPECT_EQ(run.status, 3100 & 0xFF) << run.out << run.err;
    EXPECT_NE(run.out.find("Error 3100: Script Error: [Location=\"Global Script File: " + broken +
                           "\", Line=2] Error Detail: [')' expected near '('] in [function Broken( print('x' end]\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Build completed successfully"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(Setup("Default")));
}

// A project of 4,200 files: the build's copy of the project stores its list on several
// processors, and the setup still reads back whole, each file with its CRC, in the project's order.
// TMPDIR at a folder every user may write to without the sticky bit: another user could swap
// the build's folder there for a link of hers, so the build is refused with the folder's name
// and the reason and nothing is made there. With the sticky bit the build goes ahead.
TEST_F(UnattendedBuildProgram, ATemporaryFolderOthersCouldRearrangeIsRefusedByName) {
    const std::string open = m_folder.MakeFolder("tmp-open"), sticky = m_folder.MakeFolder("tmp-sticky");
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    const ProgramRun refused = RunProgramFile(BuildTree() / "bin/vrkdesign", m_folder,
                                              "'" + Project() + "' /BUILD /STDOUT", std::string(), "TMPDIR='" + open + "'");
    EXPECT_EQ(refused.status, 1030 & 0xFF) << refused.out << refused.err;
    EXPECT_NE(refused.out.find("Error 1030: Could not create the temporary build folder in: " + open +
                               " (other users may write to it and it has no sticky bit)"),
              std::string::npos)
        << refused.out;
    EXPECT_TRUE(fs::is_empty(open));
    EXPECT_FALSE(fs::exists(Setup("Default")));

    const ProgramRun built = RunProgramFile(BuildTree() / "bin/vrkdesign", m_folder,
                                            "'" + Project() + "' /BUILD /STDOUT", std::string(), "TMPDIR='" + sticky + "'");
    EXPECT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_TRUE(fs::exists(Setup("Default")));
}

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

// The sample project copied into folders whose names hold a space, letters of code page 1252
// above 127 and an ampersand (UTF-8 on disk) builds, named in full and relative to its folder,
// and each setup reads back whole.
TEST_F(UnattendedBuildProgram, BuildsFromProjectFoldersOfEveryNameTheTextHolds) {
    const std::string files = m_folder / "project/files/";
    const std::vector<std::string> contents = {ReadFileText(files + "readme.txt"), ReadFileText(files + "license.txt")};
    for (const char* name : {"plain", "a b", "\xC3\xA9", "Donn\xC3\xA9" "es \xC3\xBC \xC3\x9F \xE2\x82\xAC", "a & b"}) {
        SCOPED_TRACE(name);
        const fs::path folder = m_folder / name;
        fs::create_directories(folder);
        fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", folder / "project", fs::copy_options::recursive);
        const std::string setup = folder / "out/sample/Default/sample_setup.exe";
        const ProgramRun full = RunProgram(m_folder, "'" + (folder / "project/sample.vrk").string() + "' /BUILD");
        ASSERT_EQ(full.status, 0) << full.err;
        EXPECT_EQ(ReadSetupBack(setup), contents);
        fs::remove(setup);
        const ProgramRun relative = RunProgram(m_folder, "sample.vrk /BUILD", (folder / "project").string());
        ASSERT_EQ(relative.status, 0) << relative.err;
        EXPECT_EQ(ReadSetupBack(setup), contents);
    }
}

// A folder whose name the program's text cannot hold: the project in it is refused with one
// sentence, the same whether it is named in full or relative to the folder the program runs in,
// before anything is opened. The unattended build says it on standard error with its exit
// status; a start with a display (from the file manager, with no terminal) shows it in a
// message box too, which the run leaves at once once it has shown.
TEST_F(UnattendedBuildProgram, AFolderTheTextCannotHoldIsRefusedInOneSentenceByEveryStart) {
    const fs::path folder = m_folder / "proj_\xD0\x96";
    fs::create_directories(folder);
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", folder / "samples", fs::copy_options::recursive);
    const std::string full = (folder / "samples/sample.vrk").string();
    const std::string sentence =
        "The name of \"" + (m_folder / "proj_<U+0416>/samples/sample.vrk") + "\" holds U+0416, which the project's text cannot hold.\n";
    const std::string display = "QT_QPA_PLATFORM=offscreen VRK_EXIT_AT_FIRST_IDLE=1";
    const std::string program = (BuildTree() / "bin/vrkdesign").string();
    struct Start {
        const char* how;
        std::string arguments;
        std::string environment;
        int status;
        std::string err;
        bool box;
    };
    const Start starts[] = {
        {"unattended, in full", "'" + full + "' /BUILD", "", 252, "Error (-4): Unattended build failed.  " + sentence, false},
        {"unattended, relative", "sample.vrk /BUILD", "", 252, "Error (-4): Unattended build failed.  " + sentence, false},
        {"unattended with a display, relative", "sample.vrk /build", display, 252,
         "Error (-4): Unattended build failed.  " + sentence, false},
        {"the window, in full", "'" + full + "'", display, 2, "vrkdesign: " + sentence, true},
        {"the window, relative", "sample.vrk", display, 2, "vrkdesign: " + sentence, true},
        {"no display, relative", "sample.vrk", "", 2, "vrkdesign: " + sentence, false},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.how);
        const ProgramRun run = RunProgramFile(program, m_folder, start.arguments, (folder / "samples").string(), start.environment);
        EXPECT_EQ(run.status, start.status);
        // The windowing library may add its own notes after the one line.
        EXPECT_EQ(start.box ? run.err.substr(0, start.err.size()) : run.err, start.err) << run.err;
        EXPECT_EQ(run.out, start.box ? "first idle after show\n" : "") << "a message box was shown and painted";
    }
    // With /STDOUT and /LOG: the refusal reaches standard output and the log too, whether the
    // project is named in full or relative.
    const std::pair<std::string, std::string> named[] = {{"in-full", "'" + full + "'"}, {"relative", "sample.vrk"}};
    for (const auto& [how, project] : named) {
        SCOPED_TRACE(how);
        const std::string log = m_folder / (how + ".log");
        const ProgramRun run = RunProgramFile(program, m_folder, project + " /BUILD /STDOUT '/LOG:" + log + "'",
                                              (folder / "samples").string(), "");
        const std::string line = "Error (-4): Unattended build failed.  " + sentence;
        EXPECT_EQ(run.status, 252);
        EXPECT_EQ(run.err, line);
        EXPECT_EQ(run.out, line);
        EXPECT_EQ(ReadFileText(log), line);
    }
    EXPECT_FALSE(fs::exists(folder / "out")) << "nothing was built";
    // Nothing was opened, so the recent list holds nothing, least of all the bare name.
    for (const auto& entry : fs::recursive_directory_iterator(m_folder.Path())) {
        if (entry.path().filename() == "AppData.ini") {
            EXPECT_EQ(ReadFileText(entry.path()).find("sample.vrk"), std::string::npos);
        }
    }
}

// An iso-8859-1 project whose file names hold character references, as an ordinary XML writer
// writes the characters its encoding lacks: a reference is its character, so the files of "é"
// and "€" (decimal or hexadecimal) build and read back; Cyrillic and CJK, which the program's
// text cannot hold, refuse the project by name.
TEST_F(UnattendedBuildProgram, CharacterReferencesAreTheirCharacters) {
    const std::string files = m_folder / "project/files/";
    struct Case {
        const char* reference;
        const char* onDisk;
        std::string refusal; // empty: it builds
    };
    const Case cases[] = {
        {"&#233;", "\xC3\xA9", ""},
        {"&#8364;", "\xE2\x82\xAC", ""},
        {"&#x20AC;", "\xE2\x82\xAC", ""},
        {"&#1046;", "\xD0\x96", "U+0416"},
        {"&#20013;", "\xE4\xB8\xAD", "U+4E2D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const std::string contents = std::string("contents of ") + c.onDisk;
        WriteFileBytes(files + "x" + c.onDisk + ".txt", std::vector<uint8_t>(contents.begin(), contents.end()));
        const std::string project =
            EditedProject("references.vrk", "files/readme.txt</FullName>\r\n<FileName>readme.txt",
                          std::string("files/x") + c.reference + ".txt</FullName>\r\n<FileName>x" + c.reference + ".txt");
        const ProgramRun run = RunProgram(m_folder, "'" + project + "' /BUILD");
        if (c.refusal.empty()) {
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(ReadSetupBack(Setup("Default")),
                      (std::vector<std::string>{contents, ReadFileText(files + "license.txt")}));
            continue;
        }
        EXPECT_EQ(run.status, 252);
        const std::string refusal = ": XML file holds character " + c.refusal + " (as \"" + c.reference + "\") at byte offset ";
        EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(", which the 8-bit text cannot hold: \"#PROJECTFILEDIR#/files/x<" + c.refusal + ">.txt\"\n"),
                  std::string::npos)
            << run.err;
    }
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
         "Error (-3): Unattended build failed.  Could not find build configuration: nosuch\n"},
        {garbage, "", 252, "Error (-4): Unattended build failed.  Could not open project file: " + garbage + "\n"},
        {empty, "", 252, "Error (-4): Unattended build failed.  Could not open project file: " + empty + "\n"},
        {old, "", 251,
         "Error (-5): Projects from previous versions of Varkona must be converted before use in the current "
         "version: " + old + "\n"},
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
    EXPECT_NE(garbled.err.find("\n> Invalid XML file. " + garbage + ": 7 bytes, No root element\n"),
              std::string::npos)
        << garbled.err;
    EXPECT_NE(RunProgram(m_folder, "'" + empty + "' /BUILD").err.find("\n> The project file is empty (0 bytes).\n"),
              std::string::npos);
    EXPECT_FALSE(FileExists(Setup("Default"))) << "no failed build leaves a setup";
}

// A failed build says why on standard error whether or not its log goes anywhere, in UTF-8
// like every line it prints; standard output and the log end their lines as this system does.
TEST_F(UnattendedBuildProgram, AFailedBuildSaysWhyOnStandardError) {
    const std::string files = m_folder / "project/files/";
    struct Case {
        const char* why;
        std::string project;
        int status;
        std::string error;
    };
    // The project is written in iso-8859-1: its "\xE9" is the character U+00E9.
    const Case cases[] = {
        {"a missing file", EditedProject("missing.vrk", "files/readme.txt", "files/caf\xE9.txt"), 3,
         "Error 2051: File missing: " + files + "caf\xC3\xA9.txt\n"},
        {"a script that does not compile", EditedProject("script.vrk", "<Script>Screen.Back();", "<Script>Screen.Back(;"),
         28, "Error 3100: Script Error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramRun run = RunProgram(m_folder, "'" + c.project + "' /BUILD");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find(c.error), 0u) << run.err;
    }
    const std::string log = m_folder / "failed.log";
    const ProgramRun logged = RunProgram(m_folder, "'" + cases[0].project + "' /BUILD /STDOUT '/LOG:" + log + "'");
    EXPECT_EQ(logged.err, cases[0].error) << "standard error gets the errors and warnings, not the whole log";
    EXPECT_NE(logged.out.find("\n" + cases[0].error), std::string::npos) << logged.out;
    EXPECT_EQ(ReadFileText(log), logged.out);
    EXPECT_EQ(logged.out.find('\r'), std::string::npos) << "lines end in \"\\n\"";

    const ProgramRun built = RunProgram(m_folder, "'" + Project() + "' /BUILD /STDOUT");
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_NE(built.out.find("\nBuild completed successfully - 0 errors, "), std::string::npos);
    EXPECT_EQ(built.out.find('\r'), std::string::npos) << built.out;
    // The sample's banner screens warn: each warning line is on standard error too, and only they.
    std::string warnings;
    for (size_t at = built.out.find("\nWarning "); at != std::string::npos; at = built.out.find("\nWarning ", at + 1))
        warnings += built.out.substr(at + 1, built.out.find('\n', at + 1) - at);
    EXPECT_NE(warnings, "");
    EXPECT_EQ(built.err, warnings);
}

// Segments whose setup was deleted by hand stop an unattended build, which has nobody to ask:
// its error names every one of them, says what they look like and what to do, and keeps them
// byte for byte; once the user has deleted them the next build succeeds.
TEST_F(UnattendedBuildProgram, SegmentsLeftWithoutTheirSetupAreNamedWithWhatToDo) {
    // A readme of letters that do not compress to one segment of 30 KB.
    std::mt19937 random(7);
    std::string readme(150000, ' ');
    for (char& letter : readme)
        letter = char('a' + random() % 26);
    m_folder.Write("project/files/readme.txt", readme);
    const std::string project =
        EditedProject("segmented.vrk", {{"<SegmentSizeMode>0", "<SegmentSizeMode>5"},
                                        {"<CustomSegSize>100", "<CustomSegSize>30"},
                                        {"<CustomSegSizeMode>2", "<CustomSegSizeMode>1"}});
    const ProgramRun first = RunProgram(m_folder, "'" + project + "' /BUILD");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string out = m_folder / "project/../out/sample/Default";
    std::vector<std::string> segments;
    std::vector<std::string> bytes;
    for (int n = 2; FileExists(out + "/sample_setup." + std::to_string(n)); ++n) {
        segments.push_back(out + "/sample_setup." + std::to_string(n));
        bytes.push_back(ReadFileText(segments.back()));
    }
    ASSERT_GE(segments.size(), 2u);
    ASSERT_TRUE(fs::remove(Setup("Default")));

    const ProgramRun stopped = RunProgram(m_folder, "'" + project + "' /BUILD");
    EXPECT_EQ(stopped.status, 3020 & 0xFF);
    std::string names;
    for (const std::string& segment : segments)
        names += (names.empty() ? "" : ", ") + segment;
    EXPECT_NE(stopped.err.find("Error 3020: Error adding file to archive: " + names + " (there is no setup at " + out +
                               "/sample_setup.exe, so these files look like the segments of an earlier setup of "
                               "that name; they are kept: delete them, or move them out of " +
                               out + ", and build again)\n"),
              std::string::npos)
        << stopped.err;
    EXPECT_FALSE(FileExists(Setup("Default")));
    for (size_t i = 0; i < segments.size(); ++i)
        EXPECT_EQ(ReadFileText(segments[i]), bytes[i]) << segments[i];

    for (const std::string& segment : segments)
        ASSERT_TRUE(fs::remove(segment));
    const ProgramRun rebuilt = RunProgram(m_folder, "'" + project + "' /BUILD");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_EQ(ReadSetupBack(Setup("Default")), (std::vector<std::string>{readme, ReadFileText(m_folder / "project/files/license.txt")}));
}

// A signing password that is wrong: the run ends with 4304, and standard error holds the
// signing tool's own reason with the error, without /STDOUT or /LOG:.
TEST_F(UnattendedBuildProgram, AWrongSigningPasswordSaysTheToolsReasonOnStandardError) {
    const std::string key = m_folder / "key.pem", cert = m_folder / "cert.pem", p12 = m_folder / "cert.p12";
    m_folder.Write("pass.txt", "the password");
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=vrkdesign-test -keyout '" + key +
                           "' -out '" + cert + "' 2>/dev/null && openssl pkcs12 -export -in '" + cert + "' -inkey '" +
                           key + "' -out '" + p12 + "' -passout 'file:" + (m_folder / "pass.txt") + "'")
                              .c_str()),
              0);
    const std::string project = EditedProject(
        "signed.vrk", {{"<CodeSignSetups>0", "<CodeSignSetups>1"},
                       {"<CodeSignLocation/>", "<CodeSignLocation>/usr/bin/osslsigncode</CodeSignLocation>"},
                       {"<CodeSignCertificateFileSHA256/>",
                        "<CodeSignCertificateFileSHA256>" + p12 + "</CodeSignCertificateFileSHA256>"},
                       {"<CodeSignCertificatePasswordSourceSHA256/>",
                        "<CodeSignCertificatePasswordSourceSHA256>env:VRK_WRONG_PASSWORD</CodeSignCertificatePasswordSourceSHA256>"}});
    const ProgramRun run = RunProgramFile(BuildTree() / "bin/vrkdesign", m_folder, "'" + project + "' /BUILD",
                                          std::string(), "VRK_WRONG_PASSWORD='not the password'");
    EXPECT_EQ(run.status, 4304 & 0xFF) << run.err;
    const size_t error = run.err.find("Error 4304: Execute program error executing code signing tool - 0 (255)\n> ");
    ASSERT_NE(error, std::string::npos) << run.err;
    EXPECT_NE(run.err.find("> Failed to parse PKCS#12 file: " + p12 + " (Wrong password?)\n", error), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("mac verify failure", error), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(Setup("Default")));
}

// Two builds of one setup at once, from environments that differ as a desktop session and a
// scheduled job do: the first holds the setup while its signing tool waits at a gate that the
// test opens; the second, with another TMPDIR and XDG_RUNTIME_DIR, is refused with 3012 and
// leaves the first one's output alone, which then reads back whole.
TEST_F(UnattendedBuildProgram, TwoBuildsOfOneSetupFromDifferentEnvironments) {
    const std::string gate = m_folder / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    // A stand-in signing tool: copies the file it is given, and waits at the gate first when
    // that file is a staged setup and no build has waited there yet (a second build that is
    // wrongly let through must end, not wait too).
    const std::string signer = m_folder / "signer.sh";
    const std::string waited = m_folder / "waited";
    const std::string script = "#!/bin/sh\n"
                               "while [ $# -gt 0 ]; do\n"
                               "  case \"$1\" in -in) in=$2; shift;; -out) out=$2; shift;; esac; shift\n"
                               "done\n"
                               "case \"$in\" in *.vrkpart) mkdir '" + waited + "' 2>/dev/null && cat '" + gate +
                               "' >/dev/null;; esac\n"
                               "exec cp \"$in\" \"$out\"\n";
    WriteFileBytes(signer, std::vector<uint8_t>(script.begin(), script.end()));
    ASSERT_EQ(chmod(signer.c_str(), 0755), 0);
    const std::string project = EditedProject("signed.vrk", {{"<CodeSignSetups>0", "<CodeSignSetups>1"},
                                                             {"<CodeSignLocation/>", "<CodeSignLocation>" + signer +
                                                                                         "</CodeSignLocation>"},
                                                             {"<CodeSignArgumentsSHA256/>",
                                                              "<CodeSignArgumentsSHA256>-gated</CodeSignArgumentsSHA256>"},
                                                             {"<CodeSignWithSHA1>1", "<CodeSignWithSHA1>0"}});
    const std::string desktop = m_folder.MakeFolder("run-desktop"), desktopTemp = m_folder.MakeFolder("tmp-desktop");
    const std::string firstCommand =
        ProgramCommand(BuildTree() / "bin/vrkdesign", m_folder, "'" + project + "' /BUILD /STDOUT", std::string(),
                       "XDG_RUNTIME_DIR='" + desktop + "' TMPDIR='" + desktopTemp + "'") +
        " 2>&1";
    std::FILE* first = popen(firstCommand.c_str(), "r");
    ASSERT_NE(first, nullptr);
    std::string firstOut;
    char buffer[4096];
    // The first build is at the gate once it has named the staged setup to its signing tool.
    const auto atGate = [&] {
        const size_t at = firstOut.find("> Signing command: ");
        return at != std::string::npos && firstOut.find(".vrkpart", at) != std::string::npos &&
               firstOut.find('\n', at) != std::string::npos;
    };
    while (!atGate() && std::fgets(buffer, sizeof buffer, first))
        firstOut += buffer;
    if (!atGate()) {
        pclose(first);
        FAIL() << "the first build ended before it signed its setup:\n" << firstOut;
    }

    const std::string cronTemp = m_folder.MakeFolder("tmp-cron");
    const ProgramRun second = RunProgramFile(BuildTree() / "bin/vrkdesign", m_folder, "'" + project + "' /BUILD",
                                             std::string(), "-u XDG_RUNTIME_DIR TMPDIR='" + cronTemp + "'");
    EXPECT_EQ(second.status, 3012 & 0xFF);
    // The project names its output folder through its own: "project/../out/...".
    EXPECT_NE(second.err.find("Error 3012: Another build is writing this setup: " +
                              (m_folder / "project/../out/sample/Default/sample_setup.exe") +
                              ". Build again once it has ended.\n"),
              std::string::npos)
        << second.err;

    // Opening the gate lets the first build go on.
    std::FILE* opened = std::fopen(gate.c_str(), "w");
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);
    while (std::fgets(buffer, sizeof buffer, first))
        firstOut += buffer;
    const int raw = pclose(first);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << firstOut;
    const std::string files = m_folder / "project/files/";
    EXPECT_EQ(ReadSetupBack(Setup("Default")),
              (std::vector<std::string>{ReadFileText(files + "readme.txt"), ReadFileText(files + "license.txt")}));
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder / "out/sample/Default"))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"sample_setup.exe"}) << "no claim and no staged file is left";
}

// Whatever another user plants where earlier versions kept their claims (a shared temporary
// folder), a build goes on: its claim lies beside the setup.
TEST_F(UnattendedBuildProgram, ANamePlantedInTheTemporaryFolderStopsNoBuild) {
    const std::string temp = m_folder.MakeFolder("tmp");
    const std::string planted = temp + "/vrkdesign-locks-" + std::to_string(getuid());
    const std::function<void()> plants[] = {
        [&] {
            fs::create_directory(planted);
            fs::permissions(planted, fs::perms::all);
        },
        [&] { fs::create_directory_symlink(m_folder / "project", planted); },
        [&] { WriteFileBytes(planted, {'x'}); },
    };
    for (const auto& plant : plants) {
        fs::remove_all(planted);
        plant();
        const ProgramRun run = RunProgramFile(BuildTree() / "bin/vrkdesign", m_folder, "'" + Project() + "' /BUILD",
                                              std::string(), "-u XDG_RUNTIME_DIR TMPDIR='" + temp + "'");
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// The temporary folder a build stages in is the one of its own run: after a first run has
// stored its preferences (and after an earlier version stored "/tmp" there), a build with
// TMPDIR set stages inside TMPDIR, in a folder only its user may enter, which is gone once the
// build ends. A pre-build program looks at the folder while the build runs.
TEST_F(UnattendedBuildProgram, TheBuildStagesPrivatelyInTheTemporaryFolderOfItsRun) {
    const std::string seen = m_folder / "seen.txt";
    const std::string looker = m_folder / "look.sh";
    const std::string script = "#!/bin/sh\nfor d in \"$TMPDIR\"/_qn_vk_build_*; do stat -c '%a %n' \"$d\"; done > '" +
                               seen + "'\n";
    WriteFileBytes(looker, std::vector<uint8_t>(script.begin(), script.end()));
    ASSERT_EQ(chmod(looker.c_str(), 0755), 0);
    const std::string project = EditedProject("looked.vrk", {{"<PreBuildProg/>", "<PreBuildProg>" + looker + "</PreBuildProg>"},
                                                             {"<PreBuildWait>0", "<PreBuildWait>1"}});
    ASSERT_EQ(RunProgram(m_folder, "'" + project + "' /BUILD").status, 0);
    std::string preferences;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_folder.Path()))
        if (entry.path().filename() == "Preferences.xml")
            preferences = entry.path();
    ASSERT_NE(preferences, "");
    std::string stored = ReadFileText(preferences);
    EXPECT_NE(stored.find("<TempFilesFolder/>"), std::string::npos) << "the default is stored as no folder";

    const std::string oldDefault = "<TempFilesFolder>/tmp</TempFilesFolder>";
    for (const bool storedTmp : {false, true}) {
        SCOPED_TRACE(storedTmp ? "\"/tmp\" stored by an earlier version" : "the default stored");
        if (storedTmp) {
            stored.replace(stored.find("<TempFilesFolder/>"), std::string("<TempFilesFolder/>").size(), oldDefault);
            WriteFileBytes(preferences, std::vector<uint8_t>(stored.begin(), stored.end()));
        }
        const std::string temp = m_folder.MakeFolder(storedTmp ? "tmp-after-old" : "tmp-later");
        fs::remove(seen);
        const ProgramRun run = RunProgramFile(BuildTree() / "bin/vrkdesign", m_folder, "'" + project + "' /BUILD",
                                              std::string(), "TMPDIR='" + temp + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string looked = ReadFileText(seen);
        EXPECT_EQ(looked, "700 " + temp + "/_qn_vk_build_0\n");
        EXPECT_TRUE(fs::is_empty(temp)) << "the build folder is gone";
    }
}

// Names that would leave their folder, or that cannot exist on the target, and a named pipe or
// a symbolic link loop listed as a file: each build fails naming what it refused and why, and
// nothing is written under the setup's name.
TEST_F(UnattendedBuildProgram, AProjectOfHostileNamesBuildsNothing) {
    const std::string pipe = m_folder / "project/files/pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string loop = m_folder / "project/files/loop.txt";
    ASSERT_EQ(symlink("loop.txt", loop.c_str()), 0);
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
         {"Error 2051: Not a regular file: " + pipe + " (a named pipe)"}},
        {"a symbolic link loop listed as a file",
         {{"#PROJECTFILEDIR#/files/readme.txt", "#PROJECTFILEDIR#/files/loop.txt"}},
         {"Error 2051: Not a regular file: " + loop + " (a symbolic link loop (too many levels of symbolic links))"}},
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
            EXPECT_NE(run.out.find(error + "\n"), std::string::npos) << error << "\n" << run.out;
        const std::string output = m_folder / "out/sample/Default";
        EXPECT_TRUE(!fs::exists(output) || fs::is_empty(output)) << "nothing is written under the setup's name";
    }
}
