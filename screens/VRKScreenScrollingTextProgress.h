// The Scrolling Text Progress screen: a progress screen whose scrolling text, between the top
// and the bottom instructions, shows what the setup is doing.
#pragma once

#include "screens/VRKProgressScreenBase.h"

class CVRKScreenScrollingTextProgress : public CVRKProgressScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenScrollingTextProgress)
public:
    CVRKScreenScrollingTextProgress();

    // The progress base's record, then a version.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);
};
