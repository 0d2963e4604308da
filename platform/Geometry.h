// Points, sizes and rectangles in the platform's integer pixel convention: a rectangle holds
// its left and top edges and ends before its right and bottom edges.
#pragma once

#include <algorithm>

struct CPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const CSize&) const = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Empty when it has no area.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(CPoint p) { OffsetRect(p.x, p.y); }
    CRect Offset(CPoint p) const {
        CRect r = *this;
        r.OffsetRect(p);
        return r;
    }
    bool operator==(const CRect&) const = default;
};
