/*
 * Draws fills, lines, text and pictures through a QPainter that the caller owns and keeps alive.
 * Text takes its line breaks, widths and line height from the shared text measure, and each line
 * is then placed by hand, so Qt does no wrapping or aligning of its own.
 */
#include "platform/qt/QtPainter.h"

#include "platform/TextMetrics.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

} // namespace

void CQtPainter::FillRect(const CRect& rect, COLORREF color) {
    if (!rect.IsRectEmpty())
        m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

void CQtPainter::DrawLine(CPoint from, CPoint to, COLORREF color) {
    // Lines are drawn as one-pixel fills so that no pen width or antialiasing widens them.
    const int left = std::min(from.x, to.x), top = std::min(from.y, to.y);
    // A line from (2,5) to (10,5) fills 8 by 1 pixels, x 2 to 9: the far end is left out, and the
    // same pixels result when the ends are swapped.
    const int width = std::max(1, std::abs(to.x - from.x)), height = std::max(1, std::abs(to.y - from.y));
    m_painter.fillRect(QRect(left, top, width, height), ToQColor(color));
}

void CQtPainter::DrawText(const std::string& text, const CRect& rect, unsigned flags, const CFontSpec& font,
                          COLORREF color) {
    const CTextMetrics& metrics = GetTextMetrics();
    const std::vector<std::string> lines = metrics.BreakLines(font, rect.Width(), text, flags);
    const int lineHeight = metrics.GetLineHeight(font);
    int y = rect.top;
    // Vertical placement applies to single-line text only: a 14-pixel line centred in a 20-pixel
    // rectangle starts 3 below its top.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = rect.top + (rect.Height() - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }

    // Clip, font, pen and layout direction all change below; the matching restore gives the
    // caller's back.
    m_painter.save();
    // Intersecting keeps a clip the caller has already set.
    if (!(flags & DT_NOCLIP))
        m_painter.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), Qt::IntersectClip);
    m_painter.setFont(ToQFont(font));
    m_painter.setPen(ToQColor(color));
    int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    if (flags & DT_EXPANDTABS)
        textFlags |= Qt::TextExpandTabs;
    if (!(flags & DT_NOPREFIX))
        textFlags |= Qt::TextShowMnemonic;
    if (flags & DT_RTLREADING)
        m_painter.setLayoutDirection(Qt::RightToLeft);
    for (const std::string& line : lines) {
        const int width = metrics.GetTextWidth(font, line);
        int x = rect.left;
        if (flags & DT_CENTER)
            x = rect.left + (rect.Width() - width) / 2;
        else if (flags & DT_RIGHT)
            x = rect.right - width;
        m_painter.drawText(QRect(x, y, std::max(width, 1), lineHeight), textFlags, ToQt(line));
        y += lineHeight;
    }
    m_painter.restore();
}

void CQtPainter::DrawImage(CPoint topLeft, const CImageView& image) {
    if (!image.rgba || image.width <= 0 || image.height <= 0)
        return;
    // QImage wraps the pixels without copying them, so they must stay valid until the draw below
    // is done. Rows are taken as tightly packed, 4 bytes a pixel.
    const QImage picture(image.rgba, image.width, image.height, image.width * 4, QImage::Format_RGBA8888);
    m_painter.drawImage(QPoint(topLeft.x, topLeft.y), picture);
}
