// Adding bytes to the end of a file that others may add to as well (a log).
#pragma once

#include <string>
#include <string_view>

// Appends BYTES to the file at PATH, program text taken as written, making the file when it is
// not there. 0, or the errno of the open, write or close that failed.
int AppendToFile(const std::string& path, std::string_view bytes);
