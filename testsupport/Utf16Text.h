// Text as a UTF-16 file holds it: the byte-order mark, then each Latin-1 character as one unit.
#pragma once

#include <string>

inline std::string Utf16WithMark(const std::string& latin1, bool littleEndian = true) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : latin1) {
        out += littleEndian ? c : '\0';
        out += littleEndian ? '\0' : c;
    }
    return out;
}
