// Flicker-free painting: drawing goes into an off-screen pixmap that is copied to the target
// when the object goes. A printer target is drawn on directly. The area is filled with the
// target's background colour first.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

class CQNMemDC {
public:
    // Without a rectangle the target's clip box is covered.
    explicit CQNMemDC(QPainter* target, const QRect* rect = nullptr);
    ~CQNMemDC();
    CQNMemDC(const CQNMemDC&) = delete;
    CQNMemDC& operator=(const CQNMemDC&) = delete;

    // Where the caller draws: the back buffer, or the printer target itself.
    QPainter& Painter() { return m_offScreen ? m_painter : *m_target; }
    bool IsOffScreen() const { return m_offScreen; }
    // The painted area, in the target's logical coordinates.
    QRect Area() const { return m_area; }

private:
    QPainter* m_target;
    QRect m_area;
    QRect m_deviceArea;
    QPixmap m_bitmap;
    QPainter m_painter;
    bool m_offScreen = false;
};
