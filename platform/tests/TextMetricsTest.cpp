/*
 * Checks line breaking, rectangle sizing, tab stops and the process-wide text measure, then some
 * system metrics and VrkMulDiv. Layout runs through CTenPixelMetrics, which overrides just the
 * character width and line height, so BreakLines and CalcTextRect are the inherited code and
 * expected sizes are characters times 10 and lines times 20. The fixed measure and the system
 * values are compared with literal numbers. One test swaps the measure that GetTextMetrics returns
 * and has to put the default back before it ends.
 */
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide, lines 20 high: easy widths to reason about.
class CTenPixelMetrics : public CTextMetrics {
public:
    int GetCharWidth(const CFontSpec&, unsigned char) const override { return 10; }
    int GetLineHeight(const CFontSpec&) const override { return 20; }
};

} // namespace

TEST(TextMetrics, BreaksLinesLikeDrawText) {
    struct Row {
        const char* text;
        int width;
        unsigned flags;
        std::vector<std::string> lines;
        const char* why;
    };
    // The width limit is inclusive: "one two" is 7 characters, 70 pixels, so it stays whole at 70
    // and splits at 60.
    const Row rows[] = {
        {"one two three", 1000, DT_WORDBREAK, {"one two three"}, "fits on one line"},
        {"one two three", 70, DT_WORDBREAK, {"one two", "three"}, "breaks at the last space that fits"},
        {"one two three", 60, DT_WORDBREAK, {"one", "two", "three"}, "a space counts towards the width"},
        {"one  two", 30, DT_WORDBREAK, {"one", "two"}, "the spaces at a break belong to no line"},
        {"extraordinary x", 50, DT_WORDBREAK, {"extraordinary", "x"}, "a long word stands alone, unbroken"},
        {"a\r\nb\nc\rd", 1000, DT_WORDBREAK, {"a", "b", "c", "d"}, "CR LF, LF and CR each break"},
        {"a\r\n", 1000, 0, {"a"}, "a final line break adds no line"},
        {"a\n\nb", 1000, 0, {"a", "", "b"}, "an empty line between breaks stays"},
        {"one two three", 40, 0, {"one two three"}, "without word breaks no wrapping"},
        {"a\nb", 1000, DT_SINGLELINE, {"a\nb"}, "a single line ignores line breaks"},
    };
    CTenPixelMetrics metrics;
    for (const Row& row : rows)
        EXPECT_EQ(metrics.BreakLines(CFontSpec{}, row.width, row.text, row.flags), row.lines) << row.why;
}

TEST(TextMetrics, CalcRectBoundsTheWidestLineAndTheLastLine) {
    CTenPixelMetrics metrics;
    // Left and top stay put while right and bottom are computed: 5 + 70 = 75 and 7 + 2 * 20 = 47,
    // so the incoming bottom of 9 has no effect. The return value is the height, not the bottom
    // edge.
    CRect rect{5, 7, 75, 9};
    EXPECT_EQ(metrics.CalcTextRect(CFontSpec{}, rect, "one two three", DT_WORDBREAK), 40);
    EXPECT_EQ(rect, (CRect{5, 7, 75, 47}));  // "one two" is 70 wide, two lines

    CRect narrow{0, 0, 30, 0};
    metrics.CalcTextRect(CFontSpec{}, narrow, "extraordinary", DT_WORDBREAK);
    EXPECT_EQ(narrow.Width(), 130) << "a word wider than the rectangle widens it";

    // Empty text still returns one line height, yet the rectangle shrinks to its top left corner;
    // with DT_SINGLELINE only the width collapses and the bottom is 4 + 20 = 24.
    CRect empty{3, 4, 100, 100};
    EXPECT_EQ(metrics.CalcTextRect(CFontSpec{}, empty, "", DT_WORDBREAK), 20);
    EXPECT_EQ(empty, (CRect{3, 4, 3, 4}));
    CRect emptySingle{3, 4, 100, 100};
    metrics.CalcTextRect(CFontSpec{}, emptySingle, "", DT_SINGLELINE);
    EXPECT_EQ(emptySingle, (CRect{3, 4, 3, 24}));
}

TEST(TextMetrics, TabsExpandToEightCharacterStops) {
    CTenPixelMetrics metrics;
    CRect rect{0, 0, 1000, 0};
    // Stops lie 8 * 10 = 80 pixels apart: "ab" ends at 20, the tab moves on to 80 and "c" ends at
    // 90.
    metrics.CalcTextRect(CFontSpec{}, rect, "ab\tc", DT_EXPANDTABS);
    EXPECT_EQ(rect.Width(), 90);
    metrics.CalcTextRect(CFontSpec{}, rect, "ab\tc", 0);
    EXPECT_EQ(rect.Width(), 40) << "without expansion a tab is one character";
}

TEST(TextMetrics, FixedMeasureDependsOnlyOnTheFont) {
    CFixedTextMetrics fixed;
    CFontSpec font;
    font.height = -13;
    EXPECT_EQ(fixed.GetCharWidth(font, 'W'), 7);
    EXPECT_EQ(fixed.GetCharWidth(font, 'i'), 7);
    EXPECT_EQ(fixed.GetLineHeight(font), 16);
    font.weight = 700;
    EXPECT_EQ(fixed.GetCharWidth(font, 'W'), 8);
    EXPECT_EQ(fixed.GetTextExtent(font, "abc"), (CSize{24, 16}));
}

TEST(TextMetrics, ProcessMeasureCanBeReplacedAndRestored) {
    CTenPixelMetrics ten;
    // The installed measure is a local object, so it must be replaced before the test returns.
    // EXPECT, unlike ASSERT, lets the reset below run even when the check between them fails.
    SetTextMetrics(&ten);
    EXPECT_EQ(GetTextMetrics().GetLineHeight(CFontSpec{}), 20);
    SetTextMetrics(nullptr);
    EXPECT_NE(dynamic_cast<CFixedTextMetrics*>(&GetTextMetrics()), nullptr);
}

TEST(SystemMetrics, ClassicValuesWithoutADisplay) {
    const CSystemMetrics& metrics = GetSystemMetrics();
    EXPECT_EQ(metrics.GetSysColor(SYSCOLOR_BTNFACE), VrkRGB(212, 208, 200));
    EXPECT_EQ(metrics.GetSysColor(SYSCOLOR_HIGHLIGHT), VrkRGB(10, 36, 106));
    EXPECT_EQ(metrics.GetLogPixelsY(), 96);
    EXPECT_EQ(metrics.GetBorderHeight(), 1);
    EXPECT_EQ(metrics.GetDefaultGuiFont().height, -11);
}

TEST(SystemMetrics, MulDivRoundsHalvesAwayFromZero) {
    struct Row {
        int a, b, c, expected;
    };
    // 5 * 1 / 2 is 2.5 and gives 3; one or three negative operands turn that into -3, while 7 / 3
    // gives 2. A zero divisor yields -1.
    const Row rows[] = {
        {10, 96, 72, 13}, {18, 96, 72, 24}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3},
        {-5, -1, -2, -3}, {7, 1, 3, 2}, {1, 1, 0, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(VrkMulDiv(r.a, r.b, r.c), r.expected) << r.a << "*" << r.b << "/" << r.c;
}
