/*
 * Applies the header's one-character case rules to whole strings. Comparison, prefix test and hash
 * all fold through AsciiUpper, so they agree on which names are equal.
 */
#include "platform/TextCase.h"

#include <cstdint>

std::string AsciiUpperCase(std::string text) {
    for (char& c : text)
        c = AsciiUpper(c);
    return text;
}

std::string AsciiLowerCase(std::string text) {
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

size_t CAsciiNoCaseHash::operator()(std::string_view text) const {
    // FNV-1a over the upper-case bytes.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // The fold must match AsciiEqualNoCase, or equal names would hash apart; the cast keeps
        // bytes from 0x80 up from sign-extending.
        hash ^= static_cast<unsigned char>(AsciiUpper(c));
        hash *= 1099511628211ull;
    }
    return size_t(hash);
}

bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Not for UTF-8 text: its lead byte 0xE2 would become 0xC2.
std::string Latin1UpperCase(std::string text) {
    for (char& c : text)
        c = Latin1Upper(c);
    return text;
}

std::string Latin1LowerCase(std::string text) {
    for (char& c : text)
        c = Latin1Lower(c);
    return text;
}
