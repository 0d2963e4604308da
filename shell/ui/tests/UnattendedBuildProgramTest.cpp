// The unattended build as a user runs it: the program started with /BUILD and no display,
// building the sample project, and the setup it makes read back whole.
#include "cmake/TestPaths.h"
#include "platform/FileFind.h"
#include "shell/ui/tests/ProgramRun.h"
#include "shell/ui/tests/SetupReadBack.h"

#include <gtest/gtest.h>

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

// Each case: the project, the switches after it, the exit status and the one line printed.
TEST_F(UnattendedBuildProgram, FailuresGiveTheirExitStatus) {
    const std::string garbage = m_folder / "project/garbage.vrk";
    WriteFileBytes(garbage, {'n', 'o', 't', ' ', 'x', 'm', 'l'});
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
            EXPECT_EQ(printed.out, c.line);

        const ProgramRun quiet = RunProgram(m_folder, "'" + c.project + "' /BUILD " + c.switches);
        EXPECT_EQ(quiet.status, c.status);
        EXPECT_EQ(quiet.out, "") << "nothing is printed without /STDOUT";
    }
    EXPECT_FALSE(FileExists(Setup("Default"))) << "no failed build leaves a setup";
}
