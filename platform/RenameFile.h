// Moving a file to another name on the same file system.
#pragma once

#include <string>

// Gives the file at FROM the name TO (both program text, taken as written), replacing a file
// already there in one step. 0, or the errno of the failure (EXDEV across file systems).
int RenameFile(const std::string& from, const std::string& to);
