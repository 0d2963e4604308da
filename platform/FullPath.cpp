#include "platform/FullPath.h"

#include "platform/HostPath.h"
#include "platform/PathSeparators.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    // A current folder the program's text cannot hold cannot make a path full.
    std::string text;
    return HostNameToText(buffer.data(), text) ? text : std::string();
}

} // namespace

bool IsPlainAbsolute(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos)
        return false;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at + 1);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view part(path.data() + at + 1, end - at - 1);
        if ((part.empty() && end != path.size()) || part == "." || part == "..")
            return false;
        at = end;
    }
    return true;
}

bool FullPath(const std::string& path, std::string& full) {
    if (path.empty())
        return false;
    // A refresh of many files asks for each of them, and their paths are mostly plain already.
    if (IsPlainAbsolute(path)) {
        full = path;
        return true;
    }
    std::string joined = path;
    if (!IsPathSeparator(path[0])) {
        std::string cwd = CurrentFolder();
        if (cwd.empty())
            return false;
        joined = cwd + "/" + path;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < joined.size()) {
        size_t end = joined.find_first_of("/\\", i);
        if (end == std::string::npos)
            end = joined.size();
        std::string part = joined.substr(i, end - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    full.clear();
    for (const std::string& part : parts)
        full += "/" + part;
    if (full.empty() || IsPathSeparator(path.back()))
        full += "/";
    return true;
}

std::string FullPathOrAsGiven(const std::string& path) {
    std::string full;
    return FullPath(path, full) ? full : path;
}
