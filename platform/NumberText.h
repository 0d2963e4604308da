// Numbers in the text of files, stored settings and checks. They never follow the process
// locale: a Qt program takes it from the desktop, and under a German one the C library writes
// "1,500000" and reads "2.5" as 2. "." is always the decimal point.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

// Whether the whole text is one decimal number in the range of NUMBER's type, which it gets: no
// blank, no "+", no other character before or after (a "-" only for a signed type).
template <typename Number> bool ReadWholeNumber(std::string_view text, Number& number) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number);
    return !text.empty() && error == std::errc() && end == last;
}

// Whole numbers read the way the C library's strtol and strtoul read them in the "C" locale:
// leading white space is skipped, an optional sign, then the digits of the base (base 16 also
// after "0x"), up to the first other character. A text without digits reads as 0; a value out
// of the type's range clamps. The unsigned forms take "-1" as the largest value, as strtoul does.
int32_t TextToInt32(std::string_view text, int base = 10);
uint32_t TextToUInt32(std::string_view text, int base = 10);
int64_t TextToInt64(std::string_view text);
uint64_t TextToUInt64(std::string_view text);

// A real number read the way the C library's atof reads it in the "C" locale: leading white
// space, an optional sign, a decimal or "0x" hexadecimal number with an optional exponent, or
// "inf" and "nan", up to the first other character; 0 for a text without a number.
double TextToReal(std::string_view text);

// A real number with that many decimals (0 or more), as printf's "%.*f" writes it in the "C"
// locale.
std::string RealToText(double value, int decimals);
