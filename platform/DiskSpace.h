// How much room the file system that holds a path has.
#pragma once

#include <cstdint>
#include <string>

// The free bytes (all of them, not the caller's quota) and the total size of the file system
// that holds PATH, a path of program text. False, with errno set, when the path cannot be
// looked at.
bool GetDiskSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes);
