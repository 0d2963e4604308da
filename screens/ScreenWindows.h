// The windows that screen data touches, as the data sees them: a control's preview window and
// the canvas a screen is laid out on. The display layer implements them; the data never
// includes a window header.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>

// Private messages of the screen canvas.
enum : unsigned {
    WM_USER_BASE = 0x400,
    // A control was selected on the canvas; the first parameter is the control.
    WM_SCREEN_CTRL_SELECTED = WM_USER_BASE + 34,
};

class CPreviewWindow {
public:
    virtual ~CPreviewWindow() = default;
    // Whether the window still exists.
    virtual bool IsWindow() const = 0;
    virtual void ShowWindow(bool show) = 0;
    virtual void EnableWindow(bool enable) = 0;
    virtual void MoveWindow(const CRect& rect, bool repaint) = 0;
};

class CScreenCanvas {
public:
    virtual ~CScreenCanvas() = default;
    virtual bool IsWindow() const = 0;
    virtual void PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
};
