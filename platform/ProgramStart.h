// What both windowed programs decide before they make their application object: whether the
// command line asks for the usage text or the version, and whether there is a display to show a window on
// (without one the windowing library would end the process with an abort).
#pragma once

#include <functional>
#include <string>
#include <vector>

// The first thing each program does, before anything is written: past the file-size limit a
// write (a setup larger than the limit, a warning to a standard error that is a file) fails
// with its error instead of ending the process.
void IgnoreFileSizeSignal();

// True when an argument after the program path is "--help", "-h" or "/?".
bool IsHelpRequest(const std::vector<std::string>& args);

// True when an argument after the program path is "--version".
bool IsVersionRequest(const std::vector<std::string>& args);

// Whether the environment names a display for the window: the platform that QT_QPA_PLATFORM
// chooses (offscreen and the other platforms without a server need none), else an X or
// Wayland display. GETENV reads a variable (null when unset).
bool HasDisplay(const std::function<const char*(const char* name)>& getenv);
bool HasDisplay();

// The line a program prints when it has no display, naming itself.
std::string NoDisplayMessage(const std::string& program);
