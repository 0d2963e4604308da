// The operating systems and service packs of the OS check tree as plain data: every item with
// its check state, the OS word bits it stands for, and the rules that turn a condition into
// check states and back and that carry a changed state to an item's family. The window control
// mirrors these items; tests use them without a window.
#pragma once

#include "settings/OSConditionManager.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The states of the service-pack items in tree order, then that of All Future OSs; owners that
// edit several items at once keep the merged states of their selection in one.
constexpr size_t OS_CHECK_STATE_COUNT = 33;
using COSCheckStates = std::array<int, OS_CHECK_STATE_COUNT>;

class COSCheckTree {
public:
    enum State : int { kCleared = 1, kTicked = 2, kPartly = 3, kMixed = 4 };

    struct Item {
        std::string text;
        // -1 for Any OS.
        int parent;
        // The OS code; 0 for Any OS.
        uint16_t code;
        // The bits of the OS's word the item stands for; 0xFFFF for an OS item.
        uint16_t bits;
        std::vector<int> children;
        int state = kCleared;
    };

    // Every item of the tree in depth-first order (an item, then its children), cleared.
    COSCheckTree();

    size_t Count() const { return m_items.size(); }
    const Item& At(int index) const { return m_items[size_t(index)]; }
    int GetState(int index) const { return m_items[size_t(index)].state; }
    void SetState(int index, int state) { m_items[size_t(index)].state = state; }
    // The index of the item with the text, or -1.
    int Find(const std::string& text) const;
    static constexpr int kAnyOS = 0;
    int AllFutureOSs() const { return int(m_items.size()) - 1; }

    void UpdateTreeFromCondition(const OSCondition& condition);
    // Needs a condition of at least one word.
    void UpdateConditionFromTree(OSCondition& condition) const;

    // After the item's state changed: its descendants take the state (ticked, cleared or
    // mixed), each ancestor takes it too when its children are uniform, else partly ticked.
    void OnItemCheckChanged(int index);
    // The space key on the item, as a click on its box: partly ticked counts as cleared; with
    // the fourth state cleared -> ticked -> mixed -> cleared, without it ticked <-> cleared.
    // True when the state changed (its family has then followed).
    bool Toggle(int index, bool fourthState);

    void GetCheckStates(COSCheckStates& states) const;
    void SetCheckStates(const COSCheckStates& states);

private:
    bool AreChildrenUniform(int index) const;
    void SetSubtree(int index, int state);
    int Add(const std::string& text, int parent, uint16_t code, uint16_t bits);

    std::vector<Item> m_items;
    // The indexes of the OS items and of the service-pack items, in tree order.
    std::vector<int> m_osItems;
    std::vector<int> m_spItems;
    COSConditionManager m_manager;
};
