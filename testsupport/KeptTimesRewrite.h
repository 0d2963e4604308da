// What a program that keeps file times does to a file (a copy with "cp -p" or "rsync -t" over
// it, an editor that puts the times back): the same file, written in place, its write time as
// it was before.
#pragma once

#include <string>

// Writes BYTES over the file PATH (a host path) in place, same inode, and puts its access and
// write times back as they were. Repeats the write until the file's change time differs from
// the one it had, which a write within the file system clock's last tick leaves as it was.
void RewriteKeepingTimes(const std::string& path, const std::string& bytes);
