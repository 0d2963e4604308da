// Themed colours for the screen controls. The desktop's visual-styles library is asked when
// the program runs where one exists; on this platform there is none, so the queries give the
// answers the program expects without it: the system colour, or the failure code.
#pragma once

#include "platform/SystemColors.h"

#include <cstdint>

using HTHEME = void*;
using HRESULT = int32_t;

constexpr HRESULT VRK_E_FAIL = HRESULT(0x80004005u);

class CQNThemeHelperST {
public:
    // The themed value of a system colour; without visual styles the system colour itself
    // (the theme handle is ignored).
    COLORREF GetThemeSysColor(HTHEME theme, int colorId) const;
    // A colour property of a theme part and state; without visual styles the failure code,
    // and the colour is left as it was.
    HRESULT GetThemeColor(HTHEME theme, int partId, int stateId, int propId, COLORREF* color) const;
    // Whether a visual-styles library is there to ask.
    bool IsThemingAvailable() const { return false; }
};
