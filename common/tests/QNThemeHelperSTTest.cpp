/*
 * Without visual styles, a theme system colour falls back to the plain system colour, while a
 * theme colour lookup returns E_FAIL and leaves the caller's value alone.
 */
#include "common/QNThemeHelperST.h"
#include "platform/SystemMetrics.h"

#include <gtest/gtest.h>

TEST(QNThemeHelperST, WithoutVisualStylesGivesSystemColoursAndTheFailureCode) {
    CQNThemeHelperST theme;
    int handle = 0;
    EXPECT_EQ(theme.GetThemeSysColor(&handle, SYSCOLOR_BTNFACE), GetSystemMetrics().GetSysColor(SYSCOLOR_BTNFACE));
    COLORREF color = VrkRGB(1, 2, 3);
    EXPECT_EQ(theme.GetThemeColor(&handle, 1, 1, 3803, &color), HRESULT(0x80004005u));
    EXPECT_EQ(color, VrkRGB(1, 2, 3)) << "the colour is not touched";
}
