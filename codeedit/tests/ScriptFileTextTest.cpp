/*
 * Checks that a script file survives being opened and saved. The encoding is found from the bytes,
 * the bytes become UTF-8, and the same encoding turns that back, so the file must come out byte
 * for byte as it went in. A character the encoding cannot hold must be refused and named.
 */
#include "codeedit/ScriptFileText.h"

#include <gtest/gtest.h>

TEST(ScriptFileText, EveryFileReadsBackToItsOwnBytes) {
    using E = ScriptEncoding;
    struct Row {
        std::string bytes;
        E encoding;
        std::string utf8;
        const char* why;
    };
    // Strings with a NUL inside are given their length, since a plain literal would end at the
    // first NUL.
    const Row rows[] = {
        {"x = 1\r\n", E::CodePage1252, "x = 1\r\n", "ASCII stays in the program's code page"},
        {"s = \"caf\xE9 \x80\"", E::CodePage1252, "s = \"caf\xC3\xA9 \xE2\x82\xAC\"",
         "code page 1252"},
        {"s = \"caf\xC3\xA9\"", E::Utf8, "s = \"caf\xC3\xA9\"", "UTF-8 without a mark"},
        {"\xEF\xBB\xBFx = 1", E::Utf8WithMark, "x = 1", "a byte-order mark before ASCII"},
        {"\xEF\xBB\xBF\xD0\x96", E::Utf8WithMark, "\xD0\x96", "a byte-order mark before UTF-8"},
        {std::string("x\0=\0\xE9\0", 6), E::Utf16LE, "x=\xC3\xA9", "UTF-16LE without a mark"},
        {std::string("\xFE\xFF\0x\x04\x16", 6), E::Utf16BEWithMark, "x\xD0\x96", "UTF-16BE with its mark"},
        {std::string("s = \"a\0b\xC3\xA9\"", 11), E::Utf8, std::string("s = \"a\0b\xC3\xA9\"", 11),
         "a NUL byte"},
        {std::string("s = \"a\0b\xE9\"", 10), E::CodePage1252,
         std::string("s = \"a\0b\xC3\xA9\"", 11), "a NUL byte in code page 1252"},
        {"\x81\x8D\x8F\x90\x9D", E::CodePage1252, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
         "the five bytes 1252 gives no character"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ASSERT_EQ(EncodingOfScript(row.bytes), row.encoding);
        std::string utf8;
        ASSERT_TRUE(ScriptBytesToUtf8(row.bytes, row.encoding, utf8));
        EXPECT_EQ(utf8, row.utf8);
        std::string back;
        // The UTF-8 text holds no byte-order mark, so the encoding alone has to bring it back.
        ASSERT_TRUE(Utf8ToScriptBytes(utf8, row.encoding, back));
        EXPECT_EQ(back, row.bytes);
    }
}

TEST(ScriptFileText, CodePage1252RefusesACharacterItCannotHold) {
    std::string bytes;
    CTextConversionFault fault;
    ASSERT_FALSE(Utf8ToScriptBytes("a\r\n\xD0\x96", ScriptEncoding::CodePage1252, bytes, &fault));
    // The offset counts bytes of the UTF-8 text from 0: a, CR and LF come before the character's
    // two bytes.
    EXPECT_EQ(fault.offset, 3u);
    EXPECT_EQ(fault.character, U'\u0416');
    ASSERT_TRUE(Utf8ToScriptBytes("\xD0\x96", ScriptEncoding::Utf8, bytes));
    EXPECT_EQ(bytes, "\xD0\x96");
}
