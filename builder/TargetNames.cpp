#include "builder/TargetNames.h"

#include "platform/PathSeparators.h"

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

std::string TargetPathFault(std::string_view path) {
    for (char c : path)
        if (IsControl(static_cast<unsigned char>(c)))
            return "holds a control character";
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]))
        return "is a network path";
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        return "names a drive";
    if (!path.empty() && IsPathSeparator(path[0]))
        return "is an absolute path";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        if (path.substr(start, end - start) == "..")
            return "steps out of its folder with \"..\"";
        start = end + 1;
    }
    return std::string();
}

std::string PrintableName(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte)) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}
