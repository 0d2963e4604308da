// A fresh folder beside others of the same stem: "parent/stem_0", "parent/stem_1", ...
#pragma once

#include <string>

// Makes PARENT (final separators removed) + "/" + STEM + "_" + n for the first n = 0, 1, 2 ...
// below kUniqueSubfolderTries at which nothing stands yet, with MODE less the umask (0700 for a
// folder of one process's own, see PrivateFolder.h), and returns its path. Each name is tried by
// making the folder, which fails when anything is there: a folder someone else made, before or
// while this runs, is never taken. Empty when the folder cannot be made for another reason, or
// every name up to the bound is taken (EEXIST); errno says why.
std::string CreateUniqueSubfolder(const std::string& parent, const std::string& stem, unsigned mode);

// How many numbers CreateUniqueSubfolder tries: names planted without end cannot hold it.
constexpr unsigned kUniqueSubfolderTries = 10000;
