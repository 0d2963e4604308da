/*
 * Checks two sets of case rules for 8-bit text: one that folds only A to Z, and one that also
 * folds the accented Latin-1 letters. A table pins down single bytes, then whole texts,
 * comparisons and hashes are tried, and last the independence from the process locale and the
 * round trip between capitals and small letters.
 */
#include "platform/TextCase.h"
#include "testsupport/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// One input byte with the result expected from each function; letter is the answer expected of
// IsLatin1Letter, which is true even for letters that have no other case here.
struct FoldRow {
    unsigned char byte;
    unsigned char asciiUpper;
    unsigned char asciiLower;
    unsigned char latin1Upper;
    bool letter;
    const char* why;
};

const FoldRow kFoldRows[] = {
    {'a', 'A', 'a', 'A', true, "small ASCII letter"},
    {'Z', 'Z', 'z', 'Z', true, "capital ASCII letter"},
    {'@', '@', '@', '@', false, "just before A"},
    {'[', '[', '[', '[', false, "just after Z"},
    {'`', '`', '`', '`', false, "just before a"},
    {'{', '{', '{', '{', false, "just after z"},
    {0xE9, 0xE9, 0xE9, 0xC9, true, "e acute: only the 8-bit rule folds it"},
    {0xC9, 0xC9, 0xC9, 0xC9, true, "E acute is already a capital"},
    {0xE0, 0xE0, 0xE0, 0xC0, true, "first small accented letter"},
    {0xFE, 0xFE, 0xFE, 0xDE, true, "thorn, the last one with a capital"},
    {0xF7, 0xF7, 0xF7, 0xF7, false, "division sign between the small letters"},
    {0xD7, 0xD7, 0xD7, 0xD7, false, "multiplication sign between the capitals"},
    {0xDF, 0xDF, 0xDF, 0xDF, true, "sharp s has no one-byte capital"},
    {0xFF, 0xFF, 0xFF, 0xFF, true, "y diaeresis has no one-byte capital"},
    {0xBF, 0xBF, 0xBF, 0xBF, false, "inverted question mark, just before the letters"},
};

TEST(TextCase, AsciiRuleFoldsOnlyAToZAndTheEightBitRuleTheAccentedLettersToo) {
    for (const FoldRow& row : kFoldRows) {
        // Where char is signed, 0xE9 becomes -23, so the results are cast back to uint8_t before
        // they are compared with the table's 233.
        const char c = char(row.byte);
        EXPECT_EQ(uint8_t(AsciiUpper(c)), row.asciiUpper) << row.why;
        EXPECT_EQ(uint8_t(AsciiLower(c)), row.asciiLower) << row.why;
        EXPECT_EQ(uint8_t(Latin1Upper(c)), row.latin1Upper) << row.why;
        EXPECT_EQ(IsLatin1Letter(c), row.letter) << row.why;
    }
}

TEST(TextCase, WholeTextsKeepTheirLengthAndCompareByTheAsciiRule) {
    EXPECT_EQ(AsciiUpperCase("Caf\xE9 b\xE4r"), "CAF\xE9 B\xE4R");
    EXPECT_EQ(AsciiLowerCase("CAF\xC9 X"), "caf\xC9 x");
    EXPECT_EQ(Latin1UpperCase("caf\xE9 \xDF\xF7"), "CAF\xC9 \xDF\xF7");

    EXPECT_TRUE(AsciiEqualNoCase("Setup.EXE", "setup.exe"));
    EXPECT_FALSE(AsciiEqualNoCase("caf\xE9", "CAF\xC9")) << "accented letters are different names";
    EXPECT_FALSE(AsciiEqualNoCase("abc", "abcd"));
    EXPECT_TRUE(AsciiEqualNoCase("", ""));
    EXPECT_TRUE(AsciiStartsWithNoCase("HTTP://host", "http://"));
    EXPECT_FALSE(AsciiStartsWithNoCase("http", "http://")) << "shorter than the prefix";
    EXPECT_TRUE(AsciiStartsWithNoCase("anything", ""));
}

// A hash container finds a name only if names that compare equal also hash equal. In the last pair
// the accented byte is the same on both sides and only the x differs in case.
TEST(TextCase, NamesEqualWithoutCaseHashAlike) {
    const CAsciiNoCaseHash hash;
    const std::pair<const char*, const char*> cases[] = {
        {"#ProductName#", "#PRODUCTNAME#"}, {"", ""}, {"a-Z_9", "A-z_9"}, {"\xE9x", "\xE9X"}};
    for (const auto& [a, b] : cases)
        EXPECT_EQ(hash(a), hash(b)) << a;
}

TEST(TextCase, NeitherRuleFollowsTheProcessLocale) {
    CCommaDecimalLocale locale;
    if (!locale.SkipReason().empty())
        GTEST_SKIP() << locale.SkipReason();
    // Proves that the locale really changes the C library's folding; otherwise the checks below
    // would pass without showing anything.
    ASSERT_EQ(CCommaDecimalLocale::LibraryUpper(0xE9), 0xC9) << "the C library folds e acute under this locale";
    EXPECT_FALSE(AsciiEqualNoCase("\xE9", "\xC9"));
    EXPECT_EQ(AsciiUpperCase("\xE9t\xE9"), "\xE9T\xE9");
}

} // namespace

TEST(TextCase, EightBitLowerCaseIsTheInverseOfUpperCase) {
    EXPECT_EQ(Latin1LowerCase("CAF\xC9 \xDE\xD7\xDF Z"), "caf\xE9 \xFE\xD7\xDF z");
    // Bytes that a function leaves alone are skipped, since they have nothing to undo. 0xE9 goes
    // to 0xC9 and back in the first check, and 0xC9 makes the opposite trip in the second.
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        if (Latin1Upper(c) != c) {
            EXPECT_EQ(Latin1Lower(Latin1Upper(c)), c) << b;
        }
        if (Latin1Lower(c) != c) {
            EXPECT_EQ(Latin1Upper(Latin1Lower(c)), c) << b;
        }
    }
}
