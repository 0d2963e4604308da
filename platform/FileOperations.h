// Changes to single files of this machine in the terms the rest of the program uses: Windows
// attribute bits and file times in 100-nanosecond units since 1601. Paths may use "/" and "\"
// alike; names that do not exist with the letter case given are looked up without regard to
// case, and the file system is then changed under the real name.
#pragma once

#include <cstdint>
#include <string>

// Applies the attribute bits that this machine can keep: READONLY takes the write permission
// away from everyone, its absence (FILE_ATTRIBUTE_NORMAL among others) gives the owner write
// permission back. HIDDEN and SYSTEM follow the name and are left alone. False when the path
// does not exist, is a link (never followed: what it leads to keeps its mode) or its permissions
// cannot be changed.
bool SetFileAttributes(const std::string& path, uint32_t attributes);

// Gives the file its access and last-write times (the creation time is kept by the file system
// and cannot be set here). A link gets its own times, never passing them to what it leads to.
// False when the path does not exist or refuses the change.
bool SetFileTimes(const std::string& path, uint64_t lastAccessTime, uint64_t lastWriteTime);

// The current time as a file time.
uint64_t GetCurrentFileTime();

// Removes one file (never a folder) that a user names, its letter case looked up as above; false
// when it is not there or cannot be removed, with errno set (EISDIR for a folder). A link is
// removed itself, never what it leads to. A file the program made or named exactly itself (a
// temporary file, a part of its own output) goes by RemoveFile (RemoveFile.h), which never takes
// a file of another case in its place.
bool DeleteFileAnyCase(const std::string& path);

// Removes one folder when it is empty; false otherwise.
bool RemoveDirectory(const std::string& path);

// Moves one file into the user's trash (the freedesktop.org trash under the per-user data
// folder), with the information file that lets a file manager put it back. False when the file
// is not there or the trash cannot take it.
bool MoveFileToTrash(const std::string& path);
