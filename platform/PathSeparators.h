// Path separators. Paths of the target machine and of project files are written with "\",
// paths of this machine with "/"; every path function takes both.
#pragma once

#include <string>

constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The path without the separators at its end. The first character always stays, so a root
// keeps its own separator: "/" and "\" stay, "//" becomes "/", "C:\" becomes "C:" and "/a/b//"
// becomes "/a/b". An empty path stays empty.
inline std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && IsPathSeparator(path.back()))
        path.pop_back();
    return path;
}

// The path with every "\" turned into "/", the separator of this machine.
inline std::string WithForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}
