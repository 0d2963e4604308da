/*
 * Turns mouse movement into a new rectangle for one control and works out where its handles lie.
 * HitTest names the part under a point; the caller hands that code to TrackTo on each mouse step,
 * with the rectangle and point from the start of the drag. TrackTo shifts the edges, has
 * AdjustRect limit them, stores the result in m_rect and lets OnChangedRect report it. Handle
 * positions are computed from m_rect on each call, so nothing needs refreshing after a change.
 */
#include "screenedit/ScreenEditorRectTracker.h"

#include <cstdlib>

CScreenEditorRectTracker::CScreenEditorRectTracker(const CRect& bounds, const CRect& rect, CVRKCtrlBase* control,
                                                   IControlRectListener* window)
    : m_rect(rect), m_bounds(bounds), m_control(control), m_window(window) {}

void CScreenEditorRectTracker::AdjustRect(int handle, CRect& rect) const {
    const bool moving = handle == kHitMiddle;
    if (!moving) {
        const bool leftEdge = handle == kHitTopLeft || handle == kHitBottomLeft || handle == kHitLeft;
        const bool topEdge = handle == kHitTopLeft || handle == kHitTopRight || handle == kHitTop;
        // The edge opposite the dragged one is the anchor. With a minimum of 8, a left edge
        // dragged to 98 against a right edge at 100 goes back to 92. An edge dragged past its
        // opposite gives a negative width, which this test catches too.
        if (rect.Width() < m_sizeMin.cx) {
            if (leftEdge)
                rect.left = rect.right - m_sizeMin.cx;
            else
                rect.right = rect.left + m_sizeMin.cx;
        }
        if (rect.Height() < m_sizeMin.cy) {
            if (topEdge)
                rect.top = rect.bottom - m_sizeMin.cy;
            else
                rect.bottom = rect.top + m_sizeMin.cy;
        }
    }
    if (m_bounds == CRect{})
        return;
    // A move shifts the opposite edge by the same amount, so the size survives: -5..15 against a
    // left bound of 0 becomes 0..20. A resize only cuts the dragged edge, giving 0..15.
    if (rect.left < m_bounds.left) {
        if (moving)
            rect.right += m_bounds.left - rect.left;
        rect.left = m_bounds.left;
    }
    if (rect.top < m_bounds.top) {
        if (moving)
            rect.bottom += m_bounds.top - rect.top;
        rect.top = m_bounds.top;
    }
    if (rect.right > m_bounds.right) {
        if (moving)
            rect.left -= rect.right - m_bounds.right;
        rect.right = m_bounds.right;
    }
    if (rect.bottom > m_bounds.bottom) {
        if (moving)
            rect.top -= rect.bottom - m_bounds.bottom;
        rect.bottom = m_bounds.bottom;
    }
}

void CScreenEditorRectTracker::OnChangedRect(const CRect& old) {
    if (m_control && m_window && m_rect != old)
        m_window->PostControlRectChanged(m_rect, true);
}

unsigned CScreenEditorRectTracker::GetHandleMask() const {
    unsigned mask = 0x0F;
    // With the default handle size of 4, a width of 17 shows the top and bottom handles and a
    // width of 16 does not. The absolute value allows for a rectangle whose edges are swapped.
    const int room = GetHandleSize() * 3;
    if (std::abs(m_rect.Width()) - room > 4)
        mask |= (1u << kHitTop) | (1u << kHitBottom);
    if (std::abs(m_rect.Height()) - room > 4)
        mask |= (1u << kHitLeft) | (1u << kHitRight);
    return mask;
}

CRect CScreenEditorRectTracker::FrameRect() const {
    CRect r{std::min(m_rect.left, m_rect.right), std::min(m_rect.top, m_rect.bottom),
            std::max(m_rect.left, m_rect.right), std::max(m_rect.top, m_rect.bottom)};
    return CRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

CRect CScreenEditorRectTracker::GetHandleRect(int handle) const {
    const int size = GetHandleSize();
    const CRect frame = FrameRect();
    // Outside handles sit just beyond the frame; inside ones just within it.
    const bool outside = (m_nStyle & kStyleResizeOutside) != 0;
    const int leftX = outside ? frame.left - size : frame.left;
    const int rightX = outside ? frame.right : frame.right - size;
    const int topY = outside ? frame.top - size : frame.top;
    const int bottomY = outside ? frame.bottom : frame.bottom - size;
    const int midX = frame.left + (frame.Width() - size) / 2;
    const int midY = frame.top + (frame.Height() - size) / 2;
    int x = 0;
    int y = 0;
    switch (handle) {
    case kHitTopLeft: x = leftX; y = topY; break;
    case kHitTopRight: x = rightX; y = topY; break;
    case kHitBottomRight: x = rightX; y = bottomY; break;
    case kHitBottomLeft: x = leftX; y = bottomY; break;
    case kHitTop: x = midX; y = topY; break;
    case kHitRight: x = rightX; y = midY; break;
    case kHitBottom: x = midX; y = bottomY; break;
    case kHitLeft: x = leftX; y = midY; break;
    // A code that is not a handle gets an empty rectangle, which contains no point.
    default: return CRect{};
    }
    return CRect{x, y, x + size, y + size};
}

int CScreenEditorRectTracker::HitTest(CPoint p) const {
    const auto inside = [&p](const CRect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
    const unsigned mask = GetHandleMask();
    // Corners have the lowest numbers, so a corner wins where it overlaps a side handle.
    for (int handle = kHitTopLeft; handle <= kHitLeft; ++handle)
        if ((mask & (1u << handle)) && inside(GetHandleRect(handle)))
            return handle;
    // FrameRect is one pixel larger than m_rect, so the frame line itself counts as the middle.
    return inside(FrameRect()) ? kHitMiddle : kHitNothing;
}

void CScreenEditorRectTracker::TrackTo(int hit, const CRect& start, CPoint from, CPoint to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // Each step starts from the rectangle at the start of the drag, not from m_rect. Corrections
    // made by earlier steps therefore don't add up, and the rectangle meets the mouse again when
    // it returns from beyond a limit.
    CRect rect = start;
    if (hit == kHitMiddle) {
        rect.OffsetRect(dx, dy);
    } else {
        if (hit == kHitTopLeft || hit == kHitBottomLeft || hit == kHitLeft)
            rect.left += dx;
        if (hit == kHitTopRight || hit == kHitBottomRight || hit == kHitRight)
            rect.right += dx;
        if (hit == kHitTopLeft || hit == kHitTopRight || hit == kHitTop)
            rect.top += dy;
        if (hit == kHitBottomLeft || hit == kHitBottomRight || hit == kHitBottom)
            rect.bottom += dy;
    }
    AdjustRect(hit, rect);
    // m_rect must hold the new value before the report, because OnChangedRect compares it with the
    // old one.
    const CRect old = m_rect;
    m_rect = rect;
    OnChangedRect(old);
}
