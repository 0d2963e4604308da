// Measures texts for screen layouts the way the canvas will draw them: word-wrapped within a
// rectangle, in a font, by the process's text measure. A measure needs a live canvas, as the
// drawing does.
#pragma once

#include "platform/FontSpec.h"
#include "platform/Geometry.h"

#include <string>

class CScreenCanvas;

class CScreenCrtrMeasure {
public:
    // The height of the text word-wrapped within the rectangle's width (the flags added to
    // the calculation); -1 without a live canvas.
    int GetTextHeight(const CScreenCanvas* canvas, const CFontSpec& font, const CRect& rect, const std::string& text,
                      unsigned flags) const;
    // The same on the caller's rectangle, which receives the calculated size; without a live
    // canvas -1 and the rectangle stays as it was.
    int CalcTextRect(const CScreenCanvas* canvas, const CFontSpec& font, CRect& rect, const std::string& text,
                     unsigned flags) const;
};
