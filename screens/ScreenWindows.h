// The windows that screen data touches, as the data sees them: a control's preview window and
// the canvas a screen is laid out on. The display layer implements them; the data never
// includes a window header.
#pragma once

#include "platform/ControlWindows.h"
#include "platform/Geometry.h"

#include <cstdint>

// Private messages of the screen canvas.
enum : unsigned {
    WM_USER_BASE = 0x400,
    // A control message for the screen; posted messages carry the message by value.
    WM_SCREEN_CTRL_MESSAGE = WM_USER_BASE + 5,
    // The Enter key, Ctrl+A and the Escape key, seen by the preview loop.
    WM_SCREEN_KEY_ENTER = WM_USER_BASE + 15,
    WM_SCREEN_KEY_SELECTALL = WM_USER_BASE + 16,
    WM_SCREEN_KEY_ESCAPE = WM_USER_BASE + 17,
    // Ends the preview loop; the first parameter is the result code.
    WM_SCREEN_END_PREVIEW = WM_USER_BASE + 30,
    // A control was selected on the canvas; the first parameter is the control.
    WM_SCREEN_CTRL_SELECTED = WM_USER_BASE + 34,
};

class CScreenCanvas : public CControlHost {
public:
    virtual bool IsWindow() const = 0;
    virtual CRect GetClientRect() const = 0;
    // The next (or, with PREVIOUS, the preceding) control window that takes the focus by the
    // Tab key after FROM, wrapping around; from the canvas itself when FROM is null.
    virtual CPreviewWindow* GetNextTabItem(CPreviewWindow* from, bool previous) const = 0;
    virtual void PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
    // Closes the canvas as its close box does, before this returns.
    virtual void Close() = 0;
};
