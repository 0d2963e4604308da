// The crash reporter started as a user finds it in bin/, without any display: it answers --help
// and says what it lacks rather than aborting.
#include "shell/ui/tests/ProgramRun.h"

#include <gtest/gtest.h>

TEST(CrashReporterProgram, HelpPrintsTheCommandLineAndAReportWithoutADisplayIsRefused) {
    CTempFolder folder;
    for (const char* arguments : {"--help", "-h", "'/?'"}) {
        const ProgramRun run = RunProgram(folder, arguments, std::string(), "vrkcrashreport");
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out.find("Usage:\n  vrkcrashreport --code 0xHEX [--address 0xHEX]"), 0u) << run.out;
        EXPECT_EQ(run.err, "") << arguments;
    }
    // A fault as the crash handler gives it: the window it would show needs a display.
    const ProgramRun fault = RunProgram(folder, "--code 0xC0000005 --address 0x1000 --program /usr/bin/vrkdesign",
                                        std::string(), "vrkcrashreport");
    EXPECT_EQ(fault.status, 2) << fault.err;
    EXPECT_EQ(fault.err,
              "vrkcrashreport needs a display to show its window: none was found (set DISPLAY, or WAYLAND_DISPLAY, "
              "or QT_QPA_PLATFORM=offscreen).\n");
    // A command line without the fault is told before anything else.
    const ProgramRun bare = RunProgram(folder, "", std::string(), "vrkcrashreport");
    EXPECT_EQ(bare.status, 2) << bare.err;
    EXPECT_EQ(bare.err, "vrkcrashreport: No exception code given\n");
}
