/*
 * Answers each colour index from constants alone, without asking the desktop; indexes that look
 * alike share a case.
 */
#include "platform/SystemColors.h"

COLORREF GetClassicSysColor(int index) {
    switch (index) {
    case SYSCOLOR_WINDOW:
    case SYSCOLOR_BTNHIGHLIGHT:
        return VrkRGB(255, 255, 255);
    case SYSCOLOR_WINDOWTEXT:
    case SYSCOLOR_BTNTEXT:
        return VrkRGB(0, 0, 0);
    case SYSCOLOR_HIGHLIGHT:
        // Red sits in the low byte, so 10, 36, 106 becomes 0x6A240A.
        return VrkRGB(10, 36, 106);
    case SYSCOLOR_BTNFACE:
    case SYSCOLOR_3DLIGHT:
        return VrkRGB(212, 208, 200);
    case SYSCOLOR_BTNSHADOW:
    case SYSCOLOR_GRAYTEXT:
        return VrkRGB(128, 128, 128);
    case SYSCOLOR_3DDKSHADOW:
        return VrkRGB(64, 64, 64);
    default:
        return VrkRGB(0, 0, 0);
    }
}
