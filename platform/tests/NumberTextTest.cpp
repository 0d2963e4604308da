/*
 * Checks that numbers are read from text as the C library reads them, and that reals are written
 * as printf writes them with fixed decimals. Tables pair a text with the value expected, covering
 * white space, signs, trailing text, missing digits and values out of range. The last test repeats
 * a few of these under a locale whose decimal sign is a comma, where results must stay the same
 * although the C library's own change.
 */
#include "platform/NumberText.h"
#include "testsupport/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

struct WholeRow {
    const char* text;
    int32_t int32;
    uint32_t uint32;
    const char* why;
};

TEST(NumberText, WholeNumbersReadLikeTheCLibrary) {
    // Out of range, the two forms part ways. "-2147483649" clamps to INT32_MIN when signed, but
    // unsigned it wraps to 4294967296 - 2147483649 = 2147483647; "4294967296" has no minus sign
    // and clamps to UINT32_MAX.
    const WholeRow rows[] = {
        {"42", 42, 42u, "plain"},
        {" \t\n-17", -17, uint32_t(-17), "leading white space and a sign; the unsigned form wraps as strtoul"},
        {"+8", 8, 8u, "a plus sign"},
        {"12abc", 12, 12u, "stops at the first non-digit"},
        {"2.9", 2, 2u, "a decimal point ends a whole number"},
        {"", 0, 0u, "empty"},
        {"abc", 0, 0u, "no digits"},
        {"- 5", 0, 0u, "a sign must touch its digits"},
        {"2147483648", INT32_MAX, 2147483648u, "one above the signed range clamps"},
        {"-2147483649", INT32_MIN, 2147483647u, "one below it clamps"},
        {"99999999999999999999999", INT32_MAX, UINT32_MAX, "far beyond 64 bits clamps too"},
        {"4294967296", INT32_MAX, UINT32_MAX, "one above the unsigned range"},
    };
    for (const WholeRow& row : rows) {
        EXPECT_EQ(TextToInt32(row.text), row.int32) << row.why << ": " << row.text;
        EXPECT_EQ(TextToUInt32(row.text), row.uint32) << row.why << ": " << row.text;
    }
    EXPECT_EQ(TextToInt32("0x1F", 16), 31) << "hexadecimal after 0x";
    EXPECT_EQ(TextToUInt32("ff00ff", 16), 0xFF00FFu);
    // The 0 is read as a digit and reading stops at the x, so the prefix counts only when a hex
    // digit follows it.
    EXPECT_EQ(TextToInt32("0xg", 16), 0) << "0x without a digit is the number 0";
    // The lowest 64-bit value is read exactly, while the next line is one above the highest and
    // clamps.
    EXPECT_EQ(TextToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(TextToInt64("9223372036854775808"), INT64_MAX);
    EXPECT_EQ(TextToUInt64("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(TextToUInt64("18446744073709551616"), UINT64_MAX);
}

struct RealRow {
    const char* text;
    double value;
    const char* why;
};

TEST(NumberText, RealNumbersReadLikeAtofInTheCLocale) {
    // Every value here is exact in binary, so the loop can compare with plain equality. "0x1p3" is
    // 1 times 2 to the power 3, which is 8.
    const RealRow rows[] = {
        {"2.5", 2.5, "a decimal point"},
        {"  -1.25e2xyz", -125.0, "white space, sign, exponent, trailing text"},
        {"+.5", 0.5, "plus sign and no whole part"},
        {"7", 7.0, "a whole number"},
        {"2,5", 2.0, "a comma is not a decimal point"},
        {"0x1p3", 8.0, "hexadecimal with a binary exponent"},
        {"1e-400", 0.0, "too small for a double"},
        {"", 0.0, "empty"},
        {"--1", 0.0, "two signs"},
        {"+-1", 0.0, "two signs the other way round"},
        {"x1", 0.0, "no number at the start"},
    };
    for (const RealRow& row : rows)
        EXPECT_EQ(TextToReal(row.text), row.value) << row.why << ": " << row.text;
    // The largest double is about 1.8e308, so 1e400 overflows to infinity rather than stopping at
    // that maximum.
    EXPECT_EQ(TextToReal("1e400"), HUGE_VAL) << "too large for a double";
    EXPECT_EQ(TextToReal("-1e99999"), -HUGE_VAL) << "too large even for a long double";
    EXPECT_EQ(TextToReal("-INF"), -std::numeric_limits<double>::infinity());
    // A NaN is equal to nothing, itself included, so an equality check would fail here.
    EXPECT_TRUE(std::isnan(TextToReal("nan")));
}

TEST(NumberText, RealNumbersWriteLikePrintfWithFixedDecimals) {
    EXPECT_EQ(RealToText(1.5, 6), "1.500000");
    EXPECT_EQ(RealToText(-0.0001, 6), "-0.000100");
    EXPECT_EQ(RealToText(2.9, 6), "2.900000");
    // 0.5 is exact in binary and thus a true tie between 0 and 1; the even one is 0.
    EXPECT_EQ(RealToText(0.5, 0), "0") << "halfway rounds to even, as printf does";
    EXPECT_EQ(RealToText(1e20, 2), "100000000000000000000.00");
    const double largest = std::numeric_limits<double>::max();
    // The text needs a sign, 309 digits, a point, 6 decimals and the closing NUL, 318 characters
    // in all, so 400 hold it.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.6f", -largest);
    EXPECT_EQ(RealToText(-largest, 6), expected) << "the widest fixed form fits";
}

TEST(NumberText, ReadAndWriteWithADecimalPointUnderACommaDecimalLocale) {
    CCommaDecimalLocale locale;
    // The locale may not be available on the machine; the test is then skipped, since its checks
    // would prove nothing.
    if (!locale.SkipReason().empty())
        GTEST_SKIP() << locale.SkipReason();
    const std::string text = "2.5";
    // Shows that the comma locale is really in force; without this the checks below could pass
    // under the plain C locale.
    ASSERT_EQ(std::atof(text.c_str()), 2.0) << "the C library stops at the point under this locale";
    EXPECT_EQ(TextToReal("2.5"), 2.5);
    // The comma still ends the number, even though this locale would take it as the decimal sign.
    EXPECT_EQ(TextToReal("2,5"), 2.0);
    EXPECT_EQ(RealToText(1.5, 6), "1.500000");
    EXPECT_EQ(TextToInt32(" -1234"), -1234);
}

} // namespace
