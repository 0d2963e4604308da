/*
 * Checks that a font description keeps its values through each form it takes: XML text, a binary
 * archive and the platform's font description. The XML tests get their text from Written or from
 * literals, and Inside turns it into a document placed at its root, which is where ReadXML is
 * called. Tests that depend on screen resolution or smoothing put a FakeMetrics in place through a
 * MetricsScope for the length of one loop round. Most comparisons use the font's equality
 * operator, with PrintTo making a mismatch readable.
 */
#include "common/QNFont.h"
#include "common/QNXMLDocument.h"
#include "platform/SystemMetrics.h"

#include <gtest/gtest.h>

namespace {

// Answers with a fixed resolution and ClearType state, so that expected heights and qualities do
// not depend on the machine running the tests.
class FakeMetrics : public CClassicSystemMetrics {
public:
    FakeMetrics(int dpi, bool clearType) : m_dpi(dpi), m_clearType(clearType) {}
    int GetLogPixelsY() const override { return m_dpi; }
    bool IsClearTypeSmoothing() const override { return m_clearType; }

private:
    int m_dpi;
    bool m_clearType;
};

// Only the address of the metrics is handed over, so the metrics object must outlive the scope.
// Declare it first: locals are destroyed in reverse order, so the pointer is reset before the
// object it names goes away.
struct MetricsScope {
    explicit MetricsScope(const CSystemMetrics& m) { SetSystemMetrics(&m); }
    ~MetricsScope() { SetSystemMetrics(nullptr); }
};

// The Style element gives the font block an owner, so the text returned here can go straight to
// Inside and be read back.
std::string Written(const CQNFont& font) {
    CQNXMLDocument doc;
    doc.AddElement("Style");
    font.WriteXML(doc);
    return doc.GetDoc();
}

// A document whose current element is its root, the owner of the font.
CQNXMLDocument Inside(const std::string& xml) {
    CQNXMLDocument doc(xml);
    doc.FindElement();
    return doc;
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// beside CQNFont and not move into the unnamed one above. The byte fields are cast to int because
// a stream would print them as characters.
void PrintTo(const CQNFont& f, std::ostream* os) {
    *os << f.FontName << ' ' << f.Height << ' ' << f.Weight << ' ' << int(f.Italic) << int(f.Underline)
        << int(f.StrikeOut) << ' ' << int(f.CharacterSet) << ' ' << f.AntiAlias << ' ' << f.Orientation;
}

TEST(QNFont, NewFontWritesTheDefaultsInFixedOrder) {
    const std::string xml = Written(CQNFont());
    // A single literal checks default values, element order and CR LF line ends at once. It is
    // searched for as a substring because the Style element surrounds it.
    EXPECT_NE(xml.find("<FontData>\r\n<FontName>Arial</FontName>\r\n<CharacterSet>0</CharacterSet>\r\n"
                       "<Height>-16</Height>\r\n<Weight>400</Weight>\r\n<Italic>0</Italic>\r\n"
                       "<Underline>0</Underline>\r\n<StrikeOut>0</StrikeOut>\r\n<AntiAlias>1</AntiAlias>\r\n"
                       "</FontData>"),
              std::string::npos)
        << xml;
}

TEST(QNFont, WrittenFontReadsBackWithByteFieldsUnsigned) {
    CQNFont font;
    // The ampersand has to be escaped in XML and restored on reading.
    font.FontName = "Tahoma & Co";
    // 204 is above 127, so a signed byte would be written as -52.
    font.CharacterSet = 204;
    font.Height = -21;
    font.Weight = 700;
    font.Italic = font.Underline = font.StrikeOut = 1;
    font.AntiAlias = 0;
    const std::string xml = Written(font);
    EXPECT_NE(xml.find("<CharacterSet>204</CharacterSet>"), std::string::npos);
    CQNXMLDocument doc = Inside(xml);
    CQNFont back;
    ASSERT_TRUE(back.ReadXML(doc));
    EXPECT_EQ(back, font);
}

TEST(QNFont, ReadingKeepsMissingFieldsAndCutsBytes) {
    struct Row {
        const char* children;
        CQNFont expected;
        const char* why;
    };
    CQNFont onlyName;
    onlyName.FontName = "Verdana";
    CQNFont lowByte;
    // 300 - 256 leaves 44, and 257 - 256 leaves 1 for Italic below. Weight is not cut to a byte;
    // "12abc" gives 12 because parsing ends at the letter.
    lowByte.CharacterSet = 44;
    lowByte.Italic = 1;
    lowByte.Weight = 12;
    const Row rows[] = {
        {"<FontName>Verdana</FontName>", onlyName, "only the face name changes"},
        {"<Italic>257</Italic><CharacterSet>300</CharacterSet><Weight>12abc</Weight>", lowByte,
         "bytes keep their low byte; numbers stop at the first non-digit; order is free"},
    };
    for (const Row& row : rows) {
        // The Other element comes first so that reading has to look past an unrelated child to
        // reach FontData.
        CQNXMLDocument doc = Inside(std::string("<Style><Other/><FontData>") + row.children + "</FontData></Style>");
        CQNFont font;
        EXPECT_TRUE(font.ReadXML(doc)) << row.why;
        // Each row starts from a new font, so a field absent from the XML must still equal its
        // default.
        EXPECT_EQ(font, row.expected) << row.why;
    }
}

TEST(QNFont, ReadingWithoutFontDataChangesNothing) {
    // A FontName exists here, but under Font instead of FontData, so it must not be picked up.
    CQNXMLDocument doc = Inside("<Style><Font><FontName>Verdana</FontName></Font></Style>");
    CQNFont font;
    EXPECT_FALSE(font.ReadXML(doc));
    EXPECT_EQ(font, CQNFont());
}

TEST(QNFont, CollectAddsUnknownFaceNamesOnce) {
    // The list starts with Arial, so the first round adds nothing, the second adds Verdana and the
    // third finds it already there.
    std::vector<std::string> names{"Arial"};
    for (const char* face : {"Arial", "Verdana", "Verdana"}) {
        CQNXMLDocument doc = Inside(std::string("<S><FontData><FontName>") + face + "</FontName></FontData></S>");
        CQNFont font;
        font.ReadXML(doc, true, &names);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Verdana"}));
}

TEST(QNFont, ArchiveFormHasItsFixedLayoutAndLeavesOrientation) {
    CQNFont font;
    font.FontName = "Tahoma";
    font.Orientation = 900;
    std::vector<uint8_t> bytes;
    CArchive out(bytes, CArchive::store);
    font.Serialize(out);
    // Integers take four bytes, low byte first: height -16 is F0 FF FF FF and weight 400, or
    // 0x190, is 90 01 00 00. Four zero bytes follow, then the name with its length, 6, in front
    // and no terminator. Changing this order or these widths would make archives already stored
    // unreadable.
    const std::vector<uint8_t> expected{1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 0x90, 0x01, 0, 0, 0, 0, 0, 0,
                                        6, 'T', 'a', 'h', 'o', 'm', 'a', 1, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    CQNFont loaded;
    // 450 differs both from the stored font's 900 and from a new font's value, so loading that
    // copied or reset the orientation would show.
    loaded.Orientation = 450;
    CArchive in(bytes, CArchive::load);
    loaded.Serialize(in);
    EXPECT_EQ(loaded.FontName, "Tahoma");
    EXPECT_EQ(loaded.Orientation, 450) << "orientation is not part of the archive form";
}

// A quality of 0 means "not given". AntiAlias 0 then selects no smoothing even with ClearType on,
// and AntiAlias 1 selects ClearType or plain antialiasing by the system setting. A quality other
// than 0 wins over both, as the last two rows show.
TEST(QNFont, QualityFollowsAntiAliasOnlyWhenNotGiven) {
    struct Row {
        int antiAlias;
        bool clearType;
        int quality;
        int expected;
    } rows[] = {
        {0, true, 0, NONANTIALIASED_QUALITY},
        {1, false, 0, ANTIALIASED_QUALITY},
        {1, true, 0, CLEARTYPE_QUALITY},
        {0, true, ANTIALIASED_QUALITY, ANTIALIASED_QUALITY},
        {1, true, NONANTIALIASED_QUALITY, NONANTIALIASED_QUALITY},
    };
    for (const Row& row : rows) {
        FakeMetrics metrics(96, row.clearType);
        MetricsScope scope(metrics);
        CQNFont font;
        font.AntiAlias = row.antiAlias;
        font.Orientation = 900;
        CFontSpec spec;
        ASSERT_TRUE(font.CreateGdiFont(&spec, row.quality));
        EXPECT_EQ(spec.quality, row.expected) << row.antiAlias << row.clearType << row.quality;
        EXPECT_EQ(spec.orientation, 900);
        EXPECT_EQ(spec.height, -16);
    }
    EXPECT_FALSE(CQNFont().CreateGdiFont(nullptr));
}

TEST(QNFont, PlatformDescriptionRoundTripKeepsTheAntiAliasChoice) {
    for (int antiAlias : {0, 1}) {
        CQNFont font;
        font.AntiAlias = antiAlias;
        // Moved off the default of 400, so that a conversion losing the weight cannot pass by
        // falling back to defaults.
        font.Weight = 700;
        CFontSpec spec;
        font.GetLogFont(&spec);
        CQNFont back;
        back.FromLogFont(spec);
        EXPECT_EQ(back, font) << "AntiAlias " << antiAlias;
    }
}

TEST(QNFont, PointSizeToFontHeightUsesTheScreenResolution) {
    // The height is points * dpi / 72, rounded to the nearest whole number and negated: 8 * 96 /
    // 72 = 10.67 gives -11, and 12 * 120 / 72 gives -20.
    struct Row {
        int dpi, points, height;
    } rows[] = {{96, 12, -16}, {96, 8, -11}, {120, 12, -20}, {144, 9, -18}, {96, 0, 0}};
    for (const Row& row : rows) {
        FakeMetrics metrics(row.dpi, false);
        MetricsScope scope(metrics);
        EXPECT_EQ(PointSizeToFontHeight(row.points), row.height) << row.dpi << " dpi, " << row.points << " pt";
        // Rounding has to undo itself on the way back: 11 * 72 / 96 = 8.25 returns to 8 points.
        EXPECT_EQ(FontHeightToPointSize(row.height), row.points);
    }
}

TEST(QNFont, ReadsTheFontDataAtTheChildPositionFirst) {
    CQNXMLDocument doc = Inside("<S><FontData><FontName>First</FontName></FontData>"
                                "<FontData><FontName>Second</FontName></FontData></S>");
    // The first call moves the child position to the first FontData and the second call to the
    // next one. ReadXML must use the element at that position and not search again from the start,
    // which would give "First".
    ASSERT_TRUE(doc.FindChildElement("FontData"));
    ASSERT_TRUE(doc.FindChildElement("FontData"));
    CQNFont font;
    ASSERT_TRUE(font.ReadXML(doc));
    EXPECT_EQ(font.FontName, "Second");
}
