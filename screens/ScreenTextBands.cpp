/*
 * Measures two texts and splits a screen's control area between them and a middle control. The
 * layout function trims the text heights through the shrinking function only when they would leave
 * the middle less than half of the area.
 */
#include "screens/ScreenTextBands.h"

#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>

void ShrinkTextBands(int& topHeight, int& bottomHeight, int limit) {
    limit = std::max(limit, 0);
    while (topHeight + bottomHeight > limit) {
        // Equal heights shrink together, so the sum can end one below the limit: 80 and 50 with
        // limit 99 go to 50 and 50, then to 49 and 49.
        if (topHeight == bottomHeight) {
            --topHeight;
            --bottomHeight;
        } else if (topHeight > bottomHeight) {
            --topHeight;
        } else {
            --bottomHeight;
        }
    }
    topHeight = std::max(topHeight, 0);
    bottomHeight = std::max(bottomHeight, 0);
}

void LayoutTextBands(CVRKScreenBase& screen, CScreenCanvas* canvas, CVRKCtrlStaticText& top,
                     CVRKCtrlStaticText& bottom, CVRKCtrlBase& middle) {
    const CRect area = screen.GetControlAreaRect();
    const CScreenCrtrMeasure measure;
    const int half = area.Height() / 2;
    int topHeight = std::max(0, measure.GetTextHeight(canvas, top.GetFont(&screen), area, top.GetText(), DT_NOPREFIX));
    int bottomHeight =
        std::max(0, measure.GetTextHeight(canvas, bottom.GetFont(&screen), area, bottom.GetText(), DT_NOPREFIX));
    // With an area 200 high, half is 100 and the gaps take 10, so the texts share at most 90.
    if (topHeight + bottomHeight + half + 2 * kTextBandGap > area.Height())
        ShrinkTextBands(topHeight, bottomHeight, area.Height() - half - 2 * kTextBandGap);
    const CRect topRect{area.left, area.top, area.right, area.top + topHeight};
    const CRect bottomRect{area.left, area.bottom - bottomHeight, area.right, area.bottom};
    top.SetRect(topRect);
    bottom.SetRect(bottomRect);
    middle.SetRect({area.left, topRect.bottom + kTextBandGap, area.right, bottomRect.top - kTextBandGap});
}
