// A user's plain text file is read by its mark, else as UTF-8 where it is well-formed UTF-8, else
// as code page 1252, and becomes the program's text or is refused with the character by name.
#include "common/UserTextFile.h"

#include <gtest/gtest.h>

namespace {

// Builds the bytes of a UTF-16 file, mark included, independent of the byte order of the machine.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Goes by code unit, so a character beyond U+FFFF is written as its two surrogates.
    for (const char16_t unit : text) {
        // U+20AC splits into 20 and AC, written in that order for big-endian and as AC 20 for
        // little-endian.
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// "déjà vu, 5 €" in the program's text.
const std::string kText = "d\xE9j\xE0 vu, 5 \x80";

TEST(UserTextFile, EachFormBecomesTheProgramsText) {
    // The form and the text are checked separately: plain ASCII and an empty file count as UTF-8,
    // although code page 1252 would give the same text.
    const struct {
        std::string bytes;
        ETextFileForm form;
        std::string text;
        const char* why;
    } rows[] = {
        {"plain ASCII\r\n", ETextFileForm::Utf8, "plain ASCII\r\n", "ASCII is UTF-8 and itself"},
        {"d\xC3\xA9j\xC3\xA0 vu, 5 \xE2\x82\xAC", ETextFileForm::Utf8, kText,
         "UTF-8 as Linux editors write it"},
        {kText, ETextFileForm::CodePage1252, kText,
         "code page 1252 is not UTF-8 and stays as it is"},
        {"\x81\x8D\x8F\x90\x9D", ETextFileForm::CodePage1252, "\x81\x8D\x8F\x90\x9D",
         "the bytes 1252 leaves open stay"},
        {"\xEF\xBB\xBF"
         "d\xC3\xA9j\xC3\xA0 vu, 5 \xE2\x82\xAC",
         ETextFileForm::Utf8WithMark, kText, "a UTF-8 mark is left out"},
        {Utf16(u"d\u00e9j\u00e0 vu, 5 \u20ac", false), ETextFileForm::Utf16LEWithMark, kText,
         "UTF-16 little-endian"},
        {Utf16(u"d\u00e9j\u00e0 vu, 5 \u20ac", true), ETextFileForm::Utf16BEWithMark, kText,
         "UTF-16 big-endian"},
        {"\xEF\xBB\xBF", ETextFileForm::Utf8WithMark, "", "a mark alone"},
        {"", ETextFileForm::Utf8, "", "an empty file"},
        {"caf\xC3\xA9 \xE9", ETextFileForm::CodePage1252, "caf\xC3\xA9 \xE9",
         "UTF-8 with one byte that is not: code page 1252, every byte kept"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(TextFileFormOf(row.bytes), row.form);
        // Filled beforehand to show that the result replaces the old content, also where the file
        // is empty or holds a mark alone.
        std::string text = "old";
        CTextFileFault fault;
        EXPECT_TRUE(UserTextToProgramText(row.bytes, text, &fault));
        EXPECT_EQ(text, row.text);
    }
}

TEST(UserTextFile, ACharacterThe1252TextCannotHoldIsNamedWithItsLineAndOffset) {
    const struct {
        // Offsets count bytes of the file from 0, mark included, and lines count from 1. In the
        // first row "Read me.\n" is 9 bytes, "Caf" 3, the accented letter 2 and the space 1, so
        // the fault is at 15. In the UTF-16 row the mark takes 2 bytes and four units take 8,
        // which gives 10.
        std::string bytes;
        std::string fault;
        std::string before;
    } rows[] = {
        {"Read me.\nCaf\xC3\xA9 \xE4\xB8\xAD.\n", "character U+4E2D at line 2 (byte offset 15)",
         "Read me.\nCaf\xE9 "},
        {"\xEF\xBB\xBF\xD0\x96", "character U+0416 at line 1 (byte offset 3)", ""},
        {Utf16(u"a\nb\n\U0001F600", false), "character U+01F600 at line 3 (byte offset 10)",
         "a\nb\n"},
        {Utf16(u"\u4e2d", true), "character U+4E2D at line 1 (byte offset 2)", ""},
        {"\xEF\xBB\xBF"
         "ab\xE9",
         "bytes that are not UTF-8 at line 1 (byte offset 5)", "ab"},
        {Utf16(u"ab", false) + "c", "bytes that are not UTF-16LE at line 1 (byte offset 6)", "ab"},
        {Utf16(u"a", true) + "\xD8\x3D" + std::string("\x00\x41", 2),
         "bytes that are not UTF-16BE at line 1 (byte offset 4)", "a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fault);
        std::string text;
        CTextFileFault fault;
        EXPECT_FALSE(UserTextToProgramText(row.bytes, text, &fault));
        EXPECT_EQ(TextFileFaultText(fault), row.fault);
        // A refusal still leaves the converted part in front of the fault in the text, so a caller
        // must go by the return value and not by whether the text is empty.
        EXPECT_EQ(text, row.before);
    }
}

TEST(UserTextFile, ItsCharactersAreEveryCharacterWhateverTheProgramsTextHolds) {
    EXPECT_EQ(TextFileCharacters("\xE4\xB8\xAD \xE2\x82\xAC"), U"\u4e2d \u20ac");
    // The byte 80 cannot start a UTF-8 character, so the whole text is read as code page 1252,
    // where it is the euro sign.
    EXPECT_EQ(TextFileCharacters("\x80 caf\xE9"), U"\u20ac caf\u00e9");
    EXPECT_EQ(TextFileCharacters(Utf16(u"\U0001F600!", true)), U"\U0001F600!");
    // The bytes 3D D8 are the unit D83D, a first surrogate, and the single "b" is half a unit.
    // Each gives one replacement character instead of a refusal.
    EXPECT_EQ(TextFileCharacters(Utf16(u"a", false) + "\x3D\xD8" + "b"), U"a\uFFFD\uFFFD")
        << "a lone surrogate, an odd byte";
    // The mark settles the form as UTF-8, so the bad byte FF is replaced and the reading does not
    // fall back to code page 1252. The literal is split because "b" is a hex digit and would join
    // the escape.
    EXPECT_EQ(TextFileCharacters("\xEF\xBB\xBF"
                                 "a\xFF"
                                 "b"),
              U"a\uFFFDb");
}

} // namespace
