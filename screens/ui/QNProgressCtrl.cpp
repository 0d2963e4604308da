/*
 * Draws a progress bar from a range, a position and a look. The setters store their value and call
 * update(); paintEvent then erases and goes through PaintBar to the vertical or the horizontal
 * routine, and the caption comes last, on top of the bar. Two fields carry over between paints:
 * m_repaint forces a full drawing, and m_lastChunk tells a styled vertical bar which chunks
 * already stand. Flat and styled fills part in FillSpan, which both directions share.
 */
#include "screens/ui/QNProgressCtrl.h"

#include "common/ui/QNMemDC.h"
#include "platform/SystemMetrics.h"
#include "platform/qt/QtText.h"
#include "screens/ui/DesignModeInput.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The width of a dialog frame: where the bar starts inside its own border.
constexpr int kFrame = 3;
// The length of a styled chunk along the bar. With the 2 pixel gap a chunk takes 10 pixels, so 50
// filled pixels show 5 chunks.
constexpr int kStyledChunk = 8;

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

} // namespace

CQNProgressCtrl::CQNProgressCtrl(QWidget* parent, bool designMode) : QWidget(parent), m_designMode(designMode) {
    // Qt no longer fills the background before a paint, so the painting code has to supply it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CQNProgressCtrl::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

void CQNProgressCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    update();
}

void CQNProgressCtrl::SetPos(int position) {
    m_position = position;
    update();
}

void CQNProgressCtrl::SetLook(const CProgressLook& look) {
    m_look = look;
    // Chunks drawn with the old look may have another size or colour, so none of them may count as
    // drawn.
    EraseBackground();
    update();
}

void CQNProgressCtrl::SetCaption(const std::string& caption) {
    m_strCaption = caption;
    EraseBackground();
    update();
}

double CQNProgressCtrl::GetFraction() const {
    // An empty range has no filled share; positions outside the range are held to its ends.
    if (m_upper == m_lower)
        return 0.0;
    // Position 50 in 0..200 gives 0.25. A range that runs downwards works too, as both differences
    // turn negative: 25 in 100..0 gives -75 / -100 = 0.75.
    return std::clamp(double(m_position - m_lower) / double(m_upper - m_lower), 0.0, 1.0);
}

// Both fields must change together: the flag gets past the early return in PaintBar, and -1 makes
// a styled vertical bar start again at chunk 0. It schedules no paint itself, so the setters call
// update() after it.
void CQNProgressCtrl::EraseBackground() {
    m_repaint = true;
    m_lastChunk = -1;
}

bool CQNProgressCtrl::event(QEvent* event) {
    if (m_designMode && ForwardDesignModeInput(this, event))
        return true;
    return QWidget::event(event);
}

void CQNProgressCtrl::resizeEvent(QResizeEvent* event) {
    EraseBackground();
    QWidget::resizeEvent(event);
}

void CQNProgressCtrl::showEvent(QShowEvent* event) {
    EraseBackground();
    QWidget::showEvent(event);
}

void CQNProgressCtrl::paintEvent(QPaintEvent*) {
    // A paint request means the bar's area must be drawn whole (uncovered, or rendered into a
    // fresh picture): the bar draws only what changed when its position moves, never here.
    EraseBackground();
    QPainter painter(this);
    PaintBar(painter);
}

bool CQNProgressCtrl::PaintBar(QPainter& painter) {
    // Only the position and the erase flag are compared. A new range or caption shows because
    // paintEvent erases first; a direct caller that changed the range has to call EraseBackground
    // itself. The flag is cleared in the two paint routines, not here.
    if (m_position == m_lastPosition && !m_repaint)
        return false;
    m_lastPosition = m_position;
    const double fraction = GetFraction();
    if (m_look.vertical)
        PaintVertical(painter, fraction);
    else
        PaintHorizontal(painter, fraction);
    DrawCaption(painter, rect());
    return true;
}

// Each band starts where the one before it ended, so no gap or overlap appears. Below 256 pixels
// some bands have no width and are skipped, and a size of zero or less draws nothing.
void CQNProgressCtrl::DrawGradient(QPainter& painter, const QRect& rect, QColor a, QColor b, bool vertical) {
    const int size = vertical ? rect.height() : rect.width();
    for (int k = 0; k < 256; ++k) {
        const int from = VrkMulDiv(k, size, 256), to = VrkMulDiv(k + 1, size, 256);
        if (to <= from)
            continue;
        // Dividing by 255, the last k, makes the first band exactly A and the last exactly B.
        const QColor band(a.red() + VrkMulDiv(k, b.red() - a.red(), 255), a.green() + VrkMulDiv(k, b.green() - a.green(), 255),
                          a.blue() + VrkMulDiv(k, b.blue() - a.blue(), 255));
        if (vertical)
            painter.fillRect(QRect(rect.left(), rect.top() + from, rect.width(), to - from), band);
        else
            painter.fillRect(QRect(rect.left() + from, rect.top(), to - from, rect.height()), band);
    }
}

void CQNProgressCtrl::DrawStyledSpan(QPainter& painter, const QRect& span, bool vertical) {
    const QColor bar = ToQColor(m_look.barColor), background = ToQColor(m_look.backgroundColor);
    // Across the bar: into the bar colour, a solid middle, out again.
    const int across = vertical ? span.width() : span.height();
    // The three parts add up to the full thickness: 20 gives 8 + 4 + 8 and 21 gives 8 + 5 + 8. A
    // thin bar has no gradient at all: 3 gives an edge of 0 and a middle of 5, which the std::min
    // below cuts to 3.
    const int edge = std::max(0, across / 2 - 2), middle = across % 2 + 4;
    if (vertical) {
        // The shading runs across the bar, so DrawGradient gets the opposite direction flag: false
        // for a vertical bar, true for a horizontal one.
        DrawGradient(painter, QRect(span.left(), span.top(), edge, span.height()), background, bar, false);
        painter.fillRect(QRect(span.left() + edge, span.top(), std::min(middle, across - edge), span.height()), bar);
        DrawGradient(painter, QRect(span.left() + edge + middle, span.top(), edge, span.height()), bar, background, false);
    } else {
        DrawGradient(painter, QRect(span.left(), span.top(), span.width(), edge), background, bar, true);
        painter.fillRect(QRect(span.left(), span.top() + edge, span.width(), std::min(middle, across - edge)), bar);
        DrawGradient(painter, QRect(span.left(), span.top() + edge + middle, span.width(), edge), bar, background, true);
    }
}

void CQNProgressCtrl::FillSpan(QPainter& painter, const QRect& span, bool vertical) {
    // Callers pass spans of zero or negative size, at fraction 0 or when no gap is left at the
    // full end, and rely on this test.
    if (span.isEmpty())
        return;
    if (m_look.styled)
        DrawStyledSpan(painter, span, vertical);
    else
        painter.fillRect(span, ToQColor(m_look.barColor));
}

void CQNProgressCtrl::PaintVertical(QPainter& painter, double fraction) {
    const QRect c = rect();
    const int filled = int(fraction * c.height());
    // A smooth bar paints the empty part above and the filled part below, which together cover the
    // whole area, so it needs no separate erase.
    if (m_look.smooth) {
        painter.fillRect(QRect(c.left(), c.top(), c.width(), c.height() - filled), ToQColor(m_look.backgroundColor));
        FillSpan(painter, QRect(c.left(), c.top() + c.height() - filled, c.width(), filled), true);
        m_repaint = false;
        return;
    }
    // A flat chunk follows the thickness: a width of 30 gives 20. The 2 added for the gap also
    // keeps the divisor above zero when the chunk is 0.
    const int chunk = m_look.styled ? kStyledChunk : int(c.width() / 1.5);
    const int count = filled / (chunk + 2);
    // Without an erase the old chunks stay, so a position that falls takes none away by itself;
    // paintEvent erases before each of its paints.
    if (m_repaint) {
        painter.fillRect(c, ToQColor(m_look.backgroundColor));
        m_repaint = false;
    }
    // Chunks grow from the bottom up; a styled bar only adds the chunks it has not drawn yet.
    const int bottom = c.top() + c.height();
    for (int i = 0; i < count; ++i) {
        if (m_look.styled && i <= m_lastChunk)
            continue;
        // At height 100 with styled chunks, chunk 0 covers rows 91 to 98 and chunk 1 rows 81 to
        // 88, which leaves the bottom row and the 2 rows between them empty.
        const int b = bottom - i * (chunk + 2) - c.top() - 1;
        FillSpan(painter, QRect(c.left(), b - chunk, c.width(), chunk), true);
    }
    m_lastChunk = count - 1;
    // Whole chunks rarely end at the top, so a full bar gets a shorter last piece. At height 107
    // the tenth styled chunk starts at row 8, and the piece fills rows 1 to 5.
    if (fraction == 1.0 && count > 0) {
        const int lastTop = bottom - (count - 1) * (chunk + 2) - c.top() - 1 - chunk;
        FillSpan(painter, QRect(c.left(), c.top() + 1, c.width(), lastTop - 2 - (c.top() + 1)), true);
    }
}

// Called twice by PaintHorizontal: with fill it lays the background, and without fill it redraws
// the outline over the chunks that covered it.
void CQNProgressCtrl::DrawBorder(QPainter& painter, bool fill) {
    const QRect w = rect();
    painter.save();
    if (m_look.styled) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(ToQColor(m_look.borderColor));
        painter.setBrush(fill ? QBrush(ToQColor(m_look.backgroundColor)) : QBrush(Qt::NoBrush));
        // The coloured line lies one pixel inside the black one. The sizes are reduced because a
        // one pixel pen draws a rectangle one pixel wider and higher than its size.
        painter.drawRoundedRect(QRect(w.left() + 1, w.top() + 1, w.width() - 2, w.height() - 2), 2.5, 2.5);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRect(w.left(), w.top(), w.width() - 1, w.height() - 1), 2.5, 2.5);
    } else {
        painter.setPen(Qt::black);
        painter.setBrush(fill ? QBrush(ToQColor(m_look.backgroundColor)) : QBrush(Qt::NoBrush));
        painter.drawRect(QRect(w.left(), w.top(), w.width() - 1, w.height() - 1));
    }
    painter.restore();
}

// Draws everything anew through the memory painter on each call, so m_lastChunk is written here
// but not read.
void CQNProgressCtrl::PaintHorizontal(QPainter& target, double fraction) {
    CQNMemDC memory(&target);
    QPainter& painter = memory.Painter();
    const QRect c = rect();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(c), 2.5, 2.5);

    if (m_look.smooth) {
        const int left = c.left() + (m_look.styled ? kFrame : 0);
        // right() is the last column inside, hence the + 1. A styled bar 200 wide has 197 columns
        // after its frame, and half of them is 98.
        const int filled = int(fraction * (c.right() + 1 - left));
        DrawBorder(painter, true);
        m_repaint = false;
        const int top = c.top() + (m_look.styled ? 3 : 0), bottom = c.top() + c.height() - (m_look.styled ? 2 : 0);
        painter.save();
        painter.setClipPath(rounded);
        FillSpan(painter, QRect(left, top, filled, bottom - top), false);
        painter.restore();
        m_lastChunk = -1;
        DrawBorder(painter, false);
        return;
    }
    const int chunk = m_look.styled ? kStyledChunk : int(c.height() / 1.5);
    const int filled = int(fraction * c.width());
    const int count = filled / (chunk + 2);
    const int top = c.top() + (m_look.styled ? kFrame : 0), bottom = c.top() + c.height() - (m_look.styled ? 2 : 0);
    DrawBorder(painter, true);
    m_repaint = false;
    painter.save();
    // The clip keeps fills inside the rounded corners and the window. At width 200 the twentieth
    // styled chunk covers columns 193 to 200, one past the last.
    painter.setClipPath(rounded);
    for (int i = 0; i < count; ++i)
        FillSpan(painter, QRect(kFrame + i * (chunk + 2), top, chunk, bottom - top), false);
    m_lastChunk = count - 1;
    if (fraction == 1.0 && count > 0) {
        // The first column after the last chunk and its gap. At width 207 that is 203, and the
        // closing piece fills 203 to 205, which leaves the last column to the border; at width 200
        // nothing is left to fill.
        const int gapLeft = kFrame + (count - 1) * (chunk + 2) + chunk + 2;
        FillSpan(painter, QRect(gapLeft, top, c.left() + c.width() - 1 - gapLeft, bottom - top), false);
    }
    painter.restore();
    DrawBorder(painter, false);
}

void CQNProgressCtrl::DrawCaption(QPainter& painter, const QRect& area) {
    if (m_strCaption.empty())
        return;
    painter.save();
    painter.setFont(font());
    painter.setPen(ToQColor(m_look.captionColor));
    if (m_look.vertical) {
        // Read from the bottom up, centred on the bar.
        painter.translate(area.center());
        painter.rotate(-90);
        // After the turn the bar's height is the line's width, around an origin at the centre: a
        // bar of 20 by 200 gives a rectangle from (-100, -10), 200 wide and 20 high.
        const QRect turned(-area.height() / 2, -area.width() / 2, area.height(), area.width());
        painter.drawText(turned, Qt::AlignCenter | Qt::TextSingleLine, ToQt(m_strCaption));
    } else {
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, ToQt(m_strCaption));
    }
    painter.restore();
}
