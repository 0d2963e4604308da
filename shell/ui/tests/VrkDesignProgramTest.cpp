// The program itself, started as a user starts it, without any display.
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;   // the exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs bin/vrkdesign of this build tree with no display and no Qt platform named, its settings
// below the folder.
ProgramRun RunProgram(const CTempFolder& folder, const std::string& arguments) {
    const fs::path program = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "vrkdesign";
    const std::string out = folder / "stdout.txt", err = folder / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" + folder.Path() +
                                "' XDG_CONFIG_HOME='" + (folder / "config") + "' '" + program.string() + "' " +
                                arguments + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    if (raw != -1 && WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    run.out = ReadFileText(out);
    run.err = ReadFileText(err);
    return run;
}

} // namespace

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
