// The preview window: a captioned pop-up owned by the window that asked for the preview. It
// paints the current screen, hosts the screen's control windows and turns keys, clicks and
// timer ticks into actions of the screen. Messages posted to it become queued events that
// carry their values.
#pragma once

#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenWindows.h"

#include <QEvent>
#include <QWidget>

class CVRKScreenBase;
class CVRKCtrlBase;

// A message posted to the canvas, queued as an event.
class CCanvasMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    CCanvasMessageEvent(unsigned message, uintptr_t wParam, intptr_t lParam)
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
    unsigned m_message;
    uintptr_t m_wParam;
    intptr_t m_lParam;
};

// A control message posted to the canvas, carried by value.
class CCanvasCtrlMsgEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit CCanvasCtrlMsgEvent(CScreenCtrlMsg message) : QEvent(EventType()), m_message(std::move(message)) {}
    CScreenCtrlMsg m_message;
};

class CScreenCanvasWnd : public QWidget, public CScreenCanvas {
    Q_OBJECT
public:
    explicit CScreenCanvasWnd(QWidget* owner);
    ~CScreenCanvasWnd() override;

    // CScreenCanvas: the canvas counts as a window until it is closed or destroyed.
    bool IsWindow() const override { return !m_closed; }
    CRect GetClientRect() const override { return {0, 0, width(), height()}; }
    void PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    CPreviewWindow* GetNextTabItem(CPreviewWindow* from, bool previous) const override;
    void Close() override {
        m_bClosedByScreen = true;
        close();
    }
    void InvalidateRect(const CRect& rect) override { update(rect.left, rect.top, rect.Width(), rect.Height()); }
    // Queues a control message for the screen.
    void PostCtrlMessage(const CScreenCtrlMsg& message);

    CVRKScreenBase* GetScreen() const { return m_pScreen; }
    void SetScreen(CVRKScreenBase* screen) { m_pScreen = screen; }

    // Timer ticks go to the screen as control messages with control ID 0.
    void StartTimer(int interval);
    void StopTimer();
    bool IsTimerRunning() const { return m_nTimerID != 0; }
    // The first control of the screen whose rectangle holds the point, or null.
    CVRKCtrlBase* ControlFromPoint(QPoint point) const;
    // Paints the screen into a painter (the capture of a screen).
    void PrintClient(QPainter& painter);

signals:
    // The user closed the window (the caption's close box); it no longer counts as a window.
    void closed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnMessage(const CCanvasMessageEvent& message);
    void OnEnterKey();
    void OnSelectAll();

    CVRKScreenBase* m_pScreen = nullptr;
    int m_nTimerID = 0;
    int m_nPressedCtrlID = -1;
    bool m_closed = false;
    // The screen asked for the close (a button or Escape ran its event); the close box did not.
    bool m_bClosedByScreen = false;
};
