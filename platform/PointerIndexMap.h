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

    std::vector<Slot> m_slots;  // a power of two in size, at most half full
    size_t m_count = 0;
    int m_shift = 64;
};
