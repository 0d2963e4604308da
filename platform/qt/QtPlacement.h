// Window placements of Qt windows in the application profile (see platform/WindowPlacement.h),
// the work area that first sizes are fitted to, and the fit of a restored place to the screen.
#pragma once

#include "platform/WindowPlacement.h"

#include <QMargins>
#include <QRect>
#include <string>

class QScreen;
class QWidget;

CWindowPlacement CaptureWindowPlacement(const QWidget* window);
// Saves the window's placement under the name; false when the profile cannot be written.
bool SaveWindowPlacement(const QWidget* window, const std::string& name);
// Moves and sizes the window as stored under the name, fitted to the screen (FitWindowToScreen);
// false (nothing changed) when nothing is stored.
bool RestoreWindowPlacement(QWidget* window, const std::string& name);
// Moves and sizes the window as the placement says, maximised when it was saved so. A place
// saved on a larger screen, or on a screen that is gone, is fitted to the screen it is shown on.
void ApplyWindowPlacement(QWidget* window, const CWindowPlacement& placement);
// The desktop without the task bar, on the screen of the window (or the primary screen); the
// whole screen when the work area cannot be had.
QRect GetWorkArea(const QWidget* window = nullptr);

// RECT shrunk where it is larger than AREA, then moved by the least amount that puts it inside.
// A rectangle that lies inside already comes back unchanged.
QRect FitToArea(const QRect& rect, const QRect& area);
// The screen that holds most of PLACE; the primary screen when none holds any of it.
QScreen* ScreenOfPlace(const QRect& place);
// The frame the window system draws around WINDOW. A window that is not shown yet takes the
// frame of a shown window of the program (its owner first): the same kind of frame.
QMargins FrameMarginsOf(const QWidget* window);
// Moves and, where needed, shrinks a window in its normal state so that it lies, frame and all,
// inside the available area of the screen that holds most of it (else the primary screen): a
// place saved on a larger screen keeps the title bar's buttons, the status bar and the panes at
// the bottom in sight. A maximised, full-screen or minimised window is left as it is.
void FitWindowToScreen(QWidget* window);
