// Starts a program of this build tree's bin/ (vrkdesign unless named) as a user starts it,
// without any display.
#pragma once

#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct ProgramRun {
    int status = -1; // the exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// The build tree these tests belong to.
inline std::filesystem::path BuildTree() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

// The shell command that runs the program file (an installed copy, say) with the arguments
// (shell words, quoted by the caller) in the working folder (the current one when empty), with
// no display and no Qt platform named, its settings below the folder. ENVIRONMENT holds more
// words for env: "-u NAME" options first, then "NAME='value'" settings.
inline std::string ProgramCommand(const std::filesystem::path& program, const CTempFolder& folder,
                                  const std::string& arguments, const std::string& workingFolder,
                                  const std::string& environment = std::string()) {
    std::string command = workingFolder.empty() ? std::string() : "cd '" + workingFolder + "' && ";
    command += "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment + " HOME='" + folder.Path() +
               "' XDG_CONFIG_HOME='" + (folder / "config") + "' '" + program.string() + "' " + arguments;
    return command;
}

// Runs the program file as ProgramCommand says; standard output and error are kept in the
// folder.
inline ProgramRun RunProgramFile(const std::filesystem::path& program, const CTempFolder& folder,
                                 const std::string& arguments, const std::string& workingFolder = std::string(),
                                 const std::string& environment = std::string()) {
    const std::string out = folder / "stdout.txt", err = folder / "stderr.txt";
    const std::string command =
        ProgramCommand(program, folder, arguments, workingFolder, environment) + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    if (raw != -1 && WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    run.out = ReadFileText(out);
    run.err = ReadFileText(err);
    return run;
}

// Runs a program of this build tree's bin/ in the same way.
inline ProgramRun RunProgram(const CTempFolder& folder, const std::string& arguments,
                             const std::string& workingFolder = std::string(), const char* name = "vrkdesign") {
    return RunProgramFile(BuildTree() / "bin" / name, folder, arguments, workingFolder);
}
