/*
 * Checks a screen style's default values, its two stored forms (binary archive and XML) and the
 * element names of its colours. Whole styles are compared through StoreObject: two of them count
 * as equal when their archive bytes are equal, so the byte-order test is the ground on which the
 * round-trip and partial-read tests stand. XML goes through WriteStyle and ReadStyle, which put
 * the record below a root element, because the style reads and writes inside whatever element the
 * document currently stands on.
 */
#include "common/QNXMLDocument.h"
#include "screens/StyleData.h"
#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// The root is only a parent for the record. Its name does not matter on the way back: the
// hand-written inputs below use T instead of Theme.
std::string WriteStyle(const CStyleData& style) {
    CQNXMLDocument doc;
    doc.AddElement("Theme");
    style.WriteXML(doc);
    return doc.GetDoc();
}

// Reads the StyleData below the root of an XML text into the style.
int ReadStyle(CStyleData& style, const std::string& xml) {
    CQNXMLDocument doc(xml);
    // Moves onto the root, so that ReadXML looks for StyleData among the root's children. The
    // result is 1 when it is there and 0 when not.
    doc.FindElement();
    return style.ReadXML(doc);
}

} // namespace

TEST(StyleData, DefaultsUseClassicColoursAndAStandardScreen) {
    const CStyleData style;
    EXPECT_EQ(style.m_colors[STYLE_CLR_TOPBANNER_BG], VrkRGB(255, 255, 255));
    EXPECT_EQ(style.m_colors[STYLE_CLR_BODY_BG], VrkRGB(212, 208, 200));
    EXPECT_EQ(style.m_colors[STYLE_CLR_3DHIGHLIGHT], VrkRGB(212, 208, 200));
    EXPECT_EQ(style.m_colors[STYLE_CLR_3DLIGHT], VrkRGB(255, 255, 255));
    EXPECT_EQ(style.m_colors[STYLE_CLR_DISABLED_TEXT], VrkRGB(128, 128, 128));
    EXPECT_EQ(style.m_colors[STYLE_CLR_PROGRESS], VrkRGB(10, 36, 106));
    EXPECT_EQ(style.m_colors[STYLE_CLR_3DDKSHADOW], VrkRGB(64, 64, 64));
    EXPECT_EQ(style.m_nScreenWidth, 497);
    EXPECT_EQ(style.m_nScreenHeight, 362);
    // The margin records sit at the index of their own kind, with 15 on all four sides.
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(style.m_offsets[kind], CStyleControlAreaOffsets(kind, 15));
    // 10 and 18 points at 96 pixels per inch.
    EXPECT_EQ(style.m_fonts[STYLE_FONT_HEADER].Height, -13);
    EXPECT_EQ(style.m_fonts[STYLE_FONT_HEADER].Weight, 700);
    // 18 * 96 / 72 is exactly 24, while the header's 10 * 96 / 72 is 13.33 and becomes 13. As in a
    // Windows LOGFONT, the minus sign means character height, not cell height.
    EXPECT_EQ(style.m_fonts[STYLE_FONT_HEADING].Height, -24);
    EXPECT_EQ(style.m_fonts[STYLE_FONT_BODY].Weight, 400);
}

TEST(StyleData, ArchiveRecordFollowsTheFieldOrder) {
    CStyleData style;
    style.m_nCustomColors = 1;
    style.m_strTopBannerImage = "top.png";
    // Only one side of one kind differs from 15, so a writer that mixed up sides or kinds would
    // give other bytes.
    style.m_offsets[BANNER_KIND_SIDE].m_nRight = 30;
    CArchiveBytes expected;
    expected.I32(1).I32(1);
    for (COLORREF color : style.m_colors)
        expected.I32(int32_t(color));
    expected.I32(0);
    // The font bytes come from the fonts themselves, so this test fixes where they stand in the
    // record, not how a font is laid out.
    for (CQNFont& font : style.m_fonts)
        expected.Append(StoreObject(font));
    expected.Str("top.png").Str("").Str("").I32(0).I32(1).I32(1);
    // A margin record is a 1, its kind, then left, top, right and bottom. The 30 set above is
    // therefore the fifth number of the second record.
    expected.I32(1).I32(0).I32(15).I32(15).I32(15).I32(15);
    expected.I32(1).I32(1).I32(15).I32(15).I32(30).I32(15);
    expected.I32(1).I32(2).I32(15).I32(15).I32(15).I32(15);
    expected.I32(10).I32(10).I32(497).I32(362);
    const std::vector<uint8_t> bytes = StoreObject(style);
    EXPECT_EQ(bytes, expected.Bytes());

    CStyleData back;
    // The archive reads from a copy, so the closing comparison still has the bytes as they were
    // first stored.
    std::vector<uint8_t> copy = bytes;
    CArchive load(copy, CArchive::load);
    back.Serialize(load);
    EXPECT_EQ(StoreObject(back), bytes);
}

TEST(StyleData, XmlRoundTripGivesEqualFields) {
    CStyleData style;
    style.m_nCustomFonts = 1;
    style.m_colors[STYLE_CLR_CTRL_TEXT] = VrkRGB(1, 2, 3);
    style.m_fonts[STYLE_FONT_CONTROL].Height = -20;
    // The ampersand has to be escaped on writing and turned back on reading; written raw it would
    // break the XML.
    style.m_strBodyImage = "a&b.jpg";
    style.m_offsets[BANNER_KIND_NONE].m_nTop = 40;
    CStyleData back;
    // Differs from the 497 in the source. Since the reader leaves fields without an element alone,
    // a writer that skipped default values would leave this 1 in place and fail the comparison.
    back.m_nScreenWidth = 1;
    ASSERT_EQ(ReadStyle(back, WriteStyle(style)), 1);
    EXPECT_EQ(StoreObject(back), StoreObject(style));
}

TEST(StyleData, ReaderChangesOnlyWhatTheElementHolds) {
    CStyleData style;
    const std::vector<uint8_t> defaults = StoreObject(style);
    ASSERT_EQ(ReadStyle(style, "<T><StyleData><ScreenW>600</ScreenW></StyleData></T>"), 1);
    EXPECT_EQ(style.m_nScreenWidth, 600);
    // With the one changed field put back by hand, equal bytes show that reading touched nothing
    // else.
    style.m_nScreenWidth = 497;
    EXPECT_EQ(StoreObject(style), defaults);

    // Without a StyleData child the reader reports 0 and the style stays as it was.
    EXPECT_EQ(ReadStyle(style, "<T><Other/></T>"), 0);
    EXPECT_EQ(StoreObject(style), defaults);
}

TEST(StyleData, MarginRecordsGoByKindAndTheLastOfAKindWins) {
    CStyleData style;
    ASSERT_EQ(ReadStyle(style, "<T><StyleData>"
                               "<CAOff><TP>1</TP><L>1</L><T>2</T><R>3</R><B>4</B></CAOff>"
                               "<CAOff><TP>7</TP><L>9</L></CAOff>"
                               "<CAOff><TP>1</TP><L>5</L><T>6</T><R>7</R><B>8</B></CAOff>"
                               "</StyleData></T>"),
              1);
    const CStyleControlAreaOffsets& side = style.m_offsets[BANNER_KIND_SIDE];
    EXPECT_EQ(side.m_nType, 1);
    // The extra parentheses keep the preprocessor from splitting the braced lists at their commas
    // into further macro arguments.
    EXPECT_EQ((std::vector<int>{side.m_nLeft, side.m_nTop, side.m_nRight, side.m_nBottom}), (std::vector<int>{5, 6, 7, 8}));
    // The kinds in use run from 0 to 2; a 7 taken unchecked as an index would write outside the
    // margins.
    EXPECT_EQ(style.m_offsets[BANNER_KIND_TOP], CStyleControlAreaOffsets(0, 15)) << "kind 7 is ignored";
    EXPECT_EQ(style.m_offsets[BANNER_KIND_NONE], CStyleControlAreaOffsets(2, 15));
}

TEST(StyleData, ColoursReadAsHexOnlyWithTheHexFormat) {
    struct Row {
        const char* element;
        COLORREF expected;
    };
    // Hex digits run red, green, blue, but a COLORREF number has red in its lowest byte: "ff0000"
    // as hex and 255 as decimal are the same red. The format name is matched without regard to
    // case. Without it the text is decimal, so "ffffff" has no digits to read and gives 0, while
    // 16777215 is white.
    const Row rows[] = {
        {"<CBG format=\"hex\">ff0000</CBG>", VrkRGB(255, 0, 0)},
        {"<CBG format=\"HEX\">00ff00</CBG>", VrkRGB(0, 255, 0)},
        {"<CBG>ffffff</CBG>", 0},
        {"<CBG>16777215</CBG>", VrkRGB(255, 255, 255)},
        {"<CBG format=\"dec\">255</CBG>", VrkRGB(255, 0, 0)},
    };
    for (const Row& row : rows) {
        CStyleData style;
        ASSERT_EQ(ReadStyle(style, std::string("<T><StyleData>") + row.element + "</StyleData></T>"), 1);
        EXPECT_EQ(style.m_colors[STYLE_CLR_CTRL_BG], row.expected) << row.element;
    }
}

TEST(StyleData, FontsAreReadInOrderAndExtraOnesIgnored) {
    CStyleData style;
    std::string fonts;
    // The nth element has height -n, so slot 2 must hold -3. Elements beyond STYLE_FONT_COUNT have
    // to be dropped, not written past the array.
    for (int h : {-1, -2, -3, -4, -5, -6})
        fonts += "<FontData><Height>" + std::to_string(h) + "</Height></FontData>";
    ASSERT_EQ(ReadStyle(style, "<T><StyleData><Fonts>" + fonts + "</Fonts></StyleData></T>"), 1);
    for (int i = 0; i < STYLE_FONT_COUNT; ++i)
        EXPECT_EQ(style.m_fonts[i].Height, -(i + 1));

    CStyleData fewer;
    ASSERT_EQ(ReadStyle(fewer, "<T><StyleData><Fonts><FontData><Height>-9</Height></FontData></Fonts>"
                               "</StyleData></T>"),
              1);
    EXPECT_EQ(fewer.m_fonts[STYLE_FONT_HEADER].Height, -9);
    EXPECT_EQ(fewer.m_fonts[STYLE_FONT_HEADING].Height, -24) << "fonts without an element keep their values";
}

// An index outside the table gives the nearest end instead of reading beyond it: -3 is taken as 0,
// and 20 gives the same name as 14.
TEST(StyleData, ColourElementNamesClampTheIndex) {
    EXPECT_EQ(GetStyleColorElementName(-3), "TBBG");
    EXPECT_EQ(GetStyleColorElementName(0), "TBBG");
    EXPECT_EQ(GetStyleColorElementName(9), "C3DSH");
    EXPECT_EQ(GetStyleColorElementName(14), "C3DSHDK");
    EXPECT_EQ(GetStyleColorElementName(20), "C3DSHDK");
}
