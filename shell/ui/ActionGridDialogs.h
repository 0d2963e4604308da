// Puts the program's own dialogs behind the action grid's rows: the variable list over the open
// project's variables and the multi-line text editor. The file-reference choice is installed by
// the files windows, which own its dialog.
#pragma once

#include <string>

// Installs them (for the life of the program); the previous file-reference choice stays.
void InstallActionGridDialogs();

// The text with every line end (LF, or CR LF) as CR LF, as scripts keep them.
std::string WithWindowsLineEnds(const std::string& text);
