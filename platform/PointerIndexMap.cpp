/*
 * Uses linear probing, wrapped by a mask, where a null key marks a free slot; growing before each
 * insertion leaves free slots, so a probe ends.
 */
#include "platform/PointerIndexMap.h"

void CPointerIndexMap::Place(const void* key, uint32_t value) {
    size_t i = Home(key);
    while (m_slots[i].key)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = {key, value};
}

void CPointerIndexMap::MakeRoomForOne() {
    if (2 * (m_count + 1) > m_slots.size()) {
        std::vector<Slot> old(m_slots.size() ? m_slots.size() * 2 : 64);
        old.swap(m_slots);
        // Set before the keys are placed again, since Home depends on it: 64 slots take six
        // halvings, so the shift is 58 and indexes run from 0 to 63.
        m_shift = 64;
        for (size_t n = m_slots.size(); n > 1; n >>= 1)
            --m_shift;
        for (const Slot& slot : old)
            if (slot.key)
                Place(slot.key, slot.value);
    }
}

void CPointerIndexMap::Insert(const void* key, uint32_t value) {
    MakeRoomForOne();
    Place(key, value);
    ++m_count;
}

uint32_t CPointerIndexMap::FindOrInsert(const void* key, uint32_t value) {
    MakeRoomForOne();
    size_t i = Home(key);
    for (; m_slots[i].key; i = (i + 1) & (m_slots.size() - 1))
        if (m_slots[i].key == key)
            return m_slots[i].value;
    m_slots[i] = {key, value};
    ++m_count;
    return 0;
}
