// The operating-system condition of several selected entries at once: for each of the 33
// (OS, service packs) pairs that the OS tree shows, whether no entry, every entry or only some
// entries hold it.
#pragma once

#include "settings/OSConditionManager.h"

#include <array>
#include <cstdint>

class CMultiPropOS {
public:
    static constexpr size_t kPairCount = 33;
    enum State : int32_t { none = 1, every = 2, some = 4 };
    struct Pair {
        uint16_t code;
        uint16_t mask;
    };
    // The pairs in the order of the OS tree's leaf items.
    static const std::array<Pair, kPairCount>& Pairs();

    virtual ~CMultiPropOS() = default;

    // Collects one entry's condition.
    void AddValue(const OSCondition& condition);
    // Adds the pairs every entry should hold, removes those none should, leaves the others.
    void Apply(OSCondition& condition) const;

    COSConditionManager m_Manager;
    std::array<int32_t, kPairCount> m_States{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool m_bFirst = true;
};
