/*
 * Checks how a tracker is drawn and which cursor belongs to a point, both without a window.
 * Drawing goes into an image through a translated painter and is judged by single pixels; cursor
 * tests pass points straight to the hit function.
 */
#include "screenedit/ui/ScreenEditorTrackerView.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(ScreenEditorTrackerView, DrawsFrameAndHandlesInThePaintersCoordinates) {
    // Content coordinates, drawn on a canvas scrolled by (50, 20).
    CScreenEditorRectTracker tracker(CRect{}, CRect{100, 60, 160, 100}, nullptr, nullptr);
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        painter.translate(-50, -20);
        DrawTracker(painter, tracker);
        EXPECT_EQ(painter.transform().dx(), -50) << "the painter's mapping is left alone";
    }
    // Takes content coordinates and removes the scroll offset: (99, 59) is image pixel (49, 39).
    const auto black = [&](int x, int y) { return image.pixelColor(x - 50, y - 20) == QColor(Qt::black); };
    EXPECT_TRUE(black(99, 59)) << "frame one pixel outside the rectangle";
    EXPECT_TRUE(black(160, 100));
    EXPECT_TRUE(black(130, 59));
    EXPECT_FALSE(black(130, 80)) << "no fill inside";
    EXPECT_FALSE(black(100, 60));
    EXPECT_TRUE(black(95, 55)) << "top-left handle outside the frame";
    EXPECT_TRUE(black(164, 104)) << "bottom-right handle";
    EXPECT_TRUE(black(129, 55)) << "top handle";
    // The handle starts at (95, 55), so this is the first pixel beyond it.
    EXPECT_FALSE(black(94, 54));
}

TEST(ScreenEditorTrackerView, CursorFollowsTheHandleUnderTheMouse) {
    CScreenEditorRectTracker tracker(CRect{}, CRect{100, 100, 200, 150}, nullptr, nullptr);
    EXPECT_EQ(TrackerCursorAt(tracker, QPoint(96, 96)), Qt::SizeFDiagCursor);
    EXPECT_EQ(TrackerCursorAt(tracker, QPoint(202, 96)), Qt::SizeBDiagCursor);
    EXPECT_EQ(TrackerCursorAt(tracker, QPoint(149, 96)), Qt::SizeVerCursor);
    EXPECT_EQ(TrackerCursorAt(tracker, QPoint(96, 124)), Qt::SizeHorCursor);
    EXPECT_EQ(TrackerCursorAt(tracker, QPoint(150, 120)), Qt::SizeAllCursor);
    // Outside both rectangle and handles there is no cursor to offer.
    EXPECT_EQ(TrackerCursorAt(tracker, QPoint(20, 20)), std::nullopt);
}
