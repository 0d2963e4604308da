/*
 * Paints a tracker and picks a mouse cursor for a point on it; both take geometry and hits from
 * the tracker itself and change nothing in it. The point and the tracker must be in the same
 * coordinates.
 */
#include "screenedit/ui/ScreenEditorTrackerView.h"

#include <QPainter>

namespace {

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

void DrawTracker(QPainter& painter, const CScreenEditorRectTracker& tracker) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A pen of width 0 is cosmetic: the line stays one pixel wide whatever the painter's scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // A QRect outline covers its last row and column, so draw one short of the frame's end.
    const CRect frame = tracker.FrameRect();
    painter.drawRect(QRect(frame.left, frame.top, frame.Width() - 1, frame.Height() - 1));
    // Bit n of the mask allows handle n, so the handle constants from kHitTopLeft to kHitLeft must
    // be consecutive.
    const unsigned mask = tracker.GetHandleMask();
    for (int handle = kHitTopLeft; handle <= kHitLeft; ++handle)
        if (mask & (1u << handle))
            painter.fillRect(ToQRect(tracker.GetHandleRect(handle)), Qt::black);
    painter.restore();
}

std::optional<Qt::CursorShape> TrackerCursorAt(const CScreenEditorRectTracker& tracker, QPoint contentPoint) {
    int hit = tracker.HitTest(CPoint{contentPoint.x(), contentPoint.y()});
    if (hit == kHitNothing)
        return std::nullopt;
    const CRect& r = tracker.m_rect;
    // The right and bottom edges count as outside: with right = 50, x = 49 is inside and 50 is
    // not.
    const bool outside = contentPoint.x() < r.left || contentPoint.x() >= r.right || contentPoint.y() < r.top ||
                         contentPoint.y() >= r.bottom;
    if (hit == kHitMiddle && outside && (tracker.m_nStyle & CScreenEditorRectTracker::kStyleHatchedBorder))
        hit = kHitBorder;
    switch (hit) {
    case kHitTopLeft:
    case kHitBottomRight: return Qt::SizeFDiagCursor;
    case kHitTopRight:
    case kHitBottomLeft: return Qt::SizeBDiagCursor;
    case kHitTop:
    case kHitBottom: return Qt::SizeVerCursor;
    case kHitRight:
    case kHitLeft: return Qt::SizeHorCursor;
    case kHitBorder: return Qt::OpenHandCursor;
    default: return Qt::SizeAllCursor;
    }
}
