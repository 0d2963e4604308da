// The configurations of several selected items at once: those every item takes part in, those
// only some take part in, and those none takes part in. Each list may read "All".
#pragma once

#include "builder/config/BuildConfigManager.h"

struct CMultiPropBuildConfigs {
    CBuildConfigNameList m_InEvery;
    CBuildConfigNameList m_InSome;
    CBuildConfigNameList m_InNone;
    // The project's configurations, which "All" stands for; without them the holder collects
    // and changes nothing.
    const CBuildConfigManager* m_pManager = nullptr;
    bool m_bFirst = true;

    // Collects one item's configurations; true when nothing moved to the in-some list.
    bool AddValue(const CBuildConfigNameList& names);
    // Removes the configurations no item should be in, then adds those every item should be in;
    // those of the in-some list stay as the item has them.
    void Apply(CBuildConfigNameList& names) const;
};
