// Removing a file the program itself made or named exactly (a temporary file, a part of its
// own output), with no letter case looked up. A file a user names, whose case Windows would not
// mind, goes by DeleteFileAnyCase (FileOperations.h).
#pragma once

#include <string>

// Removes the file or link at PATH, program text taken as written. False, with errno set, when
// nothing was removed (ENOENT when nothing is there).
bool RemoveFile(const std::string& path);
