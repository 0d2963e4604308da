/*
 * Keeps a check tree in one flat vector whose items name their parent and children by index, and
 * translates between it and an OSCondition. The constructor lays the items out from a fixed table.
 * Loading a condition sets the states from the top down, while storing one gathers the ticked
 * service packs of each OS back into bits. A click travels both ways from the changed item: down
 * to its descendants, then up through its ancestors. Positions carry meaning, so reordering the
 * table also changes what a saved COSCheckStates record means.
 */
#include "settings/projectsettings/OSCheckTree.h"

#include <algorithm>

namespace {

struct ServicePack {
    const char* suffix;
    // The numbering is the row's own: 0x0002 is SP 3 for Windows XP but SP 1 for Windows 7.
    uint16_t bits;
};

struct OSRow {
    uint16_t code;
    const char* name;
    std::vector<ServicePack> packs;
};

// The masks of a row do not overlap and together make 0xFFFF, so all packs ticked equals the whole
// OS; for Windows Vista 0x0001, 0x0002, 0x0004 and 0xFFF8. A new row must keep this, and each
// added pack must also raise OS_CHECK_STATE_COUNT, which is the number of packs plus one.
const std::vector<OSRow>& OSRows() {
    static const std::vector<OSRow> rows = {
        {OSCODE_WINXP, "Windows XP", {{" SP 2", 0x0001}, {" SP 3", 0x0002}, {" (All Future SP)", 0xFFFC}}},
        {OSCODE_WIN2003,
         "Windows Server 2003",
         {{" (No SP)", 0x0001}, {" SP 1", 0x0002}, {" SP 2", 0x0004}, {" (All Future SP)", 0xFFF8}}},
        {OSCODE_VISTA,
         "Windows Vista",
         {{" (No SP)", 0x0001}, {" SP 1", 0x0002}, {" SP 2", 0x0004}, {" (All Future SP)", 0xFFF8}}},
        {OSCODE_WIN2008, "Windows Server 2008", {{" (No SP)", 0x0001}, {" SP 2", 0x0002}, {" (All Future SP)", 0xFFFC}}},
        {OSCODE_WIN7, "Windows 7", {{" (No SP)", 0x0001}, {" SP 1", 0x0002}, {" (All Future SP)", 0xFFFC}}},
        {OSCODE_WIN2008R2,
         "Windows Server 2008 R2",
         {{" (No SP)", 0x0001}, {" SP 1", 0x0002}, {" (All Future SP)", 0xFFFC}}},
        {OSCODE_WIN8, "Windows 8", {{" (No SP)", 0x0001}, {" (All Future SP)", 0xFFFE}}},
        {OSCODE_WIN2012, "Windows Server 2012", {{" (No SP)", 0x0001}, {" (All Future SP)", 0xFFFE}}},
        {OSCODE_WIN81, "Windows 8.1", {{" (No SP)", 0x0001}, {" (All Future SP)", 0xFFFE}}},
        {OSCODE_WIN2012R2, "Windows Server 2012 R2", {{" (No SP)", 0x0001}, {" (All Future SP)", 0xFFFE}}},
        {OSCODE_WIN10, "Windows 10", {{" (No SP)", 0x0001}, {" (All Future SP)", 0xFFFE}}},
        {OSCODE_WIN2016, "Windows Server 2016", {{" (No SP)", 0x0001}, {" (All Future SP)", 0xFFFE}}},
    };
    return rows;
}

} // namespace

COSCheckTree::COSCheckTree() {
    // Must be added first, because kAnyOS is the fixed index 0.
    Add("Any OS", -1, 0, 0xFFFF);
    for (const OSRow& row : OSRows()) {
        const int os = Add(row.name, kAnyOS, row.code, 0xFFFF);
        m_osItems.push_back(os);
        for (const ServicePack& pack : row.packs)
            m_spItems.push_back(Add(std::string(row.name) + pack.suffix, os, row.code, pack.bits));
    }
    // Must be added last, because AllFutureOSs takes the last index.
    Add("All Future OSs", kAnyOS, OSCODE_ANY_FUTURE_OS, 0xFFFF);
}

int COSCheckTree::Add(const std::string& text, int parent, uint16_t code, uint16_t bits) {
    const int index = int(m_items.size());
    m_items.push_back({text, parent, code, bits, {}, kCleared});
    // The parent is reached by its index after the push, since a growing vector may move its items
    // and leave an earlier reference dangling.
    if (parent >= 0)
        m_items[size_t(parent)].children.push_back(index);
    return index;
}

int COSCheckTree::Find(const std::string& text) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].text == text)
            return int(i);
    return -1;
}

void COSCheckTree::SetSubtree(int index, int state) {
    m_items[size_t(index)].state = state;
    for (int child : m_items[size_t(index)].children)
        SetSubtree(child, state);
}

void COSCheckTree::UpdateTreeFromCondition(const OSCondition& condition) {
    if (COSConditionManager::IsAllOS(condition)) {
        SetSubtree(kAnyOS, kTicked);
        return;
    }
    if (!COSConditionManager::IsAnyOSSet(condition)) {
        SetSubtree(kAnyOS, kCleared);
        return;
    }
    m_items[kAnyOS].state = kPartly;
    for (int os : m_osItems) {
        const Item& item = m_items[size_t(os)];
        if (m_manager.HasCondition(condition, item.code, 0xFFFF)) {
            SetSubtree(os, kTicked);
        } else if (m_manager.HasAnyCondition(condition, item.code, 0xFFFF)) {
            // SetSubtree writes the OS item too, so its partly ticked state can only be set
            // afterwards.
            SetSubtree(os, kCleared);
            m_items[size_t(os)].state = kPartly;
            for (int pack : item.children)
                if (m_manager.HasCondition(condition, item.code, m_items[size_t(pack)].bits))
                    m_items[size_t(pack)].state = kTicked;
        } else {
            SetSubtree(os, kCleared);
        }
    }
    m_items[size_t(AllFutureOSs())].state =
        m_manager.HasCondition(condition, OSCODE_ANY_FUTURE_OS, 0xFFFF) ? kTicked : kCleared;
}

void COSCheckTree::UpdateConditionFromTree(OSCondition& condition) const {
    const int any = m_items[kAnyOS].state;
    if (any == kTicked) {
        COSConditionManager::SetAllOS(condition);
        return;
    }
    if (any == kCleared)
        COSConditionManager::ClearAllOS(condition);
    for (int os : m_osItems) {
        const Item& item = m_items[size_t(os)];
        if (item.state == kTicked) {
            m_manager.AddCondition(condition, item.code, 0xFFFF);
            continue;
        }
        // Only ticked packs count; a mixed one adds nothing, just like a cleared one. With SP 1
        // alone ticked under Windows 7 the value is 0x0002.
        uint16_t value = 0;
        for (int pack : item.children)
            if (m_items[size_t(pack)].state == kTicked)
                value |= m_items[size_t(pack)].bits;
        // The whole word is dropped first, so that packs no longer ticked do not stay in the
        // condition.
        m_manager.RemoveCondition(condition, item.code, 0xFFFF);
        m_manager.AddCondition(condition, item.code, value);
    }
    if (m_items[size_t(AllFutureOSs())].state == kTicked)
        m_manager.AddCondition(condition, OSCODE_ANY_FUTURE_OS, 0xFFFF);
    else
        m_manager.RemoveCondition(condition, OSCODE_ANY_FUTURE_OS, 0xFFFF);
}

// Equal states among the direct children are not enough: the test goes down the tree, so children
// that are all partly ticked do not pass as uniform. An item without children is uniform.
bool COSCheckTree::AreChildrenUniform(int index) const {
    const std::vector<int>& children = m_items[size_t(index)].children;
    if (children.empty())
        return true;
    const int first = m_items[size_t(children.front())].state;
    return std::all_of(children.begin(), children.end(),
                       [&](int child) { return m_items[size_t(child)].state == first && AreChildrenUniform(child); });
}

void COSCheckTree::OnItemCheckChanged(int index) {
    const int state = m_items[size_t(index)].state;
    // A partly ticked state is not handed down, as it only sums up children that differ.
    if (state == kTicked || state == kCleared || state == kMixed)
        for (int child : m_items[size_t(index)].children)
            SetSubtree(child, state);
    // Goes from the nearest ancestor to the root, because each step reads the state that the step
    // before has just set.
    for (int up = m_items[size_t(index)].parent; up >= 0; up = m_items[size_t(up)].parent)
        m_items[size_t(up)].state = AreChildrenUniform(up) ? state : kPartly;
}

bool COSCheckTree::Toggle(int index, bool fourthState) {
    int old = m_items[size_t(index)].state;
    if (old == kPartly)
        old = kCleared;
    int next;
    // Without the fourth state a mixed item becomes ticked, as a cleared one does.
    if (fourthState)
        next = old == kMixed ? kCleared : old == kCleared ? kTicked : kMixed;
    else
        next = old == kTicked ? kCleared : kTicked;
    m_items[size_t(index)].state = next;
    if (next == old)
        return false;
    OnItemCheckChanged(index);
    return true;
}

void COSCheckTree::GetCheckStates(COSCheckStates& states) const {
    for (size_t i = 0; i < m_spItems.size(); ++i)
        states[i] = m_items[size_t(m_spItems[i])].state;
    // With 32 service packs this is index 32, the last of the record.
    states[m_spItems.size()] = m_items[size_t(AllFutureOSs())].state;
}

void COSCheckTree::SetCheckStates(const COSCheckStates& states) {
    for (size_t i = 0; i < m_spItems.size(); ++i)
        m_items[size_t(m_spItems[i])].state = states[i];
    m_items[size_t(AllFutureOSs())].state = states[m_spItems.size()];
    // The OS items are worked out before Any OS, whose own test reads their states. Each OS needs
    // at least one service pack here, since its state is taken from the first child.
    for (int os : m_osItems) {
        Item& item = m_items[size_t(os)];
        item.state = AreChildrenUniform(os) ? m_items[size_t(item.children.front())].state : int(kPartly);
    }
    m_items[kAnyOS].state = AreChildrenUniform(kAnyOS) ? m_items[size_t(m_osItems.front())].state : int(kPartly);
}
