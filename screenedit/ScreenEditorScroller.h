// Scroll state of the screen editor canvas: the canvas shows a screen larger than its window,
// and this keeps the page, display size and position of both scroll bars and answers the
// canvas's scroll requests. The window side (bars, client measurements, scrolling the pixels)
// sits behind IScreenEditorScrollWindow so the arithmetic stays free of any toolkit.
#pragma once

#include "platform/Geometry.h"

enum class EScrollBar { Horizontal, Vertical };

// Scroll request codes as the canvas receives them from its bars.
enum EScrollCode {
    kScrollLineBack = 0,
    kScrollLineForward = 1,
    kScrollPageBack = 2,
    kScrollPageForward = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
};

class IScreenEditorScrollWindow {
public:
    virtual ~IScreenEditorScrollWindow() = default;
    virtual CRect GetClientRect() const = 0;
    // The whole window (frame and bars included) in client coordinates.
    virtual CRect GetWindowRectInClient() const = 0;
    virtual int VerticalBarWidth() const = 0;
    virtual int HorizontalBarHeight() const = 0;
    virtual int GetBarPosition(EScrollBar bar) const = 0;
    // Where the user is dragging the thumb to.
    virtual int GetBarTrackPosition(EScrollBar bar) const = 0;
    // Range 0 .. maximum; a maximum of 0 hides the bar. Redraws the bar.
    virtual void SetBar(EScrollBar bar, int maximum, int page, int position) = 0;
    virtual void SetBarPosition(EScrollBar bar, int position) = 0;
    // Moves the window's contents by (dx, dy) pixels.
    virtual void ScrollContents(int dx, int dy) = 0;
};

class CScreenEditorScroller {
public:
    CScreenEditorScroller() = default;
    ~CScreenEditorScroller() { Detach(); }
    CScreenEditorScroller(const CScreenEditorScroller&) = delete;
    CScreenEditorScroller& operator=(const CScreenEditorScroller&) = delete;

    void Attach(IScreenEditorScrollWindow* window) { m_window = window; }
    void Detach() { m_window = nullptr; }

    // The content size; the bars follow at once when a window is attached.
    void SetDisplaySize(int width, int height);
    // The window changed size.
    void OnSize() { UpdateScrollBars(); }
    void OnHScroll(int code);
    void OnVScroll(int code);

    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    int DisplayWidth() const { return m_displayWidth; }
    int DisplayHeight() const { return m_displayHeight; }
    int HorizontalPosition() const { return m_hPos; }
    int VerticalPosition() const { return m_vPos; }

    // Pixels one line step moves.
    static constexpr int kLineStep = 60;

private:
    void UpdateScrollBars();
    int UpdateBar(EScrollBar bar, int client, int display, int& page, int& position);
    void OnScroll(EScrollBar bar, int code, int page, int display, int& position);

    IScreenEditorScrollWindow* m_window = nullptr;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_displayWidth = 0;
    int m_displayHeight = 0;
    int m_hPos = 0;
    int m_vPos = 0;
};
