/*
 * Answers theme queries without visual styles: system colours come from the metrics object, theme
 * properties fail.
 */
#include "common/QNThemeHelperST.h"

#include "platform/SystemMetrics.h"

COLORREF CQNThemeHelperST::GetThemeSysColor(HTHEME, int colorId) const {
    return GetSystemMetrics().GetSysColor(colorId);
}

HRESULT CQNThemeHelperST::GetThemeColor(HTHEME, int, int, int, COLORREF*) const {
    return VRK_E_FAIL;
}
