/*
 * Paints progress bars into images and checks single pixels or counts of a colour. Paint calls
 * PaintBar directly on a picture filled with kUnpainted, so whatever the bar leaves out can be
 * counted; render is used where the widget's own paint path is tested. The expected colours come
 * from a CProgressLook, either a default one or the one the test has set. A bar must have its size
 * before Paint, which makes the picture as large as the bar.
 */
#include "screens/ui/QNProgressCtrl.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QColor kUnpainted(255, 0, 255);

QColor Colour(COLORREF c) { return QColor(VrkGetRValue(c), VrkGetGValue(c), VrkGetBValue(c)); }

// Paints the bar into a picture prefilled with a colour the bar never uses; false when the
// bar drew nothing.
bool Paint(CQNProgressCtrl& bar, QImage& picture) {
    picture = QImage(bar.size(), QImage::Format_RGB32);
    picture.fill(kUnpainted);
    QPainter painter(&picture);
    return bar.PaintBar(painter);
}

// The comparison is exact, so a blended or nearby shade does not count.
int Count(const QImage& picture, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixelColor(x, y) == colour;
    return count;
}

} // namespace

TEST(ProgressCtrl, UnchangedPositionRepaintsNothingUntilTheBackgroundIsErased) {
    CQNProgressCtrl bar(nullptr);
    bar.resize(200, 20);
    bar.SetPos(50);
    QImage picture;
    EXPECT_TRUE(Paint(bar, picture));
    EXPECT_GT(Count(picture, Colour(CProgressLook().barColor)), 0);

    // Paint refills the picture before it draws, so 4000 unpainted pixels mean that this call drew
    // nothing, not that the earlier drawing was kept.
    EXPECT_FALSE(Paint(bar, picture));
    EXPECT_EQ(Count(picture, kUnpainted), 200 * 20) << "the second paint draws nothing";

    bar.EraseBackground();
    EXPECT_TRUE(Paint(bar, picture));
    EXPECT_EQ(Count(picture, kUnpainted), 0) << "after an erase the whole bar is drawn";

    bar.SetPos(60);
    EXPECT_TRUE(Paint(bar, picture)) << "a new position paints";
}

// Every paint request draws the whole bar: an unchanged bar painted again (a window uncovered, a
// screenshot) draws itself whole, never leaving its area unpainted (black on the screen).
TEST(ProgressCtrl, APaintRequestDrawsTheWholeBarEvenWhenNothingChanged) {
    CQNProgressCtrl bar(nullptr);
    bar.resize(200, 20);
    bar.SetPos(50);
    QImage pictures[2];
    for (QImage& picture : pictures) {
        picture = QImage(bar.size(), QImage::Format_RGB32);
        picture.fill(kUnpainted);
        // With no render flags, neither the window background nor child widgets are drawn, so the
        // pixels have to come from the bar's own painting.
        bar.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    EXPECT_GT(Count(pictures[0], Colour(CProgressLook().barColor)), 0);
    EXPECT_EQ(Count(pictures[1], kUnpainted), 0);
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(ProgressCtrl, FractionIsHeldToTheRangeAndEmptyForEqualBounds) {
    struct Case {
        int lower, upper, position;
        double fraction;
    };
    // The expected fraction is (position - lower) / (upper - lower), held to 0..1. For 10..20 at
    // 15 that is 5 / 10 = 0.5, and 150 in 0..100 is held to 1. Equal bounds would mean dividing by
    // zero, so they have to give 0 whatever the position.
    const Case cases[] = {
        {0, 100, 25, 0.25}, {5, 5, 5, 0.0}, {5, 5, 9, 0.0}, {0, 100, 150, 1.0}, {0, 100, -10, 0.0}, {10, 20, 15, 0.5},
    };
    for (const Case& c : cases) {
        CQNProgressCtrl bar(nullptr);
        bar.SetRange(c.lower, c.upper);
        bar.SetPos(c.position);
        EXPECT_DOUBLE_EQ(bar.GetFraction(), c.fraction) << c.lower << ".." << c.upper << " at " << c.position;
    }
}

TEST(ProgressCtrl, EqualBoundsPaintAnEmptyBar) {
    for (bool smooth : {false, true}) {
        CQNProgressCtrl bar(nullptr);
        CProgressLook look;
        look.smooth = smooth;
        bar.SetLook(look);
        bar.resize(120, 18);
        bar.SetRange(3, 3);
        bar.SetPos(3);
        QImage picture;
        // PaintBar still has to report that it drew: an empty bar is background without bar
        // colour, not an untouched picture.
        ASSERT_TRUE(Paint(bar, picture));
        EXPECT_EQ(Count(picture, Colour(look.barColor)), 0) << (smooth ? "smooth" : "chunks");
        EXPECT_GT(Count(picture, Colour(look.backgroundColor)), 0);
    }
}

TEST(ProgressCtrl, HorizontalBarsFillFromTheLeft) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "chunks");
        CQNProgressCtrl bar(nullptr);
        CProgressLook look;
        look.smooth = smooth;
        bar.SetLook(look);
        bar.resize(200, 18);
        bar.SetPos(50);
        QImage picture;
        ASSERT_TRUE(Paint(bar, picture));
        // The samples at x = 20 and x = 150 lie far from the middle at 100, so the result does not
        // hang on the exact end of the fill or on where the last chunk stops.
        EXPECT_EQ(picture.pixelColor(20, 9), Colour(look.barColor));
        EXPECT_EQ(picture.pixelColor(150, 9), Colour(look.backgroundColor));
        EXPECT_EQ(picture.pixelColor(0, 9), QColor(Qt::black)) << "own border";
    }
}

TEST(ProgressCtrl, VerticalBarsGrowFromTheBottomWithoutBorder) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "chunks");
        CQNProgressCtrl bar(nullptr);
        CProgressLook look;
        look.vertical = true;
        look.smooth = smooth;
        bar.SetLook(look);
        bar.resize(18, 200);
        bar.SetPos(50);
        QImage picture;
        ASSERT_TRUE(Paint(bar, picture));
        // Image y runs downwards, so 190 is near the bottom of the 200 high bar and 20 near its
        // top.
        EXPECT_EQ(picture.pixelColor(9, 190), Colour(look.barColor)) << "near the bottom";
        EXPECT_EQ(picture.pixelColor(9, 20), Colour(look.backgroundColor)) << "near the top";
        EXPECT_EQ(Count(picture, QColor(Qt::black)), 0) << "no border";
    }
}

TEST(ProgressCtrl, FullChunkedBarFillsTheGapAfterItsLastChunk) {
    CQNProgressCtrl bar(nullptr);
    // In a bar 205 wide, column 204 is the last and belongs to the border, so 203 is the last one
    // the fill can reach.
    bar.resize(205, 18);
    bar.SetPos(100);
    QImage picture;
    ASSERT_TRUE(Paint(bar, picture));
    EXPECT_EQ(picture.pixelColor(203, 9), Colour(CProgressLook().barColor)) << "up to one pixel before the edge";
    EXPECT_EQ(picture.pixelColor(204, 9), QColor(Qt::black));
}

TEST(ProgressCtrl, GradientBandsRunFromOneColourToTheOther) {
    QImage picture(256, 4, QImage::Format_RGB32);
    QPainter painter(&picture);
    // 256 columns for red 0 to 255 make one step per column, so column 128 has red 128.
    CQNProgressCtrl::DrawGradient(painter, QRect(0, 0, 256, 4), QColor(0, 0, 0), QColor(255, 0, 0), false);
    painter.end();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(255, 0), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(128, 2).red(), 128);
}
