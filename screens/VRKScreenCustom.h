// The Custom screen: controls the user places freely between the navigation buttons.
#pragma once

#include "screens/VRKCustomScreenOf.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

class CVRKScreenCustom : public CVRKCustomScreenOf<CVRKScreenNavigateBtnsBase, SCREEN_TYPE_CUSTOM> {
    VRK_DECLARE_SERIAL(CVRKScreenCustom)
public:
    CVRKScreenCustom();

    static CVRKScreenBase* Create(bool whileInstalling);
};
