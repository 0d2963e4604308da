// A fresh working folder beside others of the same stem: "parent/stem_0", "parent/stem_1", ...
#pragma once

#include <string>

// Forms PARENT (final separators removed) + "/" + STEM + "_" + n for n = 0, 1, 2 ... and takes
// the first path where nothing exists yet; creates it and returns it. Empty when the folder
// cannot be created.
std::string CreateUniqueSubfolder(const std::string& parent, const std::string& stem);
