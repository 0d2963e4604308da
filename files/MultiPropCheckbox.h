// A flag of several selected entries at once, shown in a three-state check box: unchecked,
// checked, or mixed (each entry keeps its own).
#pragma once

#include <cstdint>

class CMultiPropCheckbox {
public:
    enum State : int32_t { unchecked = 0, checked = 1, mixed = 2 };

    virtual ~CMultiPropCheckbox() = default;

    // Collects one entry's flag (0 or 1); true when it agrees with the flags so far.
    bool AddValue(int32_t value);
    // Mixed leaves the entry's flag; otherwise the flag becomes the state.
    void Apply(uint8_t& value) const;

    bool m_bFirst = true;
    int32_t m_nCollectedState = unchecked;
    // The check box's state; the page writes it back before the entries are changed.
    int32_t m_nState = unchecked;
};
