// Numbers given to objects by their address, for an archive that must know which objects it
// has written already. One table with open addressing: a project of a hundred thousand
// records stores each of them without an allocation of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CPointerIndexMap {
public:
    // The number of KEY, or 0 when it has none.
    uint32_t Find(const void* key) const {
        if (m_slots.empty())
            return 0;
        for (size_t i = Home(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.key == key)
                return slot.value;
            if (!slot.key)
                return 0;
        }
    }
    // Gives KEY (not null, not yet numbered) the number VALUE (not 0).
    void Insert(const void* key, uint32_t value);
    // The number of KEY (not null) when it has one; otherwise gives it VALUE (not 0) and
    // returns 0. One look-up where Find and Insert would take two.
    uint32_t FindOrInsert(const void* key, uint32_t value);
    // Asks the processor to fetch KEY's first slot ahead of a look-up of it: a large table's
    // slots are far apart in memory, and a loop over many keys waits on each.
    void Prefetch(const void* key) const {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Home(key)]);
    }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t value = 0;
    };
    size_t Home(const void* key) const {
        // Addresses share their low bits; the product's high bits spread them over the table.
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15u;
        return size_t(h >> m_shift);
    }
    void Place(const void* key, uint32_t value);
    // Doubles the table when one more key would fill it beyond half.
    void MakeRoomForOne();

    std::vector<Slot> m_slots;  // a power of two in size, at most half full
    size_t m_count = 0;
    int m_shift = 64;
};
