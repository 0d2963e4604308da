// Starting another program directly, never through a shell. Its path, its arguments and the
// folder it starts in are program text: they reach the host here, each in the host's form, so
// that a program, an argument or a folder named with "é" is the one the user named.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Whether FOLDER, a path of program text, is a folder a program can be started in (as written:
// no letter case is looked up).
bool IsStartFolder(const std::string& folder);

// Starts PROGRAM with ARGUMENTS (after the program's own path, which it is given first) in
// WORKING_FOLDER (the current one when empty), in a process group of its own, with standard
// input from /dev/null, the signals this process ignores or blocks back at their defaults, and
// standard output and standard error on OUT_FD and ERR_FD (this process's own when -1). A
// program without "/" is looked for along PATH; one written with "\" that names no file as
// written is taken with "/". 0 with the process id in PID, or the errno of the failed start.
int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingFolder, int outFd, int errFd, pid_t& pid);

// Starts PROGRAM with ARGUMENTS as SpawnProgram does, in this process's current folder, and
// leaves it to run on its own: it is reaped in the background when it ends. False when it
// cannot be started.
bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments);
