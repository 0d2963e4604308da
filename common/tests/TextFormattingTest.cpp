/*
 * Fixes the exact output of the small text helpers: numbers and file sizes for display,
 * shortening, escapes for control characters, simple tests on text, and the font names of an RTF
 * document. The helpers are free functions and each test stands alone. Many rows sit right at a
 * limit where the output changes form.
 */
#include "common/TextFormatting.h"

#include <gtest/gtest.h>

TEST(TextFormatting, GroupsDigitsInThrees) {
    EXPECT_EQ(FormatNumberWithGroups(uint64_t(0)), "0");
    EXPECT_EQ(FormatNumberWithGroups(uint64_t(999)), "999");
    EXPECT_EQ(FormatNumberWithGroups(uint64_t(1000)), "1,000");
    EXPECT_EQ(FormatNumberWithGroups(uint64_t(123456)), "123,456");
    EXPECT_EQ(FormatNumberWithGroups(uint64_t(10000000000ull)), "10,000,000,000");
    EXPECT_EQ(FormatNumberWithGroups(uint32_t(1234567)), "1,234,567");
    // Fractions are rounded to the nearest whole number before grouping.
    EXPECT_EQ(FormatNumberWithGroups(1234567.6), "1,234,568");
    EXPECT_EQ(FormatNumberWithGroups(0.0L), "0");
    // 1e20 is larger than a 64-bit integer can hold, so the floating-point form must not pass
    // through one.
    EXPECT_EQ(FormatNumberWithGroups(1e20L), "100,000,000,000,000,000,000");
    EXPECT_EQ(FormatNumberWithGroups(-123.0), "-123") << "no separator after the sign";
    EXPECT_EQ(FormatNumberWithGroups(-1234.0), "-1,234");
}

TEST(TextFormatting, FileSizes) {
    struct Row {
        // Below 1048576 bytes the size is in whole K, cut off and at least 1: 1536 / 1024 = 1.5
        // gives "1 K". From there it is MB with one decimal, also cut off, so one byte under 99 MB
        // gives 98.9. From 99 MB on the decimal is dropped.
        uint64_t bytes;
        const char* expected;
    };
    const Row rows[] = {
        {0, "1 K"},          {1023, "1 K"},          {1536, "1 K"},
        {1048575, "1023 K"}, {1572864, "1.5 MB"},    {99ull * 1048576 - 1, "98.9 MB"},
        {99ull * 1048576, "99 MB"}, {104857600, "100 MB"}, {5ull << 40, "5242880 MB"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatFileSize(row.bytes), row.expected) << row.bytes;
}

TEST(TextFormatting, TruncateWithEllipsis) {
    // The dots count towards the limit: 5 characters + 3 dots = 8. With a limit below 3 the dots
    // still come whole, so the result can be longer than the limit.
    EXPECT_EQ(TruncateWithEllipsis("0123456789", 8), "01234...");
    EXPECT_EQ(TruncateWithEllipsis("0123456789", 10), "0123456789");
    EXPECT_EQ(TruncateWithEllipsis("0123456789", 2), "...");
    EXPECT_EQ(TruncateWithEllipsis("", -1), "...");
}

TEST(TextFormatting, EscapesRoundTripLineBreaksAndTabs) {
    EXPECT_EQ(EscapeControlCharacters("one\r\ntwo\nthree\tfour"), "one\\ntwo\\nthree\\tfour");
    std::string text = "a\\r\\nb\\nc\\td";
    // False turns escapes into characters, true does the reverse. Both "\r\n" and a lone "\n"
    // become CR LF, and both come back as "\n", so the first spelling is not restored.
    ConvertEscapes(text, false);
    EXPECT_EQ(text, "a\r\nb\r\nc\td");
    ConvertEscapes(text, true);
    EXPECT_EQ(text, "a\\nb\\nc\\td");
    EXPECT_EQ(LineBreaksToSpaces("a\r\nb\nc\rd"), "a b c\rd");
    EXPECT_EQ(SpacesToUnderscores(" a b "), "_a_b_");
}

// Text from outside (a constants file, say) is shown without a single control character, so that
// an escape sequence or a bell in it never acts on the terminal or the window that shows it.
TEST(TextFormatting, EscapedTextHoldsNoControlCharacter) {
    struct Row {
        // These are strings with a length, not pointers, so that the row with a NUL keeps the byte
        // after it.
        std::string text, escaped, why;
    };
    const Row rows[] = {
        {"a\r\nb\nc\td", "a\\nb\\nc\\td", "the language files' form"},
        {"a\rb", "a\\rb", "a lone CR"},
        {"\x1B[2J\x07", "\\x1B[2J\\x07", "an escape sequence and a bell"},
        {std::string("a\0b", 3), "a\\x00b", "a NUL"},
        {"\x7F\x1F\x80\xFF", "\\x7F\\x1F\x80\xFF", "DEL and the last C0 code; 8-bit letters stay"},
        {"\r\r\n", "\\r\\n", "CR then CR LF"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EscapeControlCharacters(row.text), row.escaped) << row.why;
}

TEST(TextFormatting, ReplaceFirst) {
    std::string text = "a-b-c";
    EXPECT_TRUE(ReplaceFirst(text, "-", "+"));
    EXPECT_EQ(text, "a+b-c");
    EXPECT_FALSE(ReplaceFirst(text, "x", "y"));
    EXPECT_EQ(text, "a+b-c");
    // An empty pattern is found at position 0, so the new text is put in front.
    EXPECT_TRUE(ReplaceFirst(text, "", ">"));
    EXPECT_EQ(text, ">a+b-c");
}

TEST(TextFormatting, TextTests) {
    // An empty text passes, so a caller that needs a number must check for emptiness itself.
    EXPECT_TRUE(IsDigitText("", false));
    EXPECT_TRUE(IsDigitText("0123", false));
    EXPECT_FALSE(IsDigitText("-12", false));
    EXPECT_TRUE(IsDigitText("-12", true));
    EXPECT_FALSE(IsDigitText("1-2", true)) << "a sign only counts in front";
    EXPECT_TRUE(IsWebAddress("HTTPS://example.org"));
    EXPECT_TRUE(IsWebAddress("Mailto:x@y"));
    // The test looks at the first letters alone, without regard to case, so the bare scheme name
    // is enough.
    EXPECT_TRUE(IsWebAddress("ftp"));
    EXPECT_FALSE(IsWebAddress("www.example.org"));
    EXPECT_FALSE(IsWebAddress("ht"));
    // The separators become "=" and "&" in turn. The literals are split because a hex escape takes
    // in every hex digit that follows, and "\x011" would be one character.
    EXPECT_EQ(SeparatorsToQuery("a\x01" "1\x01" "b\x01" "2"), "a=1&b=2");
    EXPECT_EQ(XorText(XorText("secret\xFF", 0x5A), 0x5A), "secret\xFF");
    // 0x41 xor 0x20 is 0x61. Applying the same key twice gives the text back, as the line above
    // shows.
    EXPECT_EQ(XorText("A", 0x20), "a");
}

TEST(TextFormatting, ListedCodesAreExactlyTheRanges) {
    const std::vector<int> listed = {2, 14, 17, 22, 28, 38, 42, 46, 50, 63, 70, 80, 100, 105, 200, 201};
    // Holds the neighbours of listed codes, so a range that is one too wide fails: 199 and 202
    // stand around 200 and 201.
    const std::vector<int> unlisted = {0, 1, 15, 16, 23, 27, 39, 41, 47, 49, 64, 69, 81, 99, 106, 199, 202, -3};
    for (int code : listed)
        EXPECT_TRUE(IsListedCode(code)) << code;
    for (int code : unlisted)
        EXPECT_FALSE(IsListedCode(code)) << code;
}

TEST(TextFormatting, RtfFontNamesComeFromTheFontTableOnly) {
    // Semicolons also occur in the colour table and in the body, so splitting the whole document
    // at them would give false names.
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}"
                            "{\\colortbl ;\\red255\\green0\\blue0;}\\f0 Hello; world;}";
    // Names are appended, so what the caller already has in the list stays in front.
    std::vector<std::string> names = {"kept"};
    EXPECT_EQ(GetRtfFontNames(rtf, names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "Arial", "Times New Roman"}));

    std::vector<std::string> none;
    GetRtfFontNames("{\\rtf1 plain; text;}", none);
    EXPECT_TRUE(none.empty());
}
