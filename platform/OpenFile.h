// Opening a file named exactly (no letter case looked up) for the descriptor work that follows:
// reads and writes at offsets, mapping, appending a setup's parts. A new file gets the mode
// 0644 less the umask; the descriptor is closed on exec.
#pragma once

#include <string>

enum class EOpenFor {
    Reading,     // read only
    Update,      // read and write an existing file
    UpdateOwn,   // read and write an existing file that is not a symbolic link
    Writing,     // write an existing file
    Appending,   // write at the end of an existing file
    Creating,    // write, making the file when it is not there and keeping it when it is
    Replacing,   // write a file made empty, or new
    CreatingNew, // write a new file; fails when one is there
};

// Opens the file at PATH, program text taken as written. The descriptor, or -1 with errno set.
int OpenFile(const std::string& path, EOpenFor how);
