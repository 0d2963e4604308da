/*
 * Measures word-wrapped text through the shared text metrics, giving -1 unless the canvas has a
 * live window. GetTextHeight passes a copy, so its caller's rectangle stays unchanged.
 */
#include "screens/ScreenCrtrMeasure.h"

#include "platform/TextMetrics.h"
#include "screens/ScreenWindows.h"

int CScreenCrtrMeasure::GetTextHeight(const CScreenCanvas* canvas, const CFontSpec& font, const CRect& rect,
                                      const std::string& text, unsigned flags) const {
    CRect copy = rect;
    return CalcTextRect(canvas, font, copy, text, flags);
}

int CScreenCrtrMeasure::CalcTextRect(const CScreenCanvas* canvas, const CFontSpec& font, CRect& rect,
                                     const std::string& text, unsigned flags) const {
    if (!canvas || !canvas->IsWindow())
        return -1;
    // These flags are added whatever the caller passes, so the call measures with wrapping.
    return GetTextMetrics().CalcTextRect(font, rect, text, flags | DT_CALCRECT | DT_WORDBREAK);
}
