/*
 * Reads and writes numbers without the C library's locale-bound functions. The whole-number
 * readers share ParseWhole, which skips blanks and gathers sign, magnitude and an overflow mark;
 * each reader then clamps or wraps that to its own type. TextToReal handles blanks, sign and the
 * 0x prefix itself and leaves the digits to std::from_chars, while RealToText goes through
 * std::to_chars.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than any digit value, so in base 10 or 16 it ends the number.
    return 99;
}

// An optional sign and digits; the magnitude saturates at UINT64_MAX.
struct Parsed {
    bool negative = false;
    uint64_t magnitude = 0;
    // Once set it stays set, and the magnitude is then no longer the number read, so the readers
    // test this first.
    bool overflow = false;
};

Parsed ParseWhole(std::string_view text, int base) {
    Parsed p;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        p.negative = text[i++] == '-';
    // The prefix counts only with a hex digit behind it: "0x" or "0xg" stops at the x and reads as
    // 0. Or-ing 0x20 folds X to x.
    if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x' &&
        DigitValue(i + 2 < text.size() ? text[i + 2] : 0) < 16)
        i += 2;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i]);
        if (d >= base)
            break;
        // Tested before multiplying, since the product itself could wrap: in base 10 with digit 6,
        // a magnitude above 1844674407370955160 overflows.
        if (p.magnitude > (UINT64_MAX - uint64_t(d)) / uint64_t(base))
            p.overflow = true;
        else
            p.magnitude = p.magnitude * uint64_t(base) + uint64_t(d);
    }
    return p;
}

} // namespace

int32_t TextToInt32(std::string_view text, int base) {
    const Parsed p = ParseWhole(text, base);
    // The negative side reaches one further: magnitude 0x80000000 is INT32_MIN itself, and
    // negating in 64 bits avoids overflow.
    if (p.negative)
        return (p.overflow || p.magnitude > 0x80000000ull) ? INT32_MIN : int32_t(-int64_t(p.magnitude));
    return (p.overflow || p.magnitude > 0x7FFFFFFFull) ? INT32_MAX : int32_t(p.magnitude);
}

uint32_t TextToUInt32(std::string_view text, int base) {
    const Parsed p = ParseWhole(text, base);
    if (p.overflow || p.magnitude > 0xFFFFFFFFull)
        return UINT32_MAX;
    const uint32_t v = uint32_t(p.magnitude);
    // Wraps modulo 2^32: "-5" gives 4294967291.
    return p.negative ? uint32_t(0u - v) : v;
}

int64_t TextToInt64(std::string_view text) {
    const Parsed p = ParseWhole(text, 10);
    constexpr uint64_t kMax = uint64_t(INT64_MAX);
    // Subtracting unsigned lets magnitude 2^63 become INT64_MIN without signed overflow.
    if (p.negative)
        return (p.overflow || p.magnitude > kMax + 1) ? INT64_MIN : int64_t(0 - p.magnitude);
    return (p.overflow || p.magnitude > kMax) ? INT64_MAX : int64_t(p.magnitude);
}

uint64_t TextToUInt64(std::string_view text) {
    const Parsed p = ParseWhole(text, 10);
    const uint64_t v = p.overflow ? UINT64_MAX : p.magnitude;
    // An overflowing negative number stays at the largest value instead of wrapping to 1.
    return (p.negative && !p.overflow) ? 0 - v : v;
}

double TextToReal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // from_chars takes a sign of its own; a second one is not a number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return 0;
    std::chars_format format = std::chars_format::general;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x') {
        const char next = i + 2 < text.size() ? text[i + 2] : 0;
        if (DigitValue(next) < 16 || (next == '.' && i + 3 < text.size() && DigitValue(text[i + 3]) < 16)) {
            // from_chars takes hex digits without the prefix, so it is stepped over.
            format = std::chars_format::hex;
            i += 2;
        }
    }
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0;
    const auto result = std::from_chars(first, last, value, format);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: infinity when too large, 0 when too small, as the C library gives.
        long double wide = 0;
        if (std::from_chars(first, last, wide, format).ec == std::errc()) {
            value = double(wide);
        } else {
            const std::string_view number(first, size_t(result.ptr - first));
            const size_t e = number.find_first_of(format == std::chars_format::hex ? "pP" : "eE");
            value = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-' ? 0 : HUGE_VAL;
        }
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    // The sign is applied last, so "-0" gives negative zero.
    return negative ? -value : value;
}

std::string RealToText(double value, int decimals) {
    // Room for the widest fixed form: the sign, 309 digits of DBL_MAX, the point, the decimals.
    std::string text(size_t(std::numeric_limits<double>::max_exponent10) + 3 + size_t(decimals), '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    // to_chars adds no terminator but says where it ended; the unused tail is cut.
    text.resize(size_t(result.ptr - text.data()));
    return text;
}
