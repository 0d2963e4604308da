// What tells one file from another, and one version of a file from the next, as the file system
// keeps it: a file reached by two names (a link, "./a.lua", "dir/../a.lua") is one file, and a
// file written since it was looked at (in place or replaced by another program's save) has
// another stamp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stat;

struct CFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    // The last write, in nanoseconds since 1970. A program may put an old one back (a copy that
    // keeps times, an editor that does), so it alone does not tell versions apart.
    int64_t modified = 0;
    // The last change of the file or its entry (a write, a rename, a change of mode or times),
    // in nanoseconds since 1970: the file system sets it to the present and no program can set
    // it back, so a rewrite of the same size with the old write time put back still shows here.
    // The writer's own last step (its rename, a mode change) moves it too: a stamp that stands
    // for a version is taken once the writer is done.
    int64_t changed = 0;

    bool IsSameFile(const CFileStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const CFileStamp&) const = default;
};

// The stamp of a file as a stat call of it tells it.
CFileStamp FileStampOfStatus(const struct stat& status);
// The stamp of the file PATH (program text) names, links followed; none when there is no such
// file.
std::optional<CFileStamp> FileStampOf(const std::string& path);
// The stamp of the file an open descriptor stands for, whatever names it has now; none when
// the descriptor is not open.
std::optional<CFileStamp> FileStampOfOpenFile(int fd);