// A push button that opens a menu: an arrow (pointing right, or down) is drawn in an area at
// its right edge.
#pragma once

#include <QLine>
#include <QPushButton>
#include <vector>

class CQNXTPopupButton : public QPushButton {
    Q_OBJECT
public:
    explicit CQNXTPopupButton(const QString& text = QString(), QWidget* parent = nullptr);

    bool m_bArrowDown = false;
    // Width of the arrow area at the right edge, in pixels.
    int m_nArrowWidth = 15;

    // The arrow's lines for a button of the rectangle: five shrinking horizontal lines for the
    // down arrow, nine lines of 1 to 5 to 1 pixels for the right arrow; everything one pixel
    // right and down while pressed. Each line runs from p1 up to p2, which is not drawn.
    static std::vector<QLine> ArrowLines(const QRect& button, int arrowWidth, bool down, bool pressed);

protected:
    void paintEvent(QPaintEvent* event) override;
};
