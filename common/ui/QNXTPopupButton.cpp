/*
 * Paints an ordinary push button and lays a small arrow over its right edge; the arrow is computed
 * as a list of lines without a painter, so its geometry depends only on the arguments.
 */
#include "common/ui/QNXTPopupButton.h"

#include <QPainter>

CQNXTPopupButton::CQNXTPopupButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

std::vector<QLine> CQNXTPopupButton::ArrowLines(const QRect& button, int arrowWidth, bool down, bool pressed) {
    // The area: the right-most arrowWidth pixels, 5 pixels in from the top and the bottom.
    int left = button.left() + button.width() - arrowWidth;
    int right = button.left() + button.width();
    const int top = button.top() + 5;
    const int height = button.height() - 10;
    const int shift = pressed ? 1 : 0;
    std::vector<QLine> lines;
    if (down) {
        const int y0 = top + (height - 5) / 2;
        for (int k = 0; k < 5; ++k)
            lines.emplace_back(left + k + shift, y0 + k + shift, left + 9 - k + shift, y0 + k + shift);
        return lines;
    }
    left += 5;
    right -= 5;
    const int y0 = top + (height - 9) / 2;
    for (int i = 1; i <= 9; ++i) {
        // The length climbs to 5 and falls again: i = 4 gives 4, i = 5 gives 5 - 0 = 5, i = 6
        // gives 5 - 1 = 4 and i = 9 gives 1.
        const int length = i <= 4 ? i : 5 - (i % 5);
        lines.emplace_back(left + shift, y0 + i - 1 + shift, left + length + shift, y0 + i - 1 + shift);
    }
    return lines;
}

void CQNXTPopupButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    // QPainter draws both end points, so the excluded p2 is pulled back one pixel.
    for (const QLine& line : ArrowLines(rect(), m_nArrowWidth, m_bArrowDown, isDown()))
        painter.drawLine(line.p1(), line.p2() - QPoint(1, 0));
}
