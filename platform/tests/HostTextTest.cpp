/*
 * Checks the conversion between program text in code page 1252 and UTF-8, in both directions and
 * for input that has no counterpart. One table holds pairs that must convert each way, and a loop
 * over the 256 byte values shows that the round trip loses nothing. A second table holds UTF-8
 * that must be refused, with the place and kind of the first fault and the spelling used for it in
 * messages.
 */
#include "platform/HostText.h"

#include <gtest/gtest.h>

namespace {

struct TextRow {
    std::string text;  // program text (code page 1252)
    std::string utf8;
    const char* why;
};

// Rows are std::string so that the last one can give its length: built from the bare literal, it
// would end at the NUL and hold 3 characters, not 6.
const TextRow kTextRows[] = {
    {"plain.txt", "plain.txt", "ASCII passes unchanged"},
    {"caf\xE9", "caf\xC3\xA9", "e acute is one byte here, two in UTF-8"},
    {"\x80", "\xE2\x82\xAC", "the euro sign sits at 80 in the code page"},
    {"\x9F\xFF", "\xC5\xB8\xC3\xBF", "capital and small y diaeresis are apart"},
    {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
     "the five open bytes stand for their controls, so they come back"},
    {std::string("nul\0in", 6), std::string("nul\0in", 6), "a NUL is a character like any other"},
};

TEST(HostText, ProgramTextAndUtf8MeetOneToOne) {
    for (const TextRow& row : kTextRows) {
        EXPECT_EQ(TextToUtf8(row.text), row.utf8) << row.why;
        std::string back;
        EXPECT_TRUE(Utf8ToText(row.utf8, back)) << row.why;
        EXPECT_EQ(back, row.text) << row.why;
    }
    // The counter is an int because one of 8 bits could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, char(b));
        std::string back;
        ASSERT_TRUE(Utf8ToText(TextToUtf8(one), back)) << b;
        EXPECT_EQ(back, one) << b;
    }
}

struct FaultRow {
    std::string utf8;
    // Counted in bytes of the UTF-8 input, from 0: "caf\xE9" fails at 3, after three good letters.
    size_t offset;
    char32_t character;
    std::string forMessage;
    const char* why;
};

// The first three rows are well-formed UTF-8 with a character outside the code page, shown as
// <U+...>; the others are malformed, and each of their bad bytes is shown by itself, as <C0><AF>.
const FaultRow kFaultRows[] = {
    {"a\xD0\x96.txt", 1, 0x416, "a<U+0416>.txt", "Cyrillic has no byte in the code page"},
    {"\xE6\x97\xA5", 0, 0x65E5, "<U+65E5>", "CJK neither"},
    {"x\xF0\x9F\x98\x80", 1, 0x1F600, "x<U+01F600>", "an emoji is one character above U+FFFF"},
    {"caf\xE9", 3, CTextConversionFault::kNotUtf8, "caf<E9>", "a lone Latin-1 byte is not UTF-8"},
    {"\xC0\xAF", 0, CTextConversionFault::kNotUtf8, "<C0><AF>", "an overlong slash is refused"},
    {"\xED\xA0\x80", 0, CTextConversionFault::kNotUtf8, "<ED><A0><80>", "a surrogate is refused"},
    {"\xE2\x82", 0, CTextConversionFault::kNotUtf8, "<E2><82>", "a character cut short"},
};

TEST(HostText, Utf8ThatCannotBeHeldNamesItsFirstFaultAndIsNamedInMessages) {
    for (const FaultRow& row : kFaultRows) {
        std::string text;
        CTextConversionFault fault;
        EXPECT_FALSE(Utf8ToText(row.utf8, text, &fault)) << row.why;
        EXPECT_EQ(fault.offset, row.offset) << row.why;
        EXPECT_EQ(fault.character, row.character) << row.why;
        EXPECT_EQ(Utf8ToTextForMessage(row.utf8), row.forMessage) << row.why;
        // Binds only the malformed rows, which must not pass as well formed; for a row that names
        // a real character the condition is false whatever the function returns.
        EXPECT_FALSE(IsWellFormedUtf8(row.utf8) && row.character == CTextConversionFault::kNotUtf8)
            << row.why;
    }
    EXPECT_EQ(CharacterLabel(0x20AC), "U+20AC");
    EXPECT_EQ(CharacterLabel(0x1F600), "U+01F600");
    EXPECT_EQ(CharacterLabel(CTextConversionFault::kNotUtf8), "not UTF-8");
}

}  // namespace
