// Colour values in the Windows form (red in the low byte, blue in byte 2) and the system
// colour indexes that screens and their styles refer to.
#pragma once

#include <cstdint>

using COLORREF = uint32_t;

constexpr COLORREF VrkRGB(unsigned r, unsigned g, unsigned b) {
    return COLORREF((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned VrkGetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned VrkGetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned VrkGetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// System colour indexes, numbered as the target platform numbers them.
enum ESysColor {
    SYSCOLOR_WINDOW = 5,
    SYSCOLOR_WINDOWTEXT = 8,
    SYSCOLOR_HIGHLIGHT = 13,
    SYSCOLOR_BTNFACE = 15,
    SYSCOLOR_BTNSHADOW = 16,
    SYSCOLOR_GRAYTEXT = 17,
    SYSCOLOR_BTNTEXT = 18,
    SYSCOLOR_BTNHIGHLIGHT = 20,
    SYSCOLOR_3DDKSHADOW = 21,
    SYSCOLOR_3DLIGHT = 22,
};

// The value of a system colour in the classic Windows scheme. Values that end up in project
// files come from here, so that a saved file does not depend on the desktop theme of the
// machine it was made on. Unknown indexes give black.
COLORREF GetClassicSysColor(int index);
