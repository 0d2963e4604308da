// A program's start-up is timed up to the first moment it is idle with its main window on the
// screen. With the environment variable VRK_EXIT_AT_FIRST_IDLE set (to anything not empty),
// the program writes the line "first idle after show" on standard output the first time its
// event loop has nothing left to do after the main window was shown and painted, and then
// leaves its event loop with status 0, as if the window had been closed. Without the variable
// nothing is installed and nothing changes. The start-up benchmark times that line.
#pragma once

#include <cstdio>

class QWidget;

inline constexpr const char* kExitAtFirstIdleVariable = "VRK_EXIT_AT_FIRST_IDLE";
inline constexpr const char* kFirstIdleLine = "first idle after show";

// Call once the window is shown (or about to be); does nothing unless the variable is set.
void ArmFirstIdleExit(QWidget& window, std::FILE* out = stdout);
