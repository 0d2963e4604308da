// The selection frame of a control on the screen editor canvas: its eight resize handles, what
// a point hits, and the rectangle while the user drags it. A dragged control is kept inside
// the screen's body area (the bounds): moved, it is pushed back whole; resized, the dragged
// edge stops at the border. Each real change of the rectangle is reported to the canvas.
#pragma once

#include "platform/Geometry.h"

class CVRKCtrlBase;

// What a point over the tracker hits.
enum ETrackerHit {
    kHitNothing = -1,
    kHitTopLeft = 0,
    kHitTopRight = 1,
    kHitBottomRight = 2,
    kHitBottomLeft = 3,
    kHitTop = 4,
    kHitRight = 5,
    kHitBottom = 6,
    kHitLeft = 7,
    kHitMiddle = 8,
    // The border around the rectangle of a tracker with a hatched border.
    kHitBorder = 9,
};

// The canvas that shows where a dragged control is. The rectangle arrives by value: the canvas
// may handle it after the drag ended and the tracker is gone.
class IControlRectListener {
public:
    virtual ~IControlRectListener() = default;
    virtual void PostControlRectChanged(CRect rect, bool dragging) = 0;
};

class CScreenEditorRectTracker {
public:
    static constexpr int kStyleSolidLine = 1;
    static constexpr int kStyleHatchedBorder = 4;
    static constexpr int kStyleResizeOutside = 16;
    // The canvas always draws a solid frame with the handles outside it.
    static constexpr int kCanvasStyle = kStyleSolidLine | kStyleResizeOutside;
    static constexpr int kDefaultHandleSize = 4;

    // No bounds, no control, no listener: a frame that never reports.
    CScreenEditorRectTracker() = default;
    CScreenEditorRectTracker(const CRect& bounds, const CRect& rect, CVRKCtrlBase* control,
                             IControlRectListener* window);
    virtual ~CScreenEditorRectTracker() = default;

    // Minimum size while resizing (the edge being dragged stops, the rectangle never turns
    // inside out), then the bounds; all-zero bounds leave the rectangle free.
    virtual void AdjustRect(int handle, CRect& rect) const;
    // Reports the current rectangle when it differs from OLD and the tracker stands for a control.
    virtual void OnChangedRect(const CRect& old);
    // Bit N set: handle N is shown. Corners always; the side handles only when the
    // rectangle is large enough to leave room between them.
    virtual unsigned GetHandleMask() const;
    virtual int GetHandleSize() const { return m_nHandleSize; }

    // The rectangle the frame is drawn on: normalised and one pixel larger on each side.
    CRect FrameRect() const;
    CRect GetHandleRect(int handle) const;
    // The handle under P, else kHitMiddle inside the rectangle, else kHitNothing.
    int HitTest(CPoint p) const;

    // One step of a drag that began with HIT at FROM while the rectangle was START: the
    // rectangle follows the mouse at TO, adjusted, and a change is reported.
    void TrackTo(int hit, const CRect& start, CPoint from, CPoint to);

    CRect m_rect;
    CRect m_bounds;
    int m_nHandleSize = kDefaultHandleSize;
    CSize m_sizeMin{kDefaultHandleSize * 2, kDefaultHandleSize * 2};
    int m_nStyle = kCanvasStyle;

private:
    CVRKCtrlBase* m_control = nullptr;
    IControlRectListener* m_window = nullptr;
};
