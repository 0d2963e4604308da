// What the build says about an outside tool it ran (the packer, the signing tool): how the run
// ended, in words, and the tool's own lines as program text that a terminal shows as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How a run ended, from the runner's result and the exit code, as the rest of a sentence that
// names the tool: " ended with exit status 3", " was ended by signal 9 (SIGKILL, Killed)",
// " could not be started: Permission denied" or " was stopped: the build was cancelled".
std::string ToolEnding(int result, uint32_t exitCode);

// True when the exit code is that of a program ended by a signal (128 plus the signal).
bool EndedBySignal(int result, uint32_t exitCode);

// A line a tool wrote, as program text: read as UTF-8 where it is well-formed UTF-8, else as
// the program's own code page (which every byte has a character in), with every control
// character written as an escape ("\x1B"), so that no colour or cursor sequence reaches the
// terminal or the log that shows the message.
std::string ToolLineAsText(std::string_view bytes);
