// Full paths of this machine. People name files relative to the folder they work in; a name
// that is kept (a project's, a recent file's) or that other names are made from (a project's
// folder) is made full where the program takes it.
#pragma once

#include <string>

// An absolute path with "/" separators only and no empty, "." or ".." part (a trailing
// separator aside): its own full path.
bool IsPlainAbsolute(const std::string& path);

// PATH made absolute against the current folder, "/" and "\" both taken as separators, with
// its "." and ".." parts taken out without looking at the disk; a trailing separator stays.
// False when PATH is empty or the current folder cannot be read.
bool FullPath(const std::string& path, std::string& full);

// The full form of PATH as above, or PATH as given when it cannot be made full.
std::string FullPathOrAsGiven(const std::string& path);
