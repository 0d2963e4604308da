/*
 * Draws buttons, radio buttons and check boxes through Qt while callers speak in part and state
 * numbers. The handle that opening returns is the window's own QStyle as an untyped pointer, so
 * closing has nothing to free and drawing casts it back. Drawing splits the state number into a
 * look and a check group and turns both into QStyle flags.
 */
#include "common/ui/ThemePartPainter.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cstring>

CThemePartPainter& CThemePartPainter::Desktop() {
    static CStyleThemePartPainter painter;
    return painter;
}

HTHEME CStyleThemePartPainter::OpenThemeData(QWidget* window, const char* className) {
    if (!window || !className || std::strcmp(className, "BUTTON") != 0)
        return nullptr;
    return window->style();
}

void CStyleThemePartPainter::DrawThemeParentBackground(QWidget* window, QPainter& painter, const QRect& rect) {
    const QWidget* behind = window->parentWidget() ? window->parentWidget() : window;
    painter.fillRect(rect, behind->palette().brush(behind->backgroundRole()));
}

HRESULT CStyleThemePartPainter::DrawThemeBackground(HTHEME theme, QWidget* window, QPainter& painter, int part,
                                                    int state, const QRect& rect) {
    auto* style = static_cast<QStyle*>(theme);
    // A part outside these three gets 0 states, so the range test below refuses it whatever its
    // state.
    const int states = part == BP_PUSHBUTTON ? 5 : part == BP_RADIOBUTTON ? 8 : part == BP_CHECKBOX ? 12 : 0;
    if (!style || state < 1 || state > states)
        return VRK_E_FAIL;
    QStyleOptionButton option;
    option.initFrom(window);
    option.rect = rect;
    // Within each group of four: normal, hot, pressed, disabled.
    const int look = part == BP_PUSHBUTTON && state == 5 ? 0 : (state - 1) % 4;
    option.state = look == 3 ? QStyle::State_None : QStyle::State_Enabled;
    if (look == 1)
        option.state |= QStyle::State_MouseOver;
    option.state |= look == 2 ? QStyle::State_Sunken : QStyle::State_Raised;
    if (part == BP_PUSHBUTTON) {
        if (state == 5)
            option.features |= QStyleOptionButton::DefaultButton;
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, window);
        return 0;
    }
    // Check box state 7: (7 - 1) % 4 = 2 is pressed and (7 - 1) / 4 = 1 is checked; state 10 gives
    // hot and mixed.
    const int group = (state - 1) / 4;
    option.state |= group == 0 ? QStyle::State_Off : group == 1 ? QStyle::State_On : QStyle::State_NoChange;
    style->drawPrimitive(part == BP_RADIOBUTTON ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                         &option, &painter, window);
    return 0;
}
