#include "platform/ServiceSlot.h"

#include <algorithm>
#include <cstring>

namespace {

// Kept in a function so that it exists before the first slot of static storage registers, and
// so outlives every one of them.
std::vector<CServiceSlotBase*>& Slots() {
    static std::vector<CServiceSlotBase*> slots;
    return slots;
}

} // namespace

CServiceSlotBase::CServiceSlotBase(const char* name) : m_name(name) { Slots().push_back(this); }

CServiceSlotBase::~CServiceSlotBase() { std::erase(Slots(), this); }

std::vector<const CServiceSlotBase*> ListServiceSlots() {
    std::vector<const CServiceSlotBase*> slots(Slots().begin(), Slots().end());
    std::sort(slots.begin(), slots.end(),
              [](const CServiceSlotBase* a, const CServiceSlotBase* b) { return std::strcmp(a->Name(), b->Name()) < 0; });
    return slots;
}

CServiceSnapshot::CServiceSnapshot() {
    for (CServiceSlotBase* slot : Slots())
        m_saved.emplace_back(slot, slot->Save());
}

CServiceSnapshot::~CServiceSnapshot() {
    for (auto& [slot, saved] : m_saved)
        if (std::find(Slots().begin(), Slots().end(), slot) != Slots().end())
            slot->Restore(saved);
}
