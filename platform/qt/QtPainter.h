// The drawing interface of screen data over a QPainter. Text is broken into lines by the
// process's text measure, so that what is drawn matches what layout code measured.
#pragma once

#include "platform/Painter.h"

class QPainter;

class CQtPainter : public CPainter {
public:
    explicit CQtPainter(QPainter& painter) : m_painter(painter) {}

    void FillRect(const CRect& rect, COLORREF color) override;
    void DrawLine(CPoint from, CPoint to, COLORREF color) override;
    void DrawText(const std::string& text, const CRect& rect, unsigned flags, const CFontSpec& font,
                  COLORREF color) override;
    void DrawImage(CPoint topLeft, const CImageView& image) override;

private:
    QPainter& m_painter;
};
