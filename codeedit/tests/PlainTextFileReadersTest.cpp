// One plain text file is the same text to every reader of such files: the licence a screen
// shows and the build puts into the setup, the script editor, and the HTML page preview. Each
// case runs through all three, and the faults the first two name are named alike.
#include "codeedit/ScriptFileText.h"
#include "common/UserTextFile.h"
#include "screens/HtmlPageText.h"

#include <gtest/gtest.h>

namespace {

std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string Utf8Of(std::u32string_view characters) {
    std::string utf8;
    for (const char32_t c : characters)
        AppendUtf8(utf8, c);
    return utf8;
}

TEST(PlainTextFileReaders, EveryReaderReadsAFileAsTheSameTextAndNamesTheSameFault) {
    const struct {
        std::string bytes;
        std::u32string characters; // as the page shows them, U+FFFD for bytes that are none
        std::string licenceFault;  // empty where the licence reads the file
        std::string scriptFault;   // empty where the script editor opens it
        const char* why;
    } rows[] = {
        {Utf16(u"Caf\u00e9 \u00ac \u20ac\r\n", false), U"Caf\u00e9 \u00ac \u20ac\r\n", "", "",
         "UTF-16LE without a mark, as Windows programs write Unicode text"},
        {Utf16(u"Caf\u00e9 \u00ac \u20ac\r\n", true), U"Caf\u00e9 \u00ac \u20ac\r\n", "", "",
         "UTF-16BE without a mark"},
        {std::string("a\0b\0c", 5), U"ab\uFFFD", "bytes that are not UTF-16LE at line 1 (byte offset 4)",
         "bytes that are not UTF-16LE at line 1 (byte offset 4)", "NULs every other byte, cut short of UTF-16"},
        {Utf16(u"\u4e00 ab", true), U"\u4e00 ab", "character U+4E00 at line 1 (byte offset 0)", "",
         "a character whose low byte is NUL, among ASCII's high NULs"},
        // A NUL alone is 8-bit text's: a scrolling text leaves it out, a script holds it.
        {std::string("ab\0cd\xE9", 6), std::u32string(U"ab\0cd\u00e9", 6), "", "",
         "a NUL that no other stands two bytes from"},
        {std::string("a\0\0b\r\n", 6), std::u32string(U"a\0\0b\r\n", 6), "", "",
         "as many NULs on each side of their pairs"},
        {"\xEF\xBB\xBFone\rtwo\r\xE4\xB8\xAD", U"one\rtwo\r\u4e2d", "character U+4E2D at line 3 (byte offset 11)",
         "", "lines that end in CR alone"},
        {"\xEF\xBB\xBFone\r\ntwo\rsee \xE9 here", U"one\r\ntwo\rsee \uFFFD here",
         "bytes that are not UTF-8 at line 3 (byte offset 16)", "bytes that are not UTF-8 at line 3 (byte offset 16)",
         "a broken byte after the UTF-8 mark"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(HtmlPageCharacters(row.bytes), row.characters);

        std::string text;
        CTextFileFault fault;
        const bool read = UserTextToProgramText(row.bytes, text, &fault);
        EXPECT_EQ(read ? "" : TextFileFaultText(fault), row.licenceFault);
        if (read) {
            EXPECT_EQ(TextToUtf8(text), Utf8Of(row.characters));
        }

        const ScriptEncoding encoding = EncodingOfScript(row.bytes);
        std::string utf8;
        const bool opened = ScriptBytesToUtf8(row.bytes, encoding, utf8, &fault);
        EXPECT_EQ(opened ? "" : TextFileFaultText(fault), row.scriptFault);
        if (!opened)
            continue;
        EXPECT_EQ(utf8, Utf8Of(row.characters));
        std::string saved;
        ASSERT_TRUE(Utf8ToScriptBytes(utf8, encoding, saved));
        EXPECT_EQ(saved, row.bytes) << "a script is saved in the form it came in";
    }
}

} // namespace
