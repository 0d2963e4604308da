// The visual-style functions that themed controls are drawn through: open the style data of a
// window class, draw the parent's background and one part of a control in a state, close the
// data. The desktop's style is Qt's QStyle; tests put in painters of their own.
#pragma once

#include "common/QNThemeHelperST.h"

#include <QRect>

class QPainter;
class QWidget;

// Part numbers of the "BUTTON" class, and how many states each has.
enum EButtonThemePart : int { BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3 };

class CThemePartPainter {
public:
    virtual ~CThemePartPainter() = default;
    // The style data for the window and class; null when there is none.
    virtual HTHEME OpenThemeData(QWidget* window, const char* className) = 0;
    virtual void CloseThemeData(HTHEME theme) = 0;
    // Fills the rectangle with what the window's parent shows behind the window.
    virtual void DrawThemeParentBackground(QWidget* window, QPainter& painter, const QRect& rect) = 0;
    // Draws the part in the state (numbered from 1) into the rectangle; 0 on success.
    virtual HRESULT DrawThemeBackground(HTHEME theme, QWidget* window, QPainter& painter, int part, int state,
                                        const QRect& rect) = 0;

    // The painter over the application's style.
    static CThemePartPainter& Desktop();
};

// Draws the "BUTTON" class's parts with the window's QStyle. Push buttons have the states
// normal, hot, pressed, disabled and default (1-5); radio buttons those four each unchecked
// and checked (1-8); check boxes unchecked, checked and mixed (1-12).
class CStyleThemePartPainter : public CThemePartPainter {
public:
    HTHEME OpenThemeData(QWidget* window, const char* className) override;
    void CloseThemeData(HTHEME) override {}
    void DrawThemeParentBackground(QWidget* window, QPainter& painter, const QRect& rect) override;
    HRESULT DrawThemeBackground(HTHEME theme, QWidget* window, QPainter& painter, int part, int state,
                                const QRect& rect) override;
};
