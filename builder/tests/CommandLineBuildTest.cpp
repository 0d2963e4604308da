/*
 * Checks the command-line build from its raw arguments to the exit status of the process.
 * ParseCommandLine turns arguments into a CBuildSwitches; RunUnattendedBuild opens the project
 * named there, while RunCommandLineBuild works on a document that is already open. Both take a
 * callback that makes the builder, and the tests use it to put in recorded steps or to fail if a
 * build begins. Output is read through googletest's captures of stdout and stderr, which span the
 * whole process, so each capture has to be ended before the next one of the same stream starts.
 */
#include "builder/CommandLineBuild.h"

#include "builder/SetupBuilderUnattended.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "builder/tests/BuilderFixture.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Puts the program's own path at index 0, as in argv, so the first real argument is args[1].
// Failure messages rely on that position.
std::vector<std::string> Args(std::initializer_list<const char*> rest) {
    std::vector<std::string> args = {"/opt/vrk/vrkdesign"};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

TEST(CommandLine, SwitchesAndTheProjectPath) {
    struct Case {
        std::vector<std::string> args;
        bool build;
        std::string config, log, constants;
        bool toStdout, registryInit;
        std::string project;
        // The value switches given with nothing after them, which a build names.
        std::vector<std::string> emptyValues;
    };
    // Switch names match without regard to case, but values keep theirs: "/config:MiXed Case"
    // gives "MiXed Case". Empty values are listed as they were typed but in a fixed order,
    // configuration, log, constants: "/log:" before "/config:" still yields "/config:", "/log:". A
    // later repeat is not looked at, so "/LOG:first.log" followed by "/LOG:" reports no empty
    // value.
    const Case cases[] = {
        {Args({"p.vrk", "/BUILD", "/STDOUT", "/LOG:out.log", "/CONFIG:Release", "/CONST:c.xml"}), true, "Release",
         "out.log", "c.xml", true, false, "p.vrk", {}},
        {Args({"/build", "/config:MiXed Case", "p.vrk"}), true, "MiXed Case", "", "", false, false, "p.vrk", {}},
        // Only the whole switch is one; "/BUILDX" is an unknown switch and names no project.
        {Args({"/BUILDX", "/STDOUT"}), false, "", "", "", false, false, "", {}},
        // Without "/BUILD" the build's switches change nothing.
        {Args({"/STDOUT", "/LOG:x", "/CONFIG:a", "p.vrk"}), false, "", "", "", false, false, "p.vrk", {}},
        {Args({"/LOG:", "/CONFIG:", "p.vrk"}), false, "", "", "", false, false, "p.vrk", {}},
        // Empty values, and only the first occurrence counts.
        {Args({"/BUILD", "/CONFIG:", "/LOG:", "/CONST:", "/CONFIG:Second"}), true, "", "", "", false, false, "",
         {"/CONFIG:", "/LOG:", "/CONST:"}},
        {Args({"p.vrk", "/build", "/log:", "/config:"}), true, "", "", "", false, false, "p.vrk", {"/config:", "/log:"}},
        {Args({"/BUILD", "/LOG:first.log", "/LOG:second.log"}), true, "", "first.log", "", false, false, "", {}},
        {Args({"/BUILD", "/LOG:first.log", "/LOG:"}), true, "", "first.log", "", false, false, "", {}},
        // A path beginning with "/" is a path, not a switch.
        {Args({"/BUILD", "/home/u/p.vrk"}), true, "", "", "", false, false, "/home/u/p.vrk", {}},
        {Args({"/BUILD", "/p.vrk"}), true, "", "", "", false, false, "/p.vrk", {}},
        {Args({"/REGISTRYINIT", "p.vrk"}), false, "", "", "", false, true, "p.vrk", {}},
    };
    for (const Case& c : cases) {
        const CBuildSwitches s = ParseCommandLine(c.args);
        // The first argument labels a failing row; the size test keeps a row without arguments
        // from reading past the end.
        const std::string at = c.args.size() > 1 ? c.args[1] : std::string();
        EXPECT_EQ(s.build, c.build) << at;
        EXPECT_EQ(s.configName, c.config) << at;
        EXPECT_EQ(s.logPath, c.log) << at;
        EXPECT_EQ(s.constantsPath, c.constants) << at;
        EXPECT_EQ(s.toStdout, c.toStdout) << at;
        EXPECT_EQ(s.registryInit, c.registryInit) << at;
        EXPECT_EQ(s.projectPath, c.project) << at;
        EXPECT_EQ(s.emptyValues, c.emptyValues) << at;
    }
    // The search returns the whole argument as typed, prefix included, and stops at the first
    // match. An empty name matches nothing, although every argument begins with the empty string.
    EXPECT_EQ(FindCommandLineSwitch(Args({"/config:a", "/CONFIG:b"}), "/CONFIG:", false), "/config:a");
    EXPECT_EQ(FindCommandLineSwitch(Args({"/BUILD"}), "", false), "");
}

// Arguments that are neither a switch nor the project: a mistyped switch, an option, a second
// project. None of them is built; a build names each on standard error, and each value switch
// given without its value with what the build does without it.
TEST(CommandLine, ArgumentsThatAreNeitherSwitchesNorTheProjectAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string project;
        std::vector<std::string> ignored;
    };
    // The first argument that can be a path becomes the project and later ones are ignored, in the
    // order given. A second "/" or a dot makes a path, as in "/home/u/q.vrk", while
    // "/CONFG:Release" remains an unknown switch in spite of its colon.
    const Case cases[] = {
        {Args({"--projekt.vrk", "/BUILD"}), "", {"--projekt.vrk"}},
        {Args({"-x", "p.vrk", "/BUILD", "/STDUOT"}), "p.vrk", {"-x", "/STDUOT"}},
        // A "/" and letters is a switch, known or not, wherever it stands: the project after a
        // mistyped switch is still built.
        {Args({"/BUILD", "/STDUOT", "p.vrk"}), "p.vrk", {"/STDUOT"}},
        {Args({"/BUILD", "/STDUOT"}), "", {"/STDUOT"}},
        {Args({"/BUILD", "/CONFG:Release", "p.vrk"}), "p.vrk", {"/CONFG:Release"}},
        {Args({"/BUILD", "/home/u/p.vrk", "/home/u/q.vrk"}), "/home/u/p.vrk", {"/home/u/q.vrk"}},
        {Args({"/BUILD", "a.vrk", "b.vrk"}), "a.vrk", {"b.vrk"}},
        {Args({"/BUILD", "p.vrk", "/STDOUT"}), "p.vrk", {}},
    };
    for (const Case& c : cases) {
        const CBuildSwitches s = ParseCommandLine(c.args);
        EXPECT_EQ(s.projectPath, c.project) << c.args[1];
        EXPECT_EQ(s.ignored, c.ignored) << c.args[1];
    }
    // The switches are filled by hand with no project path, so the run has to report every ignored
    // argument and empty value before it gives up with the missing project.
    CBuildSwitches switches;
    switches.build = true;
    switches.ignored = {"--projekt.vrk", "/STDUOT", "b.vrk", "/home/u/q.vrk"};
    switches.emptyValues = {"/config:", "/LOG:", "/CONST:"};
    testing::internal::CaptureStderr();
    // The callback must not be reached: without a project there is no document to build, and a
    // call fails the test even if the returned code is right.
    EXPECT_EQ(RunUnattendedBuild(switches, [](CDesignDoc&) -> std::unique_ptr<SetupBuilderUnattended> {
                  ADD_FAILURE() << "nothing may be built";
                  return nullptr;
              }),
              kExitProjectNotOpened);
    const std::string said = testing::internal::GetCapturedStderr();
    // Each line is looked for on its own, so their order is not checked. The wording depends on
    // the argument: a leading "-", a "/" with letters, or a second path.
    for (const char* line : {"Option ignored: --projekt.vrk (a project's name does not begin with \"-\")\n",
                             "Unknown switch ignored: /STDUOT\n",
                             "Argument ignored: b.vrk (only one project is built)\n",
                             "Argument ignored: /home/u/q.vrk (only one project is built)\n",
                             "Switch without a value: /config: (the project's first build configuration is built)\n",
                             "Switch without a value: /LOG: (no log file is written)\n",
                             "Switch without a value: /CONST: (no constants file is read)\n",
                             "Error (-4): Unattended build failed.  No project file was named"})
        EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
}

// Only the low byte of a code reaches the shell, so -3 becomes 256 - 3 = 253 and 2051 = 8 * 256 +
// 3 becomes 3. A nonzero code whose low byte is 0, such as 1024 = 4 * 256, would look like success
// and becomes 1 instead.
TEST(CommandLine, ExitStatusNeverHidesAFailure) {
    const std::pair<int, int> cases[] = {{0, 0},    {-3, 253}, {-4, 252}, {-5, 251},
                                         {1024, 1}, {2048, 1}, {2051, 3}, {1000, 232}};
    for (const auto& [code, status] : cases)
        EXPECT_EQ(ExitStatusOf(code), status) << code;
}

// Only the extension of the last path component counts, in either case: a dot in a folder's name
// does not make an old project, nor does a bare "vk8" without a dot.
TEST(CommandLine, OlderProjectsByExtension) {
    EXPECT_TRUE(IsVersion7ProjectFile("/p/Old.VK7"));
    EXPECT_TRUE(IsVersion8ProjectFile("old.vk8"));
    EXPECT_FALSE(IsVersion7ProjectFile("new.vrk"));
    EXPECT_FALSE(IsVersion7ProjectFile("dir.vk7/project"));
    EXPECT_FALSE(IsVersion8ProjectFile("vk8"));
}

// The unattended front end over recorded steps; a step can write lines of its own.
using CUnattendedUnderTest = CRecordedSteps<SetupBuilderUnattended>;

// Fixture with a filled project whose two configurations write into a temporary folder, plus a way
// to run the build with steps the test can replace.
class CommandLineBuildTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        FillProject();
        m_output = m_t.MakeFolder("Output");
        // Find's result is used unchecked, so FillProject has to come first and both names must
        // exist in the project.
        for (CBuildConfig* config : {Find("Default"), Find("Release")})
            config->OutputFolder = m_output;
    }

    CBuildConfig* Find(const std::string& name) { return Doc().m_BuildConfigMgr.FindBuildConfig(name); }

    // Runs the command-line build and returns its code; the builder used is kept.
    int Run(const CBuildSwitches& switches, std::function<void(CUnattendedUnderTest&)> prepare = {}) {
        return RunCommandLineBuild(Doc(), switches, [&](CDesignDoc& doc) {
            auto builder = std::make_unique<CUnattendedUnderTest>(&doc);
            // The raw pointer is taken before the return hands ownership to RunCommandLineBuild.
            // The preparation also runs here, so replaced actions are in place before the first
            // step.
            m_builder = builder.get();
            if (prepare)
                prepare(*builder);
            return builder;
        });
    }

    std::string m_output;
    // Does not own the builder. It stays null until the callback runs, which is how a test can
    // tell that no builder was made.
    CUnattendedUnderTest* m_builder = nullptr;
};

TEST_F(CommandLineBuildTest, StandardOutputAndTheLogGetTheSameLinesAndTheLogGrows) {
    CBuildSwitches switches;
    switches.build = switches.toStdout = true;
    switches.logPath = m_t.Path() + "/build.log";
    const auto addLine = [](CUnattendedUnderTest& b) {
        // Replaces one step with an action that writes a line. The action is stored in the builder
        // it refers to, so the reference lasts as long as the action can be called.
        b.m_actions["ValidateProject"] = [&b] {
            // The percent signs must come out unchanged; were the line used as a format string,
            // "%s" would have no argument to read.
            b.OutputLine("100% of %s done");
            return 0;
        };
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(switches, addLine), 0);
    const std::string first = testing::internal::GetCapturedStdout();
    EXPECT_NE(first.find("100% of %s done\n"), std::string::npos);
    EXPECT_EQ(ReadFileText(switches.logPath), first);
    // The count of running builds must be back at zero, or the document would still seem to be
    // building.
    EXPECT_EQ(Doc().m_nBuildRunning, 0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(switches, addLine), 0);
    const std::string second = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFileText(switches.logPath), first + second) << "a second build appends";
}

TEST_F(CommandLineBuildTest, WithoutStandardOutputNothingIsPrinted) {
    CBuildSwitches switches;
    switches.build = true;
    switches.configName = "nosuch";
    // One capture covers both a failed and a successful run, so neither the error nor the progress
    // lines may reach standard output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(switches), kExitNoConfiguration);
    switches.configName.clear();
    EXPECT_EQ(Run(switches), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(CommandLineBuildTest, AMissingConfigurationEndsWithMinusThreeAndNoBuild) {
    CBuildSwitches switches;
    switches.build = switches.toStdout = true;
    switches.configName = "nosuch";
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(switches), kExitNoConfiguration);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error (-3): Unattended build failed.  Could not find build configuration: nosuch\n");
    // Meaningful only before the second run below, which sets the pointer.
    EXPECT_EQ(m_builder, nullptr) << "no builder was made";
    EXPECT_EQ(Doc().m_nBuildRunning, 0);

    // Found without regard to case; the configuration comes back as it was before the build.
    switches.configName = "RELEASE";
    // A copy of the text, since the step below overwrites the configuration's own member during
    // the build.
    const std::string folderBefore = Find("Release")->OutputFolder;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(switches,
                  [&](CUnattendedUnderTest& b) {
                      b.m_actions["LocateBuildConfiguration"] = [&] {
                          EXPECT_EQ(b.GetBuildSettings()->m_pBuildConfig, Find("Release"));
                          Find("Release")->OutputFolder = "changed by the build";
                          return 0;
                      };
                  }),
              0);
    // Ends the capture and drops the text; only the restored folder matters here.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Find("Release")->OutputFolder, folderBefore);
}

TEST_F(CommandLineBuildTest, TheBuildsResultIsTheExitCode) {
    CBuildSwitches switches;
    switches.build = true;
    // A step's code comes back whole from the run; cutting it to a byte is left to ExitStatusOf,
    // which makes 3 of 2051.
    EXPECT_EQ(Run(switches, [](CUnattendedUnderTest& b) { b.m_actions["ValidateProject"] = [] { return 2051; }; }),
              2051);
    EXPECT_EQ(ExitStatusOf(2051), 3);
}

TEST_F(CommandLineBuildTest, ProjectsThatCannotBeOpened) {
    CBuildSwitches switches;
    switches.build = switches.toStdout = true;
    const auto noBuilder = [](CDesignDoc&) -> std::unique_ptr<SetupBuilderUnattended> {
        ADD_FAILURE() << "nothing may be built";
        return nullptr;
    };
    struct Case {
        std::string project;
        int result;
        std::string said;
    };
    // Only a name: no file is written there, so opening it fails with the system's own reason.
    const std::string absent = m_t.Path() + "/absent.vrk";
    const std::string empty = m_t.Write("empty.vrk", "");
    const std::string old = m_t.Write("old.VK7", "<DocumentData/>");
    const Case cases[] = {
        {"", kExitProjectNotOpened,
         "Error (-4): Unattended build failed.  No project file was named: give the project's file before /BUILD "
         "(an argument beginning with \"-\" is not one).\n"},
        {absent, kExitProjectNotOpened,
         "Error (-4): Unattended build failed.  Could not open project file: " + absent +
             "\n> No such file or directory\n"},
        {empty, kExitProjectNotOpened,
         "Error (-4): Unattended build failed.  Could not open project file: " + empty +
             "\n> The project file is empty (0 bytes).\n"},
        {old, kExitOldProject,
         "Error (-5): Projects from previous versions of Varkona must be converted before use in the current "
         "version: " + old + "\n"},
    };
    // The reason goes to standard error always, to standard output with /STDOUT, and to the
    // end of the log file.
    const std::string log = m_t.Write("build.log", "earlier run\n");
    // Grows with each expected message. The four cases run twice on one log file, so the final
    // comparison shows that eight messages were appended in order and the earlier text was kept.
    std::string logged = "earlier run\n";
    for (const bool toStdout : {true, false}) {
        for (const Case& c : cases) {
            switches.projectPath = c.project;
            switches.toStdout = toStdout;
            switches.logPath = log;
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            EXPECT_EQ(RunUnattendedBuild(switches, noBuilder), c.result) << c.project;
            EXPECT_EQ(testing::internal::GetCapturedStdout(), toStdout ? c.said : "") << c.project;
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.project;
            logged += c.said;
        }
    }
    EXPECT_EQ(ReadFileText(log), logged);
}

// A log file that cannot be written is said on standard error, and a build that would have
// succeeded ends with -6; standard output goes on whole.
TEST_F(CommandLineBuildTest, ALogFileThatCannotBeWrittenFailsTheRun) {
    struct Case {
        std::string log;
        std::string reason;
    };
    // The log fails in different ways: a folder and a missing parent cannot be opened for writing,
    // while /dev/full opens but refuses the data, so an error that appears only on writing or
    // flushing must be noticed too.
    const Case cases[] = {
        {m_t.MakeFolder("folder.log"), "Is a directory"},
        {"/dev/full", "No space left on device"},
        {m_t.Path() + "/no/such/folder/build.log", "No such file or directory"},
    };
    for (const Case& c : cases) {
        CBuildSwitches switches;
        switches.build = switches.toStdout = true;
        switches.logPath = c.log;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int result = Run(switches, [](CUnattendedUnderTest&) {});
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, kExitLogNotWritten) << c.log;
        // The code -6 becomes 256 - 6 = 250.
        EXPECT_EQ(ExitStatusOf(result), 250);
        EXPECT_EQ(err, "Error: The build log file could not be written: " + c.log + " (" + c.reason + ")\n");
        EXPECT_NE(out.find("Build completed successfully"), std::string::npos) << out;
    }
}

TEST_F(CommandLineBuildTest, ASavedProjectOpensAndBuildsUnattended) {
    const std::string path = m_t.Path() + "/project.vrk";
    // Stops the test if saving fails, since the run below opens this file as a document of its
    // own.
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    CBuildSwitches switches;
    switches.build = true;
    switches.configName = "Release";
    switches.projectPath = path;
    switches.constantsPath = "consts.xml";
    // Filled inside the callback and checked after the run; if no builder were asked for, it would
    // stay empty and the last check would fail.
    std::string sawConstants;
    EXPECT_EQ(RunUnattendedBuild(switches,
                                 [&](CDesignDoc& doc) {
                                     // The run state must be set before the builder is made, so
                                     // that a builder can rely on it from its constructor on.
                                     sawConstants = doc.GetRunState().constantsFile;
                                     EXPECT_TRUE(doc.GetRunState().unattendedBuild);
                                     EXPECT_EQ(doc.GetPathName(), path);
                                     return std::make_unique<CUnattendedUnderTest>(&doc);
                                 }),
              0);
    EXPECT_EQ(sawConstants, "consts.xml");
}

} // namespace
