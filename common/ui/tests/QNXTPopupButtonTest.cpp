/*
 * Checks the arrow that a popup button draws in a strip at its right side. ArrowLines computes the
 * lines from the rectangle, the strip width and the down and pressed flags, so shapes can be
 * tested without painting. One test then renders a button to confirm the pixels.
 */
#include "common/ui/QNXTPopupButton.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(QNXTPopupButton, DownArrowShrinksLineByLineInTheRightArea) {
    const std::vector<QLine> lines = CQNXTPopupButton::ArrowLines(QRect(0, 0, 100, 30), 15, true, false);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], QLine(85, 12, 94, 12)) << "area 20 high from y 5: first line at 5 + (20 - 5) / 2";
    // Each line loses one pixel at both ends and moves down one: 85 to 94 at y 12 has become 89 to
    // 90 at y 16.
    EXPECT_EQ(lines[4], QLine(89, 16, 90, 16));
    const std::vector<QLine> pressed = CQNXTPopupButton::ArrowLines(QRect(0, 0, 100, 30), 15, true, true);
    EXPECT_EQ(pressed[0], QLine(86, 13, 95, 13)) << "pressed: one pixel right and down";
}

TEST(QNXTPopupButton, RightArrowIsNineLinesOfOneToFiveToOnePixels) {
    const std::vector<QLine> lines = CQNXTPopupButton::ArrowLines(QRect(0, 0, 100, 30), 15, false, false);
    ASSERT_EQ(lines.size(), 9u);
    std::vector<int> lengths;
    for (const QLine& line : lines) {
        EXPECT_EQ(line.x1(), 90) << "the area's left edge moves 5 pixels in";
        lengths.push_back(line.x2() - line.x1());
    }
    EXPECT_EQ(lengths, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1}));
    // Nine lines centred in the 20 high area start at 5 + 5 = 10.
    EXPECT_EQ(lines[0].y1(), 5 + (20 - 9) / 2);
}

TEST(QNXTPopupButton, PaintsTheArrowOverTheButton) {
    CQNXTPopupButton button("Add");
    button.m_bArrowDown = true;
    button.resize(100, 30);
    QImage image(100, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    button.render(&image);
    EXPECT_EQ(image.pixelColor(85, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(93, 12), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(94, 12), QColor(Qt::black)) << "the end point is not drawn";
}
