/*
 * Exercises two off-screen surfaces that collect drawing in memory and hand it to a target painter
 * when they are destroyed. The tests therefore put the surface in an inner block, let it go while
 * the target painter is still active, then end that painter and look at the image. Pixel calls on
 * CDIBSMemDC use the target's coordinates, not offsets into the surface, and their return value
 * separates a refused operation from one that had nothing to draw. The rounding helpers come first
 * because the surface's rectangle is widened in the same manner.
 */
#include "common/ui/DIBSMemDC.h"
#include "common/ui/QNMemDC.h"

#include <QImage>
#include <QPainter>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

// The bytes start at zero, so a failed read is reported by the expectation and returns black
// instead of stray values.
Rgb ReadPixel(CDIBSMemDC& dc, QPoint at) {
    uint8_t p[3] = {};
    EXPECT_TRUE(dc.ReadRGB(p, 1, 1, at));
    return {p[0], p[1], p[2]};
}

Rgb TargetPixel(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}

// A black 16 x 12 target.
struct Target {
    Target() : image(16, 12, QImage::Format_RGB32) {
        image.fill(Qt::black);
        painter.begin(&image);
    }
    // Many tests end the painter themselves before reading the image, and ending an inactive
    // painter makes Qt print a warning.
    ~Target() {
        if (painter.isActive())
            painter.end();
    }
    QImage image;
    QPainter painter;
};

} // namespace

TEST(RoundToMultiple, WidensToWholeStepsOfTheExtent) {
    // The expected values follow truncating division. Above zero, down is a / n * n and up is one
    // step more: 5 by 3 gives 3 and 6. At zero or below, up is a / n * n and down is one step
    // less: -6 by 3 gives -9 and -6.
    struct Case {
        int a, n, down, up;
    } const cases[] = {
        {0, 2, -2, 0},   // zero still rounds down a whole step
        {4, 2, 4, 6},    // an exact positive multiple goes one step further up
        {-3, 2, -4, -2}, // truncation toward zero, then one step down
        {5, 3, 3, 6},
        {-6, 3, -9, -6},
        {7, 1, 7, 7}, // steps below 2 change nothing
        {7, 0, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundDownToMultiple(c.a, c.n), c.down) << c.a << " by " << c.n;
        EXPECT_EQ(RoundUpToMultiple(c.a, c.n), c.up) << c.a << " by " << c.n;
    }
}

TEST(DIBSMemDC, BlendsEachChannelWithIntegerArithmetic) {
    // The numbers fit before + ((source - before) * alpha >> 8). Half over black is 255 * 128 >> 8
    // = 127, and half over white is 255 - 128 = 127 because the shift rounds -127.5 down. Full
    // alpha would give only 254 that way, so an opaque pixel has to be copied. With opacity 128
    // the alpha becomes 255 * 128 >> 8 = 127, and 255 * 127 >> 8 = 126.
    struct Case {
        const char* why;
        Rgb before;
        std::array<uint8_t, 4> source; // red, green, blue, alpha
        int opacity;                    // -1: DrawRGBA
        Rgb after;
    } const cases[] = {
        {"opaque copies exactly", {0, 0, 0}, {12, 200, 255, 255}, -1, {12, 200, 255}},
        {"half over black", {0, 0, 0}, {255, 255, 255, 128}, -1, {127, 127, 127}},
        {"half over white rounds toward minus infinity", {255, 255, 255}, {0, 0, 0, 128}, -1, {127, 127, 127}},
        {"transparent leaves it", {9, 8, 7}, {255, 255, 255, 0}, -1, {9, 8, 7}},
        {"opacity 255 is plain blending", {0, 0, 0}, {12, 200, 255, 255}, 255, {12, 200, 255}},
        {"opacity 0 draws nothing", {9, 8, 7}, {255, 255, 255, 255}, 0, {9, 8, 7}},
        {"opacity scales even an opaque pixel", {0, 0, 0}, {255, 255, 255, 255}, 128, {126, 126, 126}},
    };
    for (const Case& c : cases) {
        Target target;
        const QRect rect(0, 0, 4, 4);
        // Of the four flags, the first asks for copy back at destruction, the second for filling
        // with the target's background, and the last for a top-down surface.
        CDIBSMemDC dc(&target.painter, &rect, nullptr, false, false, false, false);
        const uint8_t before[3] = {uint8_t(c.before[0]), uint8_t(c.before[1]), uint8_t(c.before[2])};
        // Lays down the starting colour through the surface itself, so the blend has a known value
        // beneath it.
        ASSERT_TRUE(dc.DrawRGB(before, 1, 1, {1, 2}));
        const bool drawn = c.opacity < 0 ? dc.DrawRGBA(c.source.data(), 1, 1, {1, 2})
                                         : dc.DrawRGBAWithOpacity(c.source.data(), 1, 1, {1, 2}, c.opacity);
        EXPECT_TRUE(drawn) << c.why;
        EXPECT_EQ(ReadPixel(dc, {1, 2}), c.after) << c.why;
    }
}

TEST(DIBSMemDC, WritesOnlyTheOverlapAndCopiesBackWhereTheRectangleLies) {
    Target target;
    const QRect rect(3, 2, 4, 4); // covers x 3-6, y 2-5 of the target
    {
        CDIBSMemDC dc(&target.painter, &rect, nullptr, true, false, false, false);
        // Four pixels of three bytes each.
        EXPECT_EQ(dc.RowSize(), 12);
        // A 3 x 3 buffer whose pixels are told apart by their red and green.
        std::vector<uint8_t> buffer;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                buffer.insert(buffer.end(), {uint8_t(100 + x), uint8_t(200 + y), 50});
        // The buffer covers x 2-4 and y 1-3, so only x 3-4 and y 2-3 overlap the surface. Target
        // pixel (3, 2) is therefore buffer pixel (1, 1).
        EXPECT_TRUE(dc.DrawRGB(buffer.data(), 3, 3, {2, 1}));          // hangs over the top-left
        EXPECT_EQ(ReadPixel(dc, {3, 2}), (Rgb{101, 201, 50}));        // buffer pixel (1, 1)
        EXPECT_EQ(ReadPixel(dc, {4, 3}), (Rgb{102, 202, 50}));        // buffer pixel (2, 2)
        EXPECT_EQ(ReadPixel(dc, {5, 2}), (Rgb{0, 0, 0}));             // right of the buffer
        EXPECT_TRUE(dc.DrawRGB(buffer.data(), 3, 3, {20, 20}));        // wholly outside: nothing, true
        uint8_t whole[4 * 4 * 3];
        ASSERT_TRUE(dc.ReadRGB(whole, 4, 4, {3, 2}));
        int lit = 0;
        for (uint8_t b : whole)
            lit += b != 0;
        // Four overlapping pixels with three non-zero bytes each; a write beyond the overlap would
        // raise the count.
        EXPECT_EQ(lit, 4 * 3);
        // A missing buffer is a failure, unlike a position outside the surface.
        EXPECT_FALSE(dc.DrawRGB(nullptr, 1, 1, {3, 2}));
        EXPECT_EQ(TargetPixel(target.image, 3, 2), (Rgb{0, 0, 0})) << "nothing reaches the target before the end";
    }
    target.painter.end();
    EXPECT_EQ(TargetPixel(target.image, 3, 2), (Rgb{101, 201, 50}));
    EXPECT_EQ(TargetPixel(target.image, 4, 3), (Rgb{102, 202, 50}));
    // This pixel lay under the buffer but outside the surface's rectangle, so copy back must not
    // touch it.
    EXPECT_EQ(TargetPixel(target.image, 2, 2), (Rgb{0, 0, 0}));
}

TEST(DIBSMemDC, TopDownRefusesPixelOperationsButDrawsThroughThePainter) {
    Target target;
    const QRect rect(0, 0, 4, 4);
    {
        CDIBSMemDC dc(&target.painter, &rect, nullptr, true, false, false, true);
        const uint8_t red[3] = {255, 0, 0};
        uint8_t read[3];
        EXPECT_FALSE(dc.DrawRGB(red, 1, 1, {0, 0}));
        EXPECT_FALSE(dc.ReadRGB(read, 1, 1, {0, 0}));
        dc.Painter().fillRect(QRect(1, 1, 2, 2), Qt::green);
    }
    target.painter.end();
    EXPECT_EQ(TargetPixel(target.image, 1, 1), (Rgb{0, 255, 0}));
    EXPECT_EQ(TargetPixel(target.image, 0, 0), (Rgb{0, 0, 0}));
}

TEST(DIBSMemDC, FillsWithTheTargetBackgroundAndSkipsCopyBackWhenAsked) {
    Target target;
    target.painter.setBackground(QColor(10, 20, 30));
    const QRect rect(0, 0, 2, 2);
    {
        CDIBSMemDC dc(&target.painter, &rect, nullptr, false, true, false, false);
        EXPECT_EQ(ReadPixel(dc, {1, 1}), (Rgb{10, 20, 30}));
    }
    target.painter.end();
    EXPECT_EQ(TargetPixel(target.image, 1, 1), (Rgb{0, 0, 0})) << "copy back was off";
}

TEST(DIBSMemDC, OverAnEmptyClipBoxDrawsStraightOnTheTargetAndLeavesItIntact) {
    Target target;
    // With no rectangle given, the surface takes the clip box, and here that has no area.
    target.painter.setClipRect(QRect(5, 5, 0, 0));
    {
        CDIBSMemDC dc(&target.painter, nullptr, nullptr, true, false, false, false);
        EXPECT_FALSE(dc.IsValid());
        // Since the painter is the caller's own, destroying the surface must not end it. The blue
        // pixel drawn afterwards proves it still works.
        EXPECT_EQ(&dc.Painter(), &target.painter);
        const uint8_t red[3] = {255, 0, 0};
        EXPECT_TRUE(dc.DrawRGB(red, 1, 1, {0, 0})) << "a surface over nothing draws nothing, successfully";
    }
    EXPECT_TRUE(target.painter.isActive());
    target.painter.setClipping(false);
    target.painter.fillRect(QRect(0, 0, 1, 1), Qt::blue);
    target.painter.end();
    EXPECT_EQ(TargetPixel(target.image, 0, 0), (Rgb{0, 0, 255}));
}

TEST(DIBSMemDC, WithoutARectangleCoversTheClipBoxAndRefusesPixelsUnderAScaledMapping) {
    Target target;
    target.painter.setClipRect(QRect(2, 3, 5, 4));
    {
        CDIBSMemDC dc(&target.painter, nullptr, nullptr, true, false, true, false);
        EXPECT_EQ(dc.Rect(), QRect(2, 3, 5, 4));
    }
    target.painter.setClipping(false);
    target.painter.scale(0.5, 0.5); // two logical units a pixel
    // The rectangle runs from 1 to 7 in logical units and a pixel is two units wide, so the edges
    // move out to 0 and 8.
    const QRect rect(1, 1, 6, 6);
    CDIBSMemDC dc(&target.painter, &rect, nullptr, true, false, true, false);
    EXPECT_EQ(dc.Rect(), QRect(0, 0, 8, 8)) << "widened to whole pixels";
    const uint8_t red[3] = {255, 0, 0};
    // The position lies inside the rectangle, so the refusal comes from the mapping.
    EXPECT_FALSE(dc.DrawRGB(red, 1, 1, {2, 2}));
}

TEST(DIBSMemDC, AnEightBitTargetGetsThePictureInThePaletteColours) {
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(0);
    QPainter painter(&grey);
    ASSERT_EQ(grey.depth(), 8);
    // With only black and white to choose from, a grey of 250 has to land on 255.
    const std::vector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const QRect rect(0, 0, 4, 4);
    {
        // Copy back is off: the palette path does not ask for it.
        CDIBSMemDC dc(&painter, &rect, &palette, false, false, false, false);
        const uint8_t nearWhite[3] = {250, 250, 250};
        ASSERT_TRUE(dc.DrawRGB(nearWhite, 1, 1, {2, 1}));
    }
    EXPECT_EQ(qGray(grey.pixel(2, 1)), 255);
    {
        // Without a palette the picture chooses its own colours.
        CDIBSMemDC dc(&painter, &rect, nullptr, false, false, false, false);
        const uint8_t mid[3] = {120, 120, 120};
        ASSERT_TRUE(dc.DrawRGB(mid, 1, 1, {3, 3}));
    }
    painter.end();
    // The whole rectangle is copied, including pixels the second surface never drew, and those are
    // black.
    EXPECT_EQ(qGray(grey.pixel(2, 1)), 0) << "the second picture covered the first";
    // The tolerance allows for the nearest available colour not being exactly 120.
    EXPECT_NEAR(qGray(grey.pixel(3, 3)), 120, 8);
    EXPECT_EQ(qGray(grey.pixel(0, 0)), 0);
}

TEST(QNMemDC, PaintsOffScreenAndCopiesTheAreaAtTheEnd) {
    Target target;
    target.painter.setBackground(Qt::white);
    // Covers x 2-7 and y 2-6, so (7, 6) is the last pixel inside and (8, 7) lies just past the
    // corner.
    const QRect area(2, 2, 6, 5);
    {
        CQNMemDC dc(&target.painter, &area);
        EXPECT_TRUE(dc.IsOffScreen());
        dc.Painter().fillRect(QRect(3, 3, 2, 2), Qt::red);
        EXPECT_EQ(TargetPixel(target.image, 3, 3), (Rgb{0, 0, 0}));
    }
    target.painter.end();
    EXPECT_EQ(TargetPixel(target.image, 3, 3), (Rgb{255, 0, 0}));
    EXPECT_EQ(TargetPixel(target.image, 7, 6), (Rgb{255, 255, 255})) << "the rest of the area is background";
    EXPECT_EQ(TargetPixel(target.image, 8, 7), (Rgb{0, 0, 0})) << "outside the area";
}
