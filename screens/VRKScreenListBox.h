// The List Box screen: a list between the top and the bottom instructions, with the navigation
// buttons. The list's items are the lines of its message, rebuilt at every layout.
#pragma once

#include "screens/VRKScreenNavigateBtnsBase.h"

// Control IDs of the three-band screens' texts and list.
enum : int { BAND_TEXT_TOP = 203, BAND_TEXT_BOTTOM = 204, LIST_BOX_SCREEN_LIST = 1400 };

class CVRKScreenListBox : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenListBox)
public:
    CVRKScreenListBox();

    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);
};
