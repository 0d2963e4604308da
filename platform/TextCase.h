// Letter case of 8-bit text, decided here and never by the process locale: a Qt program takes
// the locale from the desktop, and a Latin-1 desktop would otherwise fold "é" into "É" where a
// file format folds only A-Z.
//
// Two rules, each with one name:
// - ASCII: only A-Z and a-z pair up. For names that a file format or the target system compares
//   without regard to case: file names and masks, registry keys, profile sections and keys,
//   element and attribute names, URL schemes, keywords.
// - 8-bit text (bytes 0-255 are the code points U+0000-U+00FF): a-z and the small letters
//   U+00E0-U+00FE pair with A-Z and U+00C0-U+00DE, except the signs U+00F7 and U+00D7. "ß" and
//   "ÿ" have no one-byte capital and keep their form, so every byte stays one byte. For text
//   that people search and sort.
#pragma once

#include <string>
#include <string_view>

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string AsciiUpperCase(std::string text);
std::string AsciiLowerCase(std::string text);
bool AsciiEqualNoCase(std::string_view a, std::string_view b);
bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix);

// A hash of a name that is the same for names equal without regard to ASCII case, so that
// tables look names up without making upper-case copies of them.
struct CAsciiNoCaseHash {
    size_t operator()(std::string_view text) const;
};

constexpr char Latin1Upper(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7) ? char(b - 0x20) : c;
}

std::string Latin1UpperCase(std::string text);

constexpr char Latin1Lower(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7) ? char(b + 0x20) : c;
}

std::string Latin1LowerCase(std::string text);

// A letter of 8-bit text: A-Z, a-z and U+00C0-U+00FF without the signs U+00D7 and U+00F7.
constexpr bool IsLatin1Letter(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}
