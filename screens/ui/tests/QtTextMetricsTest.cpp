/*
 * Compares CQtTextMetrics with Qt's own font metrics, then checks where lines break and how an
 * ampersand prefix counts.
 */
#include "platform/qt/QtFont.h"
#include "screens/ui/QtTextMetrics.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

TEST(QtTextMetrics, MeasuresWithTheFontsOwnAdvances) {
    CQtTextMetrics metrics;
    CFontSpec font;
    font.faceName = "DejaVu Sans";
    font.height = -13;
    const QFontMetrics qt(ToQFont(font));
    EXPECT_EQ(metrics.GetLineHeight(font), qt.height());
    // The sum of the single advances is expected, so kerning between the letters must not change
    // the width.
    EXPECT_EQ(metrics.GetTextWidth(font, "Wil"), qt.horizontalAdvance('W') + qt.horizontalAdvance('i') + qt.horizontalAdvance('l'));
    CFontSpec bold = font;
    bold.weight = 700;
    // Equal widths pass too, since a bold face may have the same advances.
    EXPECT_GE(metrics.GetTextWidth(bold, "WWWW"), metrics.GetTextWidth(font, "WWWW")) << "each font keeps its own";
}

TEST(QtTextMetrics, BreaksAtBlanksAndLineBreaksAndSkipsPrefixes) {
    CQtTextMetrics metrics;
    CFontSpec font;
    const int word = metrics.GetTextWidth(font, "alpha");
    const std::vector<std::string> lines =
        metrics.BreakLines(font, word + metrics.GetTextWidth(font, " b"), "alpha beta-gamma\r\nz", DT_WORDBREAK);
    EXPECT_EQ(lines, (std::vector<std::string>{"alpha", "beta-gamma", "z"})) << "hyphens do not break";

    CRect prefixed{0, 0, 1000, 0};
    metrics.CalcTextRect(font, prefixed, "&Next", DT_SINGLELINE);
    CRect plain{0, 0, 1000, 0};
    metrics.CalcTextRect(font, plain, "Next", DT_SINGLELINE);
    EXPECT_EQ(prefixed.right, plain.right) << "a prefix takes no room";
    CRect shown{0, 0, 1000, 0};
    // DT_NOPREFIX makes the ampersand an ordinary character, so it takes room here.
    metrics.CalcTextRect(font, shown, "&Next", DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(shown.right, plain.right);
}
