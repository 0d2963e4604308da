/*
 * Keeps the scroll bars and the visible part of the content in step. A new display size or window
 * size goes through UpdateScrollBars, which recomputes page and position for both directions; a
 * scroll request goes through OnScroll, which changes the position only. Both paths end by
 * shifting the window's contents by the distance the position moved, with the sign reversed.
 */
#include "screenedit/ScreenEditorScroller.h"

void CScreenEditorScroller::SetDisplaySize(int width, int height) {
    m_displayWidth = width;
    m_displayHeight = height;
    if (m_window)
        UpdateScrollBars();
}

void CScreenEditorScroller::UpdateScrollBars() {
    if (!m_window)
        return;
    // Measure the client area as if neither bar were shown, so showing one does not decide
    // about the other.
    CRect client = m_window->GetClientRect();
    const CRect window = m_window->GetWindowRectInClient();
    const int barWidth = m_window->VerticalBarWidth();
    const int barHeight = m_window->HorizontalBarHeight();
    // A gap at least as wide as the bar means the bar is showing: a window edge at 300 and a
    // client edge at 283 with a bar of 17 give a width of 300.
    if (window.right - client.right >= barWidth)
        client.right += barWidth;
    if (window.bottom - client.bottom >= barHeight)
        client.bottom += barHeight;

    const int dx = UpdateBar(EScrollBar::Horizontal, client.Width(), m_displayWidth, m_pageWidth, m_hPos);
    const int dy = UpdateBar(EScrollBar::Vertical, client.Height(), m_displayHeight, m_pageHeight, m_vPos);
    if (dx != 0 || dy != 0)
        m_window->ScrollContents(dx, dy);
}

// Returns how far the contents must shift. A position of 100 on a page of 200 becomes 150 when the
// page grows to 300; the product is taken in 64 bits so it cannot overflow.
int CScreenEditorScroller::UpdateBar(EScrollBar bar, int client, int display, int& page, int& position) {
    int maximum = 0;
    int change = 0;
    if (client < display) {
        // Keep the same share of the content in view when the page changes size.
        if (page > 0 && position > 0)
            position = static_cast<int>(static_cast<long long>(position) * client / page);
        page = client;
        if (position > display - client - 1)
            position = display - client - 1;
        maximum = display - 1;
        // The bar still holds the old position here, so the difference has to be taken before
        // SetBar overwrites it.
        change = m_window->GetBarPosition(bar) - position;
    } else {
        page = 0;
        position = 0;
        change = m_window->GetBarPosition(bar);
    }
    m_window->SetBar(bar, maximum, page, position);
    return change;
}

void CScreenEditorScroller::OnHScroll(int code) {
    OnScroll(EScrollBar::Horizontal, code, m_pageWidth, m_displayWidth, m_hPos);
}

void CScreenEditorScroller::OnVScroll(int code) {
    OnScroll(EScrollBar::Vertical, code, m_pageHeight, m_displayHeight, m_vPos);
}

void CScreenEditorScroller::OnScroll(EScrollBar bar, int code, int page, int display, int& position) {
    if (!m_window)
        return;
    int step = 0;
    switch (code) {
    case kScrollLineBack: step = -kLineStep; break;
    case kScrollLineForward: step = kLineStep; break;
    case kScrollPageBack: step = -page; break;
    case kScrollPageForward: step = page; break;
    case kScrollThumbPosition:
    case kScrollThumbTrack: step = m_window->GetBarTrackPosition(bar) - position; break;
    default: return;
    }
    // Steps are cut at the ends: with display 1000, page 300 and position 680, a line step of 60
    // would reach 740, so it shrinks to 20 and stops at 700.
    const int limit = display - page;
    if (position + step > limit)
        step = limit - position;
    if (position + step < 0)
        step = -position;
    if (step == 0)
        return;
    position += step;
    m_window->SetBarPosition(bar, position);
    if (bar == EScrollBar::Horizontal)
        m_window->ScrollContents(-step, 0);
    else
        m_window->ScrollContents(0, -step);
}
