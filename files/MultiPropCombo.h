// A choice from a fixed list of several selected entries at once. The drop-down list's item 0
// is "<<Use original values>>" (each entry keeps its own) and item n + 1 is choice n.
#pragma once

#include <cstdint>

class CMultiPropCombo {
public:
    static constexpr const char* kUseOriginal = "<<Use original values>>";

    virtual ~CMultiPropCombo() = default;

    // Collects one entry's choice; true when it agrees with the choices so far.
    bool AddValue(int32_t value);
    // Selection 0 (or one beyond any byte) leaves the entry's choice.
    void Apply(uint8_t& value) const;

    bool m_bFirst = true;
    bool m_bAllSame = true;
    int32_t m_nValue = 0;
    // The drop-down list's selection; the page writes it back before the entries are changed.
    int32_t m_nSelection = 0;
};
