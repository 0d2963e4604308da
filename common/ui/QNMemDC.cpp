/*
 * Redirects a caller's drawing into a pixmap and copies it out in the destructor, so the target
 * painter must outlive the object.
 */
#include "common/ui/QNMemDC.h"

#include "common/ui/PainterArea.h"

#include <QPaintDevice>

CQNMemDC::CQNMemDC(QPainter* target, const QRect* rect) : m_target(target) {
    m_area = rect ? rect->normalized() : PainterClipBox(target);
    m_offScreen = target->device() && target->device()->devType() != QInternal::Printer;
    if (m_offScreen) {
        m_deviceArea = target->combinedTransform().mapRect(m_area).normalized();
        m_bitmap = QPixmap(m_deviceArea.size().expandedTo(QSize(1, 1)));
        m_offScreen = m_painter.begin(&m_bitmap);
        // The shift lets callers keep the target's logical coordinates: with the area at device x
        // 100, a point mapped to 120 lands at pixmap x 20.
        if (m_offScreen)
            m_painter.setTransform(target->combinedTransform() *
                                   QTransform::fromTranslate(-m_deviceArea.left(), -m_deviceArea.top()));
    }
    Painter().fillRect(m_area, target->background().color());
}

CQNMemDC::~CQNMemDC() {
    if (!m_offScreen)
        return;
    m_painter.end();
    m_target->save();
    m_target->resetTransform();
    m_target->drawPixmap(m_deviceArea.topLeft(), m_bitmap, QRect(QPoint(0, 0), m_deviceArea.size()));
    m_target->restore();
}
