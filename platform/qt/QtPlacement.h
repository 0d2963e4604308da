// Window placements of Qt windows in the application profile (see platform/WindowPlacement.h),
// and the work area that first sizes are fitted to.
#pragma once

#include "platform/WindowPlacement.h"

#include <QRect>
#include <string>

class QWidget;

CWindowPlacement CaptureWindowPlacement(const QWidget* window);
// Saves the window's placement under the name; false when the profile cannot be written.
bool SaveWindowPlacement(const QWidget* window, const std::string& name);
// Moves and sizes the window as stored under the name; false (nothing changed) when nothing
// is stored.
bool RestoreWindowPlacement(QWidget* window, const std::string& name);
// Moves and sizes the window as the placement says, maximised when it was saved so.
void ApplyWindowPlacement(QWidget* window, const CWindowPlacement& placement);
// The desktop without the task bar, on the screen of the window (or the primary screen); the
// whole screen when the work area cannot be had.
QRect GetWorkArea(const QWidget* window = nullptr);
