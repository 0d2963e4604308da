// The Static Text screen: a heading and a body text between the navigation buttons, both
// per-language messages; the body stands under the heading.
#pragma once

#include "screens/VRKScreenNavigateBtnsBase.h"

// Control IDs of the screen's texts.
enum : int { STATIC_TEXT_BODY = 200, STATIC_TEXT_HEADING = 300 };

class CVRKScreenStaticText : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenStaticText)
public:
    CVRKScreenStaticText();

    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    // A new screen of the type, for the screen factory.
    static CVRKScreenBase* Create(bool whileInstalling);
};
