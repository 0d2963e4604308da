/*
 * Runs a screen inside a Qt dialog window. Painting, timer ticks, slide show clicks and posted
 * messages arrive as Qt events and are passed to m_pScreen, and most handlers do nothing while it
 * is null. Messages are posted rather than called, so they run from the event loop after the
 * sender has returned. Closing runs the cancel event if the screen did not close itself, stops the
 * timer and then emits closed().
 */
#include "screens/ui/ScreenCanvasWnd.h"

#include "common/ui/DIBSMemDC.h"
#include "platform/qt/QtPainter.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKScreenBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimerEvent>

QEvent::Type CCanvasMessageEvent::EventType() {
    // registerEventType gives a new number on every call, so it is kept in a static: the posting
    // side and event() must see the same one.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type CCanvasCtrlMsgEvent::EventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

CScreenCanvasWnd::CScreenCanvasWnd(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

CScreenCanvasWnd::~CScreenCanvasWnd() { StopTimer(); }

void CScreenCanvasWnd::PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Qt owns the posted event and deletes it after delivery, so it has to come from new.
    QCoreApplication::postEvent(this, new CCanvasMessageEvent(message, wParam, lParam));
}

// Walks Qt's focus chain, which is a ring, from the given window, or from the canvas when that is
// null or not inside it. The start is tested last, so a sole tab stop returns itself; null means
// there is none.
CPreviewWindow* CScreenCanvasWnd::GetNextTabItem(CPreviewWindow* from, bool previous) const {
    const QWidget* start = dynamic_cast<QWidget*>(from);
    if (!start || !isAncestorOf(start))
        start = this;
    const QWidget* widget = start;
    do {
        widget = previous ? widget->previousInFocusChain() : widget->nextInFocusChain();
        // isVisibleTo asks whether the widget would show if the canvas did, so the search also
        // works before the canvas is shown.
        if (widget != this && isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            // A part of a control's window (the edit field of a combo box) stands for the window.
            for (QWidget* owner = const_cast<QWidget*>(widget); owner && owner != this; owner = owner->parentWidget())
                if (auto* window = dynamic_cast<CPreviewWindow*>(owner))
                    return window;
        }
    } while (widget && widget != start);
    return nullptr;
}

void CScreenCanvasWnd::PostCtrlMessage(const CScreenCtrlMsg& message) {
    QCoreApplication::postEvent(this, new CCanvasCtrlMsgEvent(message));
}

void CScreenCanvasWnd::StartTimer(int interval) {
    // One timer runs at a time; without this the old one would go on ticking with its id lost.
    StopTimer();
    m_nTimerID = startTimer(interval);
}

void CScreenCanvasWnd::StopTimer() {
    if (m_nTimerID)
        killTimer(m_nTimerID);
    m_nTimerID = 0;
}

// The first hit in list order wins, whatever its type, so an earlier control that overlaps a slide
// show takes its clicks. Right and bottom are outside: 10 to 20 covers 10 to 19.
CVRKCtrlBase* CScreenCanvasWnd::ControlFromPoint(QPoint point) const {
    if (!m_pScreen)
        return nullptr;
    for (const auto& control : m_pScreen->GetControls()) {
        const CRect& r = control->GetRect();
        if (point.x() >= r.left && point.x() < r.right && point.y() >= r.top && point.y() < r.bottom)
            return &*control;
    }
    return nullptr;
}

void CScreenCanvasWnd::PrintClient(QPainter& painter) {
    if (!m_pScreen)
        return;
    CQtPainter target(painter);
    m_pScreen->Paint(this, target, {0, 0});
}

bool CScreenCanvasWnd::event(QEvent* event) {
    if (event->type() == CCanvasMessageEvent::EventType()) {
        // The type was compared first, which is what makes the static_cast valid.
        OnMessage(*static_cast<CCanvasMessageEvent*>(event));
        return true;
    }
    if (event->type() == CCanvasCtrlMsgEvent::EventType()) {
        if (m_pScreen)
            m_pScreen->OnCtrlMessage(&static_cast<CCanvasCtrlMsgEvent*>(event)->m_message);
        return true;
    }
    return QWidget::event(event);
}

void CScreenCanvasWnd::OnMessage(const CCanvasMessageEvent& message) {
    switch (message.m_message) {
    case WM_SCREEN_KEY_ENTER: OnEnterKey(); break;
    case WM_SCREEN_KEY_SELECTALL: OnSelectAll(); break;
    case WM_SCREEN_KEY_ESCAPE:
        // As the installer's window does, Escape cancels: "On Cancel", then the window closes.
        if (m_pScreen)
            m_pScreen->RunPreviewEvent("On Cancel");
        Close();
        break;
    default: break;
    }
}

void CScreenCanvasWnd::OnEnterKey() {
    if (!m_pScreen)
        return;
    // In a multi-line edit field (style 1) of a custom screen Enter starts a new line; in any
    // other field, a scrolling text included, it presses the default button.
    const int type = m_pScreen->GetType();
    if (type == SCREEN_TYPE_CUSTOM || type == SCREEN_TYPE_CUSTOM_PROGRESS)
        for (const auto& control : m_pScreen->GetControls()) {
            const auto* field = control->GetType() == CTRL_TYPE_EDIT ? dynamic_cast<CVRKCtrlEditField*>(control.get())
                                                                     : nullptr;
            const CPreviewWindow* window = field ? field->GetPreviewWindow() : nullptr;
            if (field && field->GetStyle() == 1 && window && window->IsWindow() && window->HasFocus())
                return;
        }
    // The first default button gets the click, and the search ends there even if it is disabled,
    // when click() does nothing. Controls whose window is not a QPushButton are passed over.
    for (const auto& control : m_pScreen->GetControls()) {
        if (control->GetType() != CTRL_TYPE_BUTTON)
            continue;
        auto* button = dynamic_cast<QPushButton*>(control->GetPreviewWindow());
        if (button && button->isDefault()) {
            button->click();
            return;
        }
    }
}

void CScreenCanvasWnd::OnSelectAll() {
    QWidget* focus = QApplication::focusWidget();
    // The focus may be in another window of the program, which must not be touched. The canvas
    // itself does not count as its own ancestor, so it ends here too.
    if (!focus || !isAncestorOf(focus))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        line->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->selectAll();
        plain->ensureCursorVisible();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        rich->selectAll();
        rich->ensureCursorVisible();
    }
}

void CScreenCanvasWnd::paintEvent(QPaintEvent*) {
    if (!m_pScreen)
        return;
    // The order matters: locals are destroyed in reverse, so the memory buffer is gone before the
    // painter it was made for.
    QPainter target(this);
    CDIBSMemDC memory(&target, nullptr, nullptr, true, true, true, false);
    CQtPainter painter(memory.Painter());
    m_pScreen->Paint(this, painter, {0, 0});
}

void CScreenCanvasWnd::closeEvent(QCloseEvent* event) {
    // The close box cancels; a close the screen asked for has run its own event already.
    if (m_pScreen && !m_bClosedByScreen)
        m_pScreen->RunPreviewEvent("On Cancel");
    StopTimer();
    // Set before the signal, so that whoever handles closed() already finds the window marked as
    // closed.
    m_closed = true;
    event->accept();
    emit closed();
}

void CScreenCanvasWnd::timerEvent(QTimerEvent* event) {
    // Other timers of the widget may arrive here as well, and they must not reach the screen as
    // ticks.
    if (event->timerId() == m_nTimerID && m_pScreen) {
        CScreenCtrlMsg message(0, CTRLMSG_TIMER);
        m_pScreen->OnCtrlMessage(&message);
    }
    QWidget::timerEvent(event);
}

void CScreenCanvasWnd::mousePressEvent(QMouseEvent* event) {
    // -1 means no slide show is pressed; a press of another button also drops an earlier one.
    m_nPressedCtrlID = -1;
    if (event->button() == Qt::LeftButton)
        if (CVRKCtrlBase* control = ControlFromPoint(event->position().toPoint());
            control && control->GetType() == CTRL_TYPE_SLIDESHOW)
            m_nPressedCtrlID = control->GetID();
    QWidget::mousePressEvent(event);
}

// A click needs press and release on the same slide show: pressed on control 5 and released on
// control 7, nothing is sent.
void CScreenCanvasWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (CVRKCtrlBase* control = ControlFromPoint(event->position().toPoint());
            control && control->GetType() == CTRL_TYPE_SLIDESHOW && control->GetID() == m_nPressedCtrlID) {
            CScreenCtrlMsg message(control->GetID(), CTRLMSG_CLICKED);
            control->SendMessageToScreen(message);
        }
    m_nPressedCtrlID = -1;
    QWidget::mouseReleaseEvent(event);
}

void CScreenCanvasWnd::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The canvas does not keep the focus when the screen names a focused window; it goes on to
    // that control, so typing lands there after the window is activated again.
    if (m_pScreen)
        if (auto* focused = dynamic_cast<QWidget*>(m_pScreen->GetFocusedWindow()))
            focused->setFocus();
}
