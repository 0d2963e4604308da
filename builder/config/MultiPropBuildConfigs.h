// The configurations of several selected items at once: those every item takes part in, those
// only some take part in, and those none takes part in. Each list may read "All".
#pragma once

#include "builder/config/BuildConfigManager.h"

struct CMultiPropBuildConfigs {
    CBuildConfigNameList m_InEvery;
    CBuildConfigNameList m_InSome;
    CBuildConfigNameList m_InNone;
};
