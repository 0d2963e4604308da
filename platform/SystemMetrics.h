// What layout code asks of the display: system colours, resolution, border sizes and the
// default GUI font. The program sets its display backend at start-up; without one the classic
// values below answer, so that work without a display is deterministic.
#pragma once

#include "platform/FontSpec.h"
#include "platform/Geometry.h"
#include "platform/SystemColors.h"

class CSystemMetrics {
public:
    virtual ~CSystemMetrics() = default;
    virtual COLORREF GetSysColor(int index) const = 0;
    // Vertical pixels per logical inch of the screen.
    virtual int GetLogPixelsY() const = 0;
    // Height of a window border line, in pixels.
    virtual int GetBorderHeight() const = 0;
    // The font that dialogs and controls use when nothing else is given.
    virtual CFontSpec GetDefaultGuiFont() const = 0;
    virtual CSize GetScreenSize() const = 0;
    // Whether the desktop smooths fonts with ClearType.
    virtual bool IsClearTypeSmoothing() const = 0;
};

// Classic Windows values: the classic colour scheme, 96 pixels per inch, one-pixel borders,
// an 8-point "MS Shell Dlg" GUI font and a 1024 by 768 screen.
class CClassicSystemMetrics : public CSystemMetrics {
public:
    COLORREF GetSysColor(int index) const override { return GetClassicSysColor(index); }
    int GetLogPixelsY() const override { return 96; }
    int GetBorderHeight() const override { return 1; }
    CFontSpec GetDefaultGuiFont() const override;
    CSize GetScreenSize() const override { return {1024, 768}; }
    bool IsClearTypeSmoothing() const override { return false; }
};

// The process's metrics: the backend set at start-up, else the classic values. The caller keeps
// ownership of what it sets; null restores the classic values. Returns the one it replaces.
const CSystemMetrics& GetSystemMetrics();
const CSystemMetrics* SetSystemMetrics(const CSystemMetrics* metrics);

// Multiplies and divides with rounding to the nearest integer, halves away from zero; -1 when
// the divisor is 0.
int VrkMulDiv(int number, int numerator, int denominator);
