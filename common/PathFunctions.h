// Functions on path texts and folders. "/" and "\" are both separators. Two absolute forms are
// known for paths of the target machine: drive paths (a letter, ":", a separator, the rest) and
// network paths (two separators, the server, a separator, the share, the rest). Paths of this
// machine are absolute when they begin with one "/". Folder constants ("%SystemFolder%") are
// recognised, never resolved.
#pragma once

#include <string>

// The text before the last separator; empty when there is none.
std::string GetPathFolder(const std::string& path);
// The text up to and including the last separator; the whole path when there is none.
std::string GetPathFolderWithBackslash(const std::string& path);
// The folder of the running program, without a final separator.
std::string GetModuleFolder();
// The folder that holds the shipped data folders ("Data", "Docs", "Themes", ...), without a
// final separator: the program's own folder where the data lies beside it (a build tree, or a
// folder copied whole), else "share/vrkdesign" of the prefix a program installed into its
// "bin" folder belongs to. Without either it is the program's folder.
std::string GetProgramDataFolder();

// Remove the character from the end (start) of the text as long as it is there.
void TrimTrailingChar(std::string& text, char c);
void TrimLeadingChar(std::string& text, char c);
// Removes every "\" and "/" from both ends.
void TrimSlashes(std::string& text);

// A path of this machine with its "." steps, and each ".." step with the step before it, taken
// out, read as text only ("/a/b/../c" is "/a/c"); separators become "/". For showing a path: on
// the disk a ".." after a symbolic link leads elsewhere.
std::string LexicallyNormalPath(const std::string& path);
// Where a picker for the file or folder PATH opens (absolute, or relative to the folder BASE):
// PATH when it exists, else its nearest existing parent folder, else BASE.
std::string NearestExistingPath(const std::string& path, const std::string& base);

// The path shortened for display to about MAX characters by putting "..." in place of the
// folders in the middle: "C:\Program Files\...\file.txt", "/home/user/.../file.txt". The result
// can be longer than MAX when the name alone does not fit.
std::string ShortenPath(const std::string& path, int max);

// Checks a folder path typed by the user: 0 valid; 1 longer than three characters and ending
// with a separator; 2 empty or shorter than three characters; 3 otherwise invalid. Valid are
// drive paths (a bare drive root only when REFUSEBAREDRIVE is off), network paths and, with
// ALLOWCONSTANTS, paths whose first part holds a %Name% reference.
int CheckFolderPath(const std::string& path, bool allowConstants, bool refuseBareDrive);

// 1 empty; 2 a single character; 3 malformed; 5 holds one of * ? " < > |; 4 MUSTEXIST and it
// does not exist; else 0.
int ValidatePath(const std::string& path, bool allowConstants, bool mustExist);

// False when the name holds any of \ / : * ? " < > |.
bool IsValidFileName(const std::string& name);
// True when the file exists and may not be written.
bool IsFileReadOnly(const std::string& path);
// True when the path holds a blank or a component that does not fit the 8.3 scheme (components
// holding "%" and a leading drive are not looked at).
bool NeedsLongFileNames(const std::string& path);
// True for a drive or network path without * ? ; that, unless blanks are allowed or it is a
// bare drive root, holds no blank and only 8.3 components.
bool IsShortNamePath(const std::string& folder, bool allowSpaces);

// The path of a shell folder (CSIDL_...), without a final separator.
std::string GetSpecialFolderPath(int csidl);
// The user's documents folder, without a final separator ("C:" when there is none).
std::string GetPersonalFolder();
// Creates every missing folder of an absolute path of this machine; true when the folder
// exists afterwards. Drive and network paths give false without touching the disk.
bool CreateFolderTree(const std::string& path);

// Puts the folder constant of a system folder of the target machine (%WindowsFolder%,
// %SystemFolder%, %FontsFolder%, %CommonFilesFolder%) in place of the start of a folder path;
// FALLBACK when no such folder begins the path.
std::string ReplaceFoldersWithConstants(const std::string& folder, const std::string& fallback);

// Matches a name against a pattern: "*" any run of characters, "?" one character, "[...]" one
// character of a set of characters and ranges (the name's character upper-cased, the set as
// written); other characters without regard to case. A "[" that is not closed stands for itself.
bool MatchesWildcard(const std::string& name, const std::string& pattern);
