// A path as the file system resolves it, for deciding where a file really lies.
#pragma once

#include <string>

// PATH, program text, made absolute with its links, "." and ".." parts resolved as far as it
// exists (the rest taken as written), in program text. False when it cannot be resolved or the
// program's text cannot hold the resolved path.
bool CanonicalPath(const std::string& path, std::string& canonical);
