// The Progress Bars screen: a progress screen with two bars, each under a caption and a status
// line, stacked in one column under the top instructions. When the column does not fit, its
// gaps shrink; when that is not enough it is stacked upwards from the bottom of the area.
#pragma once

#include "screens/VRKProgressScreenBase.h"

#include <array>

class CVRKScreenProgressBars : public CVRKProgressScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenProgressBars)
public:
    CVRKScreenProgressBars();

    // The progress base's record, then a version.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    // The gaps above the six controls under the top text, from the top.
    using Gaps = std::array<int, 6>;
    static constexpr Gaps kGaps = {30, 5, 5, 10, 5, 5};

private:
    // Lowers every gap above 5 by one until the gaps and FIXED fit into ROOM or every gap is 5;
    // whether they fit.
    static bool ShrinkGaps6(Gaps& gaps, int fixed, int room);
};
