// A fresh folder beside others of the same stem: "parent/stem_0", "parent/stem_1", ... and, past
// the numbers others have taken, "parent/stem_<random>".
#pragma once

#include <string>

// Makes PARENT (final separators removed) + "/" + STEM + "_" + n for the first n = 0, 1, 2 ...
// below kUniqueSubfolderTries at which nothing stands yet, with MODE less the umask (0700 for a
// folder of one process's own, see PrivateFolder.h), and returns its path. Each name is tried by
// making the folder, which fails when anything is there: a folder someone else made, before or
// while this runs, is never taken. The first free number keeps a folder's name the same from run
// to run; when all of them are taken (anyone may plant those names in a shared folder) the folder
// gets an unguessable name instead, STEM + "_" + 16 random hex digits, as mkdtemp gives, so that
// names planted without end never stop it. Empty when the folder cannot be made for another
// reason; errno says why.
std::string CreateUniqueSubfolder(const std::string& parent, const std::string& stem, unsigned mode);

// How many numbers CreateUniqueSubfolder tries before it takes an unguessable name.
constexpr unsigned kUniqueSubfolderTries = 100;
