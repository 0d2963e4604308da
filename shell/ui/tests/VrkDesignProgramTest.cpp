// The program itself, started as a user starts it, without any display.
#include "shell/ui/tests/ProgramRun.h"

#include <gtest/gtest.h>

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
    }
    // Without /BUILD the window needs a display: said, and a plain failure rather than an abort.
    for (const char* arguments : {"", "project.vrk"}) {
        const ProgramRun run = RunProgram(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("vrkdesign needs a display"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}
