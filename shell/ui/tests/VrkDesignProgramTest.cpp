// The program itself, started as a user starts it, without any display.
#include "shell/ui/tests/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

TEST(VrkDesignProgram, RegistryInitEndsAtOnceWithoutAnyWindow) {
    CTempFolder folder;
    for (const char* arguments : {"/REGISTRYINIT", "/registryinit project.vrk"}) {
        const ProgramRun run = RunProgram(folder, arguments);
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(run.err, "") << arguments;
    }
}

TEST(VrkDesignProgram, AnUnattendedBuildNeedsNoDisplay) {
    CTempFolder folder;
    const ProgramRun run = RunProgram(folder, "'" + (folder / "nosuch.vrk") + "' /build");
    // Without a display a Qt application would abort; the build ends with its own status.
    EXPECT_NE(run.status, -1) << run.err;
    EXPECT_EQ(run.err.find("platform plugin"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("display"), std::string::npos) << run.err;
}

TEST(VrkDesignProgram, HelpPrintsTheCommandLineAndAWindowWithoutADisplayIsRefused) {
    CTempFolder folder;
    for (const char* arguments : {"--help", "-h", "'/?'", "project.vrk /BUILD --help"}) {
        const ProgramRun run = RunProgram(folder, arguments);
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out.find("Usage:\n  vrkdesign [PROJECT.vrk]"), 0u) << arguments << ": " << run.out;
        EXPECT_NE(run.out.find("/BUILD [/CONFIG:name] [/STDOUT] [/LOG:file] [/CONST:file]"), std::string::npos);
        // The program never takes an argument beginning with "-" as the project; the text says so.
        EXPECT_NE(run.out.find("an argument beginning with \"-\" never does"), std::string::npos) << run.out;
    }
    // Without /BUILD the window needs a display: said, and a plain failure rather than an abort.
    for (const char* arguments : {"", "project.vrk"}) {
        const ProgramRun run = RunProgram(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("vrkdesign needs a display"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The version the About box shows, on standard output without a display, wherever it is asked
// for and whatever else the line holds; the usage names the switch.
TEST(VrkDesignProgram, VersionPrintsTheProgramsVersion) {
    CTempFolder folder;
    for (const char* arguments : {"--version", "project.vrk /BUILD --version", "/REGISTRYINIT --version"}) {
        const ProgramRun run = RunProgram(folder, arguments);
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out, "vrkdesign 9.0.0.0\n") << arguments;
        EXPECT_EQ(run.err, "") << arguments;
    }
    EXPECT_NE(RunProgram(folder, "--help").out.find("\n  vrkdesign --version\n"), std::string::npos);
}

// Under a file-size limit of 0 with its output going to files, every write of a program fails:
// each program still ends with its own status instead of being killed by the limit's signal.
TEST(VrkDesignProgram, BothProgramsOutliveAFileSizeLimitOnTheirOwnOutput) {
    CTempFolder folder;
    const struct {
        const char* program;
        const char* arguments;
        int status;
    } cases[] = {
        {"vrkdesign", "--help", 0},
        {"vrkdesign", "--version", 0},
        {"vrkdesign", "", 2},         // no display
        {"vrkdesign", "/BUILD", 252}, // no project named
        {"QNScriptEditor", "--help", 0},
        {"QNScriptEditor", "--version", 0},
        {"QNScriptEditor", "", 2},
    };
    for (const auto& c : cases) {
        const std::string script = folder.Write(
            "run.sh", "ulimit -f 0\nexec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" + folder.Path() +
                          "' XDG_CONFIG_HOME='" + (folder / "config") + "' '" + (BuildTree() / "bin" / c.program).string() +
                          "' " + c.arguments + " >'" + (folder / "out.txt") + "' 2>'" + (folder / "err.txt") + "'\n");
        const int raw = std::system(("bash '" + script + "'").c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.program << " " << c.arguments << " was killed";
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.program << " " << c.arguments;
    }
}

// "/BUILD" without a project, or with only options that look like one, builds nothing: the
// run is refused as a project that cannot be opened, and what was ignored is named.
TEST(VrkDesignProgram, ABuildWithoutAProjectIsRefused) {
    CTempFolder folder;
    for (const char* arguments : {"/BUILD", "/BUILD --projekt.vrk /STDOUT", "-x /BUILD", "/BUILD /STDUOT"}) {
        const ProgramRun run = RunProgram(folder, arguments, folder.Path());
        EXPECT_EQ(run.status, 252) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("No project file was named"), std::string::npos) << arguments << ": " << run.err;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".exe") << "no new project is built anywhere: " << entry.path();
    for (const char* arguments : {"p.vrk /BUILD /STDUOT", "/BUILD /STDUOT p.vrk"}) {
        const ProgramRun mistyped = RunProgram(folder, arguments, folder.Path());
        EXPECT_EQ(mistyped.status, 252) << "p.vrk is not there";
        EXPECT_EQ(mistyped.err.find("Unknown switch ignored: /STDUOT\n"), 0u) << mistyped.err;
        EXPECT_NE(mistyped.err.find("p.vrk"), std::string::npos) << "the project is the one tried: " << mistyped.err;
    }
    EXPECT_NE(RunProgram(folder, "/BUILD --projekt.vrk").err.find("Option ignored: --projekt.vrk"), std::string::npos);
}
