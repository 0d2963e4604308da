// Path separators. Paths of the target machine and of project files are written with "\",
// paths of this machine with "/"; every path function takes both.
#pragma once

#include "platform/TextCase.h"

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

// NAME in FOLDER, joined with the folder's own separator: "\" for a folder written only with
// "\" (a project's "#PROJECTFILEDIR#\files"), else "/", the separator of this machine.
inline std::string JoinFolderAndName(const std::string& folder, const std::string& name) {
    const bool backslashes = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
    return folder + (backslashes ? "\\" : "/") + name;
}

// Whether PATH is FOLDER or lies below it, names compared without regard to ASCII letter case
// and "/" and "\" alike; trailing separators of both are ignored. An empty folder holds
// nothing; a root folder ("/") holds every full path.
inline bool IsPathUnderFolder(const std::string& path, const std::string& folder) {
    const std::string p = WithoutTrailingSeparators(path);
    const std::string f = WithoutTrailingSeparators(folder);
    if (f.empty() || p.size() < f.size())
        return false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char a = p[i], b = f[i];
        if (IsPathSeparator(a) && IsPathSeparator(b))
            continue;
        if (AsciiLower(a) != AsciiLower(b))
            return false;
    }
    return p.size() == f.size() || IsPathSeparator(p[f.size()]) || IsPathSeparator(f.back());
}
