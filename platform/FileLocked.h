// Whether another process holds a file, for a step that waits until a program that still holds
// it (a virus scanner, the packer) lets go.
#pragma once

#include <string>

// True only when the file at PATH (program text, taken as written) exists and another process
// holds it so that it cannot be opened for exclusive reading and writing. This system has no
// sharing modes: a lock that another process holds on the whole file (fcntl) is the nearest
// thing, and counts.
bool IsFileLocked(const std::string& path);
