// What screen data draws through, in place of a device context: solid fills, one-pixel lines,
// text laid out by the process's text measure, and pictures. The window layer backs it with a
// real painter; tests record the calls.
#pragma once

#include "platform/FontSpec.h"
#include "platform/Geometry.h"
#include "platform/SystemColors.h"

#include <cstdint>
#include <string>

// A picture of WIDTH x HEIGHT pixels of red, green, blue and alpha, rows top-down, four bytes
// a pixel without padding. The painter does not keep it.
struct CImageView {
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;
};

class CPainter {
public:
    virtual ~CPainter() = default;
    virtual void FillRect(const CRect& rect, COLORREF color) = 0;
    // A one-pixel line from FROM up to, not including, TO.
    virtual void DrawLine(CPoint from, CPoint to, COLORREF color) = 0;
    // DrawText without DT_CALCRECT, on a transparent background: the lines the text measure
    // breaks the text into, placed in the rectangle after the flags.
    virtual void DrawText(const std::string& text, const CRect& rect, unsigned flags, const CFontSpec& font,
                          COLORREF color) = 0;
    // The picture with its top-left corner at the point, blended by its alpha.
    virtual void DrawImage(CPoint topLeft, const CImageView& image) = 0;
};
