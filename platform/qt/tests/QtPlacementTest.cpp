/*
 * Checks that a window's place is fitted to a screen area, first as plain rectangle arithmetic,
 * then by saving a place and restoring it to a real widget. The expected results cut width and
 * height to the area before moving the rectangle, so even one wholly outside ends up inside.
 */
#include "platform/qt/QtPlacement.h"

#include "testsupport/TestRoots.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(QtPlacement, FitToAreaShrinksWhatIsTooLargeAndMovesItInsideByTheLeastAmount) {
    const QRect area(0, 0, 1024, 738);
    // For example, 1000 by 700 at 141, 189 ends at 1141, 889; the area ends at 1024, 738, so it
    // moves to 24, 38.
    const struct {
        const char* what;
        QRect rect, fitted;
    } cases[] = {
        {"inside: unchanged", {100, 50, 600, 400}, {100, 50, 600, 400}},
        {"touching every edge: unchanged", area, area},
        {"off the right and bottom: moved back", {141, 189, 1000, 700}, {24, 38, 1000, 700}},
        {"off the left and top: moved back", {-30, -5, 200, 100}, {0, 0, 200, 100}},
        {"larger than the area: shrunk to it", {141, 189, 1200, 900}, area},
        {"wider only: shrunk in width, kept in height", {10, 10, 1500, 300}, {0, 10, 1024, 300}},
        {"wholly off the area", {3000, 2000, 300, 200}, {724, 538, 300, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitToArea(c.rect, area), c.fitted) << c.what;
    EXPECT_EQ(FitToArea({0, 0, 300, 200}, {1024, 100, 800, 600}), QRect(1024, 100, 300, 200)) << "a second screen";
}

// A stored place larger than the screen the test got, and partly off it, is fitted to the screen's
// available area; maximised, the window keeps that fitted place as its normal one.
TEST(QtPlacement, ARestoredPlaceLiesInsideTheScreen) {
    CTestRoots roots;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Right and bottom are edges, not sizes, and both lie beyond the area.
    const CRect larger{area.left() + 141, area.top() + 189, area.right() + 400, area.bottom() + 300};
    for (const int show : {int(CWindowPlacement::SW_SHOWNORMAL), int(CWindowPlacement::SW_SHOWMAXIMIZED)}) {
        SCOPED_TRACE(show);
        ASSERT_TRUE(SaveWindowPlacement("Big", CWindowPlacement{0, show, {-1, -1}, {-1, -1}, larger}));
        QWidget window;
        ASSERT_TRUE(RestoreWindowPlacement(&window, "Big"));
        // The normal geometry is compared because a maximised window's current geometry is not the
        // restored place.
        EXPECT_TRUE(area.contains(window.normalGeometry())) << "normal place inside the available area";
        EXPECT_EQ(window.isMaximized(), show == CWindowPlacement::SW_SHOWMAXIMIZED);
    }
}
