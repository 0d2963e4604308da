// Removing a folder with everything in it.
#pragma once

#include <string>

// Removes FOLDER, program text taken as written, with every file and folder in it; a link in it
// is removed, never followed. True when nothing is left there (nothing was there either).
bool RemoveFolderTree(const std::string& folder);
