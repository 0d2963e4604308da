// The Custom Progress screen: controls the user places freely on a progress screen, whose
// stand-alone events include "On Ctrl Message".
#pragma once

#include "screens/VRKCustomScreenOf.h"
#include "screens/VRKProgressScreenBase.h"

class CVRKScreenCustomProgress : public CVRKCustomScreenOf<CVRKProgressScreenBase, SCREEN_TYPE_CUSTOM_PROGRESS> {
    VRK_DECLARE_SERIAL(CVRKScreenCustomProgress)
public:
    explicit CVRKScreenCustomProgress(int whileInstallingMode = 0);
    void CreateDefaultEvents() override;
    void CreateDefaults() override;

    static CVRKScreenBase* Create(bool whileInstalling);
};
