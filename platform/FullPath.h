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
// Only for a name the program made itself: a name a user gives to open goes through
// FullStartPath.
std::string FullPathOrAsGiven(const std::string& path);

// The full form of PATH, a name a user gives the program to open (on its command line, in a
// dialog, from the recent list, by a drop). False, with the one sentence that refuses it in
// REFUSAL, when PATH is relative and the current folder cannot be read or holds a character the
// program's text cannot hold: kept relative, the name would make the project's folder unknown
// and, kept in the recent list, would later name a file of another folder.
// "The name of "/home/u/<U+0416>/sample.vrk" holds U+0416, which the project's text cannot hold."
bool FullStartPath(const std::string& path, std::string& full, std::string& refusal);

// The sentence that refuses a name the user gave (HOSTNAME, as the file system spells it) whose
// character CHARACTER the program's text cannot hold; a relative name is shown in full, as the
// current folder makes it, so that the same file is refused in the same words however it was
// named.
std::string UnheldStartNameMessage(const std::string& hostName, char32_t character);
