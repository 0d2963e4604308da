/*
 * Checks that the editor's preferences survive being written to an XML file and read back, and
 * that a reader given partial or foreign XML sets only what it finds. FullPreferences and
 * ExpectSame serve the round trip: one fills each group, the other compares them. The remaining
 * tests write their own XML into a temporary folder and check that an absent element stays unset,
 * which is distinct from a stored 0.
 */
#include "codeedit/CodePreferences.h"

#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Neighbouring entries get different values, so that one stored under its neighbour's name fails
// the comparison. A new preference has to be added both here and in ExpectSame to be covered.
CCodePreferences FullPreferences() {
    CCodePreferences prefs;
    for (int i = 0; i < CS_COUNT; ++i)
        prefs.window[i] = i == CS_TABSIZE ? 4 : i % 2;
    prefs.language = "LUA";
    prefs.hasColors = true;
    // The three bytes of each colour differ, so swapped colour channels would show: entry 0 is
    // 0x010203, entry 1 is 0x020406.
    for (int i = 0; i < CC_COUNT; ++i)
        prefs.colors[i] = 0x010203u * unsigned(i + 1);
    // The largest 32-bit value has to be written unsigned; the round-trip test looks for
    // 4294967295 in the file.
    prefs.colors[CC_HIGHLIGHTEDLINE] = 0xFFFFFFFFu;
    prefs.hasFontStyles = true;
    for (int i = 0; i < CF_COUNT; ++i)
        prefs.fontStyles[i] = i % 8;
    CCodeFont font;
    font.lfHeight = -16;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfFaceName = "DejaVu Sans Mono";
    prefs.font = font;
    prefs.hasLineNumbering = true;
    prefs.lineNumbersEnabled = 1;
    prefs.lineNumbersStartAt = 0;
    prefs.lineNumbersStyle = 16;
    prefs.undoLimit = 250;
    // The length is given because the data holds NULs, at which a plain string literal would end:
    // 4 + 1 + 3 + 3 = 11 bytes, the BuffSize expected in the file.
    prefs.macros[0] = std::string("VKMC\x03\0\0\0abc", 11);
    // Bytes above 0x7F in the last slot used here; the slots between stay unset and must read back
    // unset, although the file has an element for Macro1 with BuffSize 0.
    prefs.macros[9] = std::string(300, '\xA5');
    prefs.hasHotKeys = true;
    prefs.hotKeys = std::string("VKHK\x01\0\0\0", 8);
    return prefs;
}

void ExpectSame(const CCodePreferences& a, const CCodePreferences& b) {
    EXPECT_EQ(a.window, b.window);
    EXPECT_EQ(a.language, b.language);
    EXPECT_EQ(a.hasColors, b.hasColors);
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.hasFontStyles, b.hasFontStyles);
    EXPECT_EQ(a.fontStyles, b.fontStyles);
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.hasLineNumbering, b.hasLineNumbering);
    EXPECT_EQ(a.lineNumbersEnabled, b.lineNumbersEnabled);
    EXPECT_EQ(a.lineNumbersStartAt, b.lineNumbersStartAt);
    EXPECT_EQ(a.lineNumbersStyle, b.lineNumbersStyle);
    EXPECT_EQ(a.undoLimit, b.undoLimit);
    EXPECT_EQ(a.macros, b.macros);
    EXPECT_EQ(a.hasHotKeys, b.hasHotKeys);
    EXPECT_EQ(a.hotKeys, b.hotKeys);
}

}  // namespace

TEST(CodePreferences, WriteThenReadKeepsEveryGroup) {
    CTempFolder temp;
    const std::string path = temp / "_codeprefs.xml";
    const CCodePreferences written = FullPreferences();
    ASSERT_TRUE(WriteCodePreferences(path, written));
    CCodePreferences read;
    ASSERT_TRUE(ReadCodePreferences(path, read));
    ExpectSame(read, written);

    const std::string text = ReadFileText(path);
    // Groups and their first children in the order the file is written.
    size_t at = 0;
    // Each search starts where the last one hit, so a name that appears only earlier in the file
    // fails the test.
    for (const char* name : {"<CodePreferences>", "<WindowProperties>", "<COLORSYNTAX>", "<SELBOUNDS>",
                             "<CODE_LANGUAGE>LUA<", "<ColorInfo>", "<LighlightedLine>4294967295<",
                             "<FontStyleInfo>", "<NumericLiteral>", "<PlainText>", "<Font>", "<lfHeight>-16<",
                             "<lfFaceName>DejaVu Sans Mono<", "<LineNumbering>", "<UndoLevels>", "<Macros>",
                             "<Macro0 BuffSize=\"11\">", "<Macro1 BuffSize=\"0\"", "<HotKeys>",
                             "<HOTKEYS BuffSize=\"8\">"}) {
        const size_t found = text.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << "\n" << text;
        at = found;
    }
}

TEST(CodePreferences, ElementsAreFoundInAnyOrderAndMissingOnesStayAbsent) {
    CTempFolder temp;
    const std::string path = temp.Write("_codeprefs.xml",
                                        "<CodePreferences>\r\n"
                                        "<UndoLevels><UndoLimit>7</UndoLimit></UndoLevels>\r\n"
                                        "<WindowProperties><TABSIZE>8</TABSIZE><CODE_LANGUAGE>LUA</CODE_LANGUAGE>"
                                        "<COLORSYNTAX>0</COLORSYNTAX></WindowProperties>\r\n"
                                        "<FontStyleInfo><Comment>2</Comment></FontStyleInfo>\r\n"
                                        "<ColorInfo><StringForeground>255</StringForeground></ColorInfo>\r\n"
                                        "<Macros><Macro3 BuffSize=\"0\">QUJD</Macro3><Macro4 BuffSize=\"3\">QUJD</Macro4>"
                                        "<Macro5 BuffSize=\"99999999\">QUJD</Macro5></Macros>\r\n"
                                        "</CodePreferences>\r\n");
    CCodePreferences prefs;
    ASSERT_TRUE(ReadCodePreferences(path, prefs));
    EXPECT_EQ(prefs.undoLimit, 7);
    EXPECT_EQ(prefs.window[CS_TABSIZE], 8);
    EXPECT_EQ(prefs.window[CS_COLORSYNTAX], 0);
    // COLORSYNTAX is stored as 0 and SELBOUNDS is not stored at all; the two must stay
    // distinguishable.
    EXPECT_FALSE(prefs.window[CS_SELBOUNDS].has_value());
    EXPECT_EQ(prefs.language, "LUA");
    // One element is enough to mark the group as present, while its other entries stay unset.
    EXPECT_TRUE(prefs.hasFontStyles);
    EXPECT_EQ(prefs.fontStyles[CF_COMMENT], 2);
    EXPECT_FALSE(prefs.fontStyles[CF_PLAINTEXT].has_value());
    EXPECT_EQ(prefs.colors[CC_STRINGFOREGROUND], 255u);
    EXPECT_FALSE(prefs.font.has_value());
    EXPECT_FALSE(prefs.hasLineNumbering);
    EXPECT_FALSE(prefs.macros[3].has_value()) << "BuffSize 0 is skipped";
    // "QUJD" is Base64 for the three bytes "ABC", so here BuffSize agrees with the decoded length.
    // Macro3 and Macro5 hold the same text and differ only in the size they claim.
    EXPECT_EQ(prefs.macros[4], "ABC");
    EXPECT_FALSE(prefs.macros[5].has_value()) << "an oversized buffer is ignored";
    EXPECT_FALSE(prefs.hasHotKeys);
}

TEST(CodePreferences, FontFieldsDefaultOneByOne) {
    CTempFolder temp;
    const std::string path =
        temp.Write("_codeprefs.xml", "<CodePreferences><Font><lfHeight>-16</lfHeight></Font></CodePreferences>");
    CCodePreferences prefs;
    ASSERT_TRUE(ReadCodePreferences(path, prefs));
    ASSERT_TRUE(prefs.font.has_value());
    // Starts from CCodeFont's own defaults and changes just the height, the one field the file
    // gives.
    CCodeFont expected;
    expected.lfHeight = -16;
    EXPECT_EQ(*prefs.font, expected);
    // The comparison above would still pass if the defaults changed, so two of them are also
    // checked by value.
    EXPECT_EQ(prefs.font->lfFaceName, "Courier New");
    EXPECT_EQ(prefs.font->lfWeight, 400u);
}

TEST(CodePreferences, MissingFileOrRootApplyNothing) {
    CTempFolder temp;
    CCodePreferences prefs;
    // A file that cannot be read gives false. One with another root element gives true but applies
    // nothing, even though it holds an UndoLimit, so true does not mean that preferences were
    // found.
    EXPECT_FALSE(ReadCodePreferences(temp / "none.xml", prefs));
    const std::string other = temp.Write("other.xml", "<Other><UndoLevels><UndoLimit>3</UndoLimit></UndoLevels></Other>");
    ASSERT_TRUE(ReadCodePreferences(other, prefs));
    EXPECT_FALSE(prefs.undoLimit.has_value());
    EXPECT_FALSE(prefs.hasHotKeys);
}
