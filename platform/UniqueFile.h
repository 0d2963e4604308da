// A new file under a name no other file has, for one writer: made with O_EXCL, so that it is
// never an existing file or a link planted under the name, with the mode a new file gets.
#pragma once

#include <string>

// Creates "<prefix><8 random hex digits><suffix>" and opens it for writing: its descriptor with
// the name in `path`, or -1 with errno.
int CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path);
