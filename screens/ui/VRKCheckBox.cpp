/*
 * One widget serves as both check box and radio button, with m_radio choosing where they differ.
 * It keeps its own checked flag, reports clicks, Tab and arrow keys to the owner found through
 * m_pInterface, and copes with either being null. Each resize leads to FitWidth, which sizes the
 * window to its glyph and caption. Painting takes the glyph from the theme, the style or the
 * custom colours, then adds the caption and the focus frame. GlyphRect and CaptionRect divide the
 * window for painting, and both mirror for right-to-left.
 */
#include "screens/ui/VRKCheckBox.h"

#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtPainter.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/ui/DesignModeInput.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace {

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

// Key codes the screen's radio navigation takes.
constexpr unsigned kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;

} // namespace

CVRKGlyphButton::CVRKGlyphButton(QWidget* parent, bool designMode, bool radio)
    : QAbstractButton(parent), m_radio(radio), m_designMode(designMode),
      m_themeCache("BUTTON", CThemePartPainter::Desktop()) {
    setAttribute(Qt::WA_Hover);
    // Takes the focus by click and by Tab, whatever the style's default for buttons is.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A check box toggles itself; a radio button is checked by its control, within its group.
        if (!m_radio) {
            // Toggled before the owner is told, so the owner is called with the new state in
            // place.
            m_checked = !m_checked;
            update();
        }
        if (CControlWindowOwner* owner = m_pInterface ? m_pInterface->GetOwner() : nullptr)
            owner->OnWindowClicked(m_pInterface);
    });
}

// The rectangle is the glyph's height plus the gap, centred. With a glyph 13 high, a gap of 3 and
// a window 20 high, d is 2 and the rows run from 2 to 17, 16 in all. QRect's corner points are
// inclusive, hence each - 1.
QRect CVRKGlyphButton::GlyphRect(const QSize& size) const {
    const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
    const int d = (size.height() - glyph.height - glyph.gap) / 2;
    const int left = m_rightToLeft ? size.width() - glyph.width : 0;
    return QRect(QPoint(left, d), QPoint(left + glyph.width - 1, size.height() - d - 1));
}

// The caption gets what the glyph and gap leave over, at least 0, so a very narrow window gives an
// empty rectangle, not a negative one.
QRect CVRKGlyphButton::CaptionRect(const QSize& size) const {
    const int glyph = GetCheckGlyphMetrics().width, gap = GetCheckGlyphMetrics().gap;
    return m_rightToLeft ? QRect(0, 0, std::max(0, size.width() - glyph - gap), size.height())
                         : QRect(glyph + gap, 0, std::max(0, size.width() - glyph - gap), size.height());
}

// States 1 to 4 are normal, hot, pressed and disabled unchecked; 5 to 8 are the same four checked.
// Check boxes and radio buttons share the numbers, and pressed is tested first.
int CVRKGlyphButton::ThemeState() const {
    const bool disabled = !isEnabled();
    if (isDown())
        return m_checked ? 7 : 3;
    if (m_checked)
        return disabled ? 8 : m_mouseOver ? 6 : 5;
    return disabled ? 4 : m_mouseOver ? 2 : 1;
}

void CVRKGlyphButton::FitWidth() {
    // The setGeometry call below comes back here through resizeEvent; m_fitting stops that second
    // pass.
    if (m_fitting || !parentWidget())
        return;
    const QRect r = geometry();
    const QRect caption = CaptionRect(r.size());
    const int textWidth = GetTextMetrics().GetTextWidth(FromQFont(font()), m_strCaption);
    const int areaWidth = m_controlArea.Width();
    QRect fitted = r;
    if (!m_rightToLeft) {
        // The left edge stays. With the window at 10, the caption at 16 and text 80 wide, the
        // right edge becomes 106, a width of 97: glyph, gap and text plus one spare pixel.
        fitted.setRight(r.left() + caption.left() + textWidth);
        // A width less than two pixels short of the area, or beyond it, becomes the full area:
        // with an area of 100, both 99 and 130 give 100. m_widthLimit follows by the same rule, so
        // a smaller limit prevails.
        if (areaWidth > 0 && fitted.width() > areaWidth - 2)
            fitted.setWidth(areaWidth);
        if (m_widthLimit > 0 && fitted.width() > m_widthLimit - 2)
            fitted.setWidth(m_widthLimit);
    } else {
        // Right-to-left text ends at the glyph, so the left edge moves instead. For a window at
        // 10, 200 wide, with 16 for glyph and gap and text 80 wide, textLeft is 104 and the new
        // left 112, a width of 98. The two spare pixels make a further pass arrive at 112 again.
        const int textLeft = std::max(caption.right() + 1 - textWidth, caption.left());
        fitted.setLeft(std::max(0, r.left() + textLeft - 2));
        // setWidth keeps the left edge, so cutting to the area or the limit moves the right edge.
        if (areaWidth > 0 && fitted.width() > areaWidth - 2)
            fitted.setWidth(areaWidth);
        if (m_widthLimit > 0 && fitted.width() > m_widthLimit - 2)
            fitted.setWidth(m_widthLimit);
    }
    if (fitted != r) {
        m_fitting = true;
        setGeometry(fitted);
        m_fitting = false;
        update();
    }
}

bool CVRKGlyphButton::event(QEvent* event) {
    // In design mode a forwarded event stops here, so the button neither hovers, presses nor
    // toggles.
    if (m_designMode && ForwardDesignModeInput(this, event))
        return true;
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        m_mouseOver = event->type() == QEvent::HoverEnter;
        update();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        CControlWindowOwner* owner = m_pInterface ? m_pInterface->GetOwner() : nullptr;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (owner)
                owner->OnWindowTab(m_pInterface, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            // Taken even without an owner, which keeps Qt from moving the focus by its own order.
            return true;
        }
        // Arrows are turned into the codes the screen takes and are consumed, so QAbstractButton's
        // own arrow navigation does not run as well. A check box leaves them to the base class.
        if (m_radio) {
            const unsigned code = key->key() == Qt::Key_Left    ? kKeyLeft
                                  : key->key() == Qt::Key_Up    ? kKeyUp
                                  : key->key() == Qt::Key_Right ? kKeyRight
                                  : key->key() == Qt::Key_Down  ? kKeyDown
                                                                : 0;
            if (code) {
                if (owner)
                    owner->OnWindowKey(m_pInterface, code);
                return true;
            }
        }
        break;
    }
    default: break;
    }
    return QAbstractButton::event(event);
}

void CVRKGlyphButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    FitWidth();
}

void CVRKGlyphButton::DrawClassicGlyph(QPainter& painter, const QRect& box) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = box;
    // Assigning replaces the flags initFrom filled in, so hover and focus do not affect the glyph;
    // only enabled, checked and pressed are passed on.
    option.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    option.state |= m_checked ? QStyle::State_On : QStyle::State_Off;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    style()->drawPrimitive(m_radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option,
                           &painter, this);
}

// Needs m_colors to be set; paintEvent calls it only then, and only for an enabled button.
void CVRKGlyphButton::DrawCustomGlyph(QPainter& painter, const QRect& area) {
    const CCheckGlyphMetrics& size = GetCheckGlyphMetrics();
    // The area is taller than the glyph by the gap, so the box is centred in it: 16 rows for a
    // glyph 13 high put it 1 row down.
    const QRect box(area.left(), area.top() + (area.height() - size.height) / 2, size.width, size.height);
    const CCheckColors& c = *m_colors;
    if (!m_radio) {
        painter.fillRect(box, ToQColor(c.fill));
        painter.setPen(ToQColor(c.frame));
        // A one-pixel pen draws a rectangle one pixel larger than its size, hence the - 1 on the
        // right and bottom.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (m_checked) {
            QPen pen(ToQColor(c.frame), 2);
            painter.setPen(pen);
            // The points are fractions of the box, so the mark scales with it: in a 13 pixel box
            // it runs from about (2.9, 6.5) down to (5.5, 9.4) and up to (10.1, 3.6).
            const QPointF mark[] = {{box.left() + box.width() * 0.22, box.top() + box.height() * 0.5},
                                    {box.left() + box.width() * 0.42, box.top() + box.height() * 0.72},
                                    {box.left() + box.width() * 0.78, box.top() + box.height() * 0.28}};
            painter.drawPolyline(mark, 3);
        }
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(c.fill));
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    // Two rings of quadrants: outer top-left in shadow, bottom-right in highlight; inner
    // top-left in dark shadow, bottom-right in light.
    const auto arc = [&painter](const QRect& r, COLORREF color, int start) {
        painter.setPen(QPen(ToQColor(color), 1));
        painter.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
        // at 45 the half circle covers the top and left; starting at 225, the bottom and right.
        painter.drawArc(r, start * 16, 180 * 16);
    };
    const QRect outer = box.adjusted(0, 0, -1, -1), inner = box.adjusted(1, 1, -2, -2);
    arc(outer, c.shadow, 45);
    arc(outer, c.highlight, 225);
    arc(inner, c.darkShadow, 45);
    arc(inner, c.light, 225);
    if (m_checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(c.frame));
        // Taking 32% off each side leaves a dot 36% of the box wide, about 4.7 pixels out of 13.
        painter.drawEllipse(QRectF(box).adjusted(box.width() * 0.32, box.height() * 0.32, -box.width() * 0.32,
                                                 -box.height() * 0.32));
    }
}

void CVRKGlyphButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect glyph = GlyphRect(size());
    bool drawn = false;
    if (!m_colors)
        drawn = m_themeCache.DrawPart(this, parentWidget(), rect(), glyph, &painter,
                                      m_radio ? BP_RADIOBUTTON : BP_CHECKBOX, ThemeState()) != 0;
    if (!drawn) {
        // A disabled button falls back to the style's glyph even with custom colours; its text
        // still uses their disabledText.
        if (!m_colors || !isEnabled())
            DrawClassicGlyph(painter, glyph);
        else
            DrawCustomGlyph(painter, glyph);
    }

    const CSystemMetrics& metrics = GetSystemMetrics();
    COLORREF color = m_colors ? m_colors->text : metrics.GetSysColor(SYSCOLOR_WINDOWTEXT);
    if (!isEnabled())
        color = m_colors ? m_colors->disabledText : metrics.GetSysColor(SYSCOLOR_GRAYTEXT);
    const QRect caption = CaptionRect(size());
    const CFontSpec spec = FromQFont(font());
    const CTextMetrics& measure = GetTextMetrics();
    // QRect's right and bottom are the last pixels inside, while CRect's lie one past them, hence
    // the + 1.
    const CRect box{caption.left(), caption.top(), caption.right() + 1, caption.bottom() + 1};
    // A caption wider than its room wraps onto more lines when the window is tall enough for
    // them (the screen gave it that height for its text); otherwise it stays on one line.
    const int lineHeight = measure.GetLineHeight(spec);
    const size_t lines = measure.BreakLines(spec, box.Width(), m_strCaption, DT_WORDBREAK).size();
    const bool wrapped = lines > 1 && int(lines) * lineHeight <= box.Height();
    const int height = wrapped ? int(lines) * lineHeight : lineHeight;
    const int top = height < caption.height() ? (caption.height() - height) / 2 : 0;
    unsigned flags = wrapped ? unsigned(DT_WORDBREAK) : unsigned(DT_SINGLELINE | DT_VCENTER);
    if (m_rightToLeft)
        flags |= DT_RIGHT | DT_RTLREADING;
    // DT_VCENTER works for single lines only, so a wrapped block is centred by hand through top.
    CQtPainter(painter).DrawText(m_strCaption, wrapped ? CRect{box.left, top, box.right, top + height} : box, flags,
                                 spec, color);

    if (hasFocus()) {
        int width = measure.GetTextWidth(spec, m_strCaption);
        // A wrapped caption is narrower than its one-line width, so the block is measured again
        // for the focus frame to fit it.
        if (wrapped) {
            CRect block{0, 0, box.Width(), 0};
            measure.CalcTextRect(spec, block, m_strCaption, DT_WORDBREAK);
            width = block.Width();
        }
        const int left = m_rightToLeft ? caption.right() + 1 - width : caption.left();
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame stands one pixel outside the text on the left and right, and its height is
        // held to the caption's room when a line is taller than the window.
        focus.rect = QRect(left - 1, top, width + 2, std::min(height, caption.height()) + 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
