/*
 * Paints and runs the push button of a preview. Painting first asks the theme cache for the part
 * in the state ThemeState works out; with custom colours, or when the theme draws nothing, the
 * button fills its face and draws its border line by line. Input passes through event, where
 * design mode may take it and Tab is handed to the owner. Clicks by mouse, by key or through
 * PostClick all arrive in OnClicked. The owner may be null, so it is tested before each call.
 */
#include "screens/ui/VRKButton.h"

#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtText.h"
#include "screens/ui/DesignModeInput.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace {

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

CButtonColors DesktopBorder() {
    const CSystemMetrics& metrics = GetSystemMetrics();
    CButtonColors colors;
    colors.face = metrics.GetSysColor(SYSCOLOR_BTNFACE);
    colors.text = metrics.GetSysColor(SYSCOLOR_BTNTEXT);
    colors.highlight = metrics.GetSysColor(SYSCOLOR_BTNHIGHLIGHT);
    colors.shadow = metrics.GetSysColor(SYSCOLOR_BTNSHADOW);
    colors.darkShadow = metrics.GetSysColor(SYSCOLOR_3DDKSHADOW);
    colors.light = metrics.GetSysColor(SYSCOLOR_3DLIGHT);
    return colors;
}

// A one-pixel line from FROM up to, not including, TO (horizontal or vertical).
void Line(QPainter& painter, QPoint from, QPoint to, COLORREF color) {
    if (from == to)
        return;
    // Steps back one pixel from the excluded end: a line from (0, 9) to (0, 0) fills rows 9 to 1.
    // The corners are then sorted, because lines run in either direction and QRect takes its
    // top-left corner first.
    QPoint last = to;
    if (from.y() == to.y())
        last.rx() += from.x() < to.x() ? -1 : 1;
    else
        last.ry() += from.y() < to.y() ? -1 : 1;
    painter.fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                           QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                     ToQColor(color));
}

} // namespace

CVRKButton::CVRKButton(QWidget* parent, bool designMode)
    : QPushButton(parent), m_designMode(designMode), m_border(DesktopBorder()),
      m_themeCache("BUTTON", CThemePartPainter::Desktop()) {
    // Makes Qt send the HoverEnter and HoverLeave events that m_mouseOver follows.
    setAttribute(Qt::WA_Hover);
    // Otherwise Qt would make the button the default one when it gets the focus in a dialog. Here
    // only SetDefaultStyle decides that.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &CVRKButton::OnClicked);
}

void CVRKButton::EnableWindow(bool enable) {
    setEnabled(enable);
    update();
}

void CVRKButton::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

void CVRKButton::SetWindowText(const std::string& text) {
    // The caption is kept here, not as the button's Qt text, so that Qt makes no shortcut of it.
    m_strText = text;
    // The button's Qt text stays empty, so assistive tools need the caption given to them
    // separately.
    setAccessibleName(ToQt(text));
    update();
}

void CVRKButton::SetWindowFont(const CFontSpec& font) { setFont(ToQFont(font)); }

void CVRKButton::SetRightToLeft(bool rtl) { setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); }

void CVRKButton::SetDefaultStyle(bool isDefault) {
    setDefault(isDefault);
    update();
}

// The colours are copied, so the caller's structure may go away afterwards. m_colors and m_border
// change together: the first chooses the way of painting, the second colours the lines, and null
// returns both to the desktop's look.
void CVRKButton::SetCustomColors(const CButtonColors* colors) {
    if (colors) {
        m_colors = *colors;
        m_border = *colors;
    } else {
        m_colors.reset();
        m_border = DesktopBorder();
    }
    update();
}

void CVRKButton::PostClick() {
    // Queued, so the click runs from the event loop after the caller has returned. If the button
    // is destroyed before that, Qt drops the call.
    QMetaObject::invokeMethod(this, [this] { click(); }, Qt::QueuedConnection);
}

void CVRKButton::OnClicked() {
    if (m_pOwner)
        m_pOwner->OnWindowClicked(this);
}

// Later tests override earlier ones. A default button pressed under the mouse goes 5, 2, 3 and
// gives 3; a focused button without the mouse over it ends at 5 whatever came before.
int CVRKButton::ThemeState() const {
    int state = isDefault() ? 5 : 1;
    if (m_mouseOver)
        state = 2;
    if (isDown())
        state = 3;
    if (!isEnabled())
        state = 4;
    if (hasFocus() && !m_mouseOver)
        state = 5;
    return state;
}

bool CVRKButton::event(QEvent* event) {
    if (m_designMode && ForwardDesignModeInput(this, event))
        return true;
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_mouseOver = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_mouseOver = false;
        update();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is caught here because QWidget's own event handler would use it to move the focus
        // before keyPressEvent saw it. Returning true, even without an owner, keeps Qt's focus
        // chain out.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // The screen orders the Tab stops; a window without a control moves nothing.
            if (m_pOwner)
                m_pOwner->OnWindowTab(this, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        break;
    }
    default: break;
    }
    return QPushButton::event(event);
}

void CVRKButton::keyPressEvent(QKeyEvent* event) {
    // Enter reaches the default button through the preview, never the focused one directly.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key is offered to the parent widget next.
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CVRKButton::DrawBackground(QPainter& painter) {
    const COLORREF face = m_colors ? m_colors->face : GetSystemMetrics().GetSysColor(SYSCOLOR_BTNFACE);
    painter.fillRect(rect(), ToQColor(face));
}

void CVRKButton::DrawBorder(QPainter& painter) {
    const int l = 0, t = 0, r = width(), b = height();
    // A pressed button has one flat frame in the shadow colour instead of the raised double edge.
    if (isDown()) {
        const QColor shadow = ToQColor(m_border.shadow);
        painter.fillRect(QRect(l, t, r, 1), shadow);
        painter.fillRect(QRect(l, b - 1, r, 1), shadow);
        painter.fillRect(QRect(l, t, 1, b), shadow);
        painter.fillRect(QRect(r - 1, t, 1, b), shadow);
        return;
    }
    // The order matters, as later lines overwrite shared corners. On a 75 by 23 button the
    // highlight covers (0, 22) and (74, 0) first, and the dark shadow then takes both.
    Line(painter, {l, b - 1}, {l, t}, m_border.highlight);
    Line(painter, {l, t}, {r, t}, m_border.highlight);
    Line(painter, {l + 1, b - 1}, {l + 1, t + 1}, m_border.light);
    Line(painter, {l + 1, t + 1}, {r, t + 1}, m_border.light);
    Line(painter, {l, b - 1}, {r - 1, b - 1}, m_border.darkShadow);
    // The end point is left out, so t - 1 is needed for the column to reach row 0.
    Line(painter, {r - 1, b - 1}, {r - 1, t - 1}, m_border.darkShadow);
    Line(painter, {l + 1, b - 2}, {r - 2, b - 2}, m_border.shadow);
    Line(painter, {r - 2, b - 2}, {r - 2, t}, m_border.shadow);
}

void CVRKButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    bool themed = false;
    if (!m_colors)
        themed = m_themeCache.DrawPart(this, parentWidget(), rect(), rect(), &painter, 1, ThemeState()) != 0;
    if (!themed) {
        DrawBackground(painter);
        DrawBorder(painter);
    }

    const CSystemMetrics& metrics = GetSystemMetrics();
    COLORREF textColor = m_colors ? m_colors->text : metrics.GetSysColor(SYSCOLOR_BTNTEXT);
    // Disabled text takes the desktop's grey even when the screen has its own colours.
    if (!isEnabled())
        textColor = metrics.GetSysColor(SYSCOLOR_GRAYTEXT);
    CRect textRect{0, 0, width(), height()};
    // The caption moves one pixel right and down with the press; its rectangle keeps its size.
    if (isDown())
        textRect.OffsetRect({1, 1});
    unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (layoutDirection() == Qt::RightToLeft)
        flags |= DT_RTLREADING;
    CQtPainter(painter).DrawText(m_strText, textRect, flags, FromQFont(font()), textColor);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Three pixels in, the focus frame stays clear of the border, which takes the outer two.
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
