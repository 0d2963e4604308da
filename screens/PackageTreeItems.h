// The items of a package tree in a preview: one item per shown category or package, each
// with its record and check state, and the rules that keep the check states of parents,
// children and every item of one package in step. The tree window draws these items; the
// rules live here so that they hold whatever draws them.
//
// Check states: 0 none set, 1 unchecked, 2 checked, 3 mixed; 4 to 6 the same three disabled
// (the setup's user cannot change them).
#pragma once

#include "platform/ControlWindows.h"
#include "screens/PackageTreeData.h"

#include <memory>
#include <string>
#include <vector>

class CQNTreeNode;

// What a click on an item's check box did.
enum class EBoxClick {
    // The item is disabled: the click is a plain click on the item.
    Disabled,
    // The item's state changed.
    Changed,
};

// Categories carry their number plus this in a preview, so that a script tells them from
// the other numbers it gets.
constexpr int kPreviewCategoryIDBase = 1100;

class CPackageTreeItems : public CTreeItemSource {
public:
    static constexpr int kNone = -1;

    // Removes every item with its record.
    void Clear();
    // Appends an item as the last child of PARENT (a top-level item for kNone) and takes the
    // record; the new item.
    int InsertItem(int parent, const std::string& text, std::unique_ptr<CPackageTreeData> record);
    int GetCount() const { return int(m_items.size()); }

    int GetFirstItem() const override { return m_items.empty() ? kNone : 0; }
    int GetFirstChild(int item) const override { return Valid(item) ? m_items[size_t(item)].firstChild : kNone; }
    int GetNextSibling(int item) const override { return Valid(item) ? m_items[size_t(item)].nextSibling : kNone; }
    int GetParent(int item) const { return Valid(item) ? m_items[size_t(item)].parent : kNone; }
    std::string GetItemText(int item) const override;
    int GetDrawState(int item) const override;
    bool IsItemExpanded(int item) const override { return Valid(item) && m_items[size_t(item)].expanded; }
    CPackageTreeData* GetRecord(int item) const;

    // Shows the item open or closed; a category's record keeps the new Expanded value.
    void SetExpanded(int item, bool expanded);

    int GetCheckState(int item) const { return Valid(item) ? m_items[size_t(item)].state : 0; }
    // Stores the state alone, with no consequences.
    void SetStateBits(int item, int state);
    // Sets a state with its consequences: a disabled leaf keeps its state and a disabled
    // item stays in the disabled range; a parent checks or unchecks its children and then takes
    // their common state (or mixed); every item of the same package follows.
    void SetCheckState(int item, int state);
    void CheckAllChildren(int item);
    void UncheckAllChildren(int item);
    // Whether the item, its following siblings and everything below them share one state, the
    // disabled states counted as their enabled ones; STATE gets it. True for no item (STATE
    // stays -1).
    bool GetCommonCheckState(int item, int& state) const;
    // From the item up to the top level, each item with children takes its children's common
    // state, or mixed.
    void UpdateParentStates(int item);
    // Gives the state to every item of the package from START on (its descendants, its
    // following siblings and theirs) whose state differs, and updates their parents.
    void SetStateByPackageID(int start, int state, const std::string& packageID);
    // A click on the item's check box: an unchecked or mixed item becomes checked, a checked
    // one unchecked; the parents follow when it changed.
    EBoxClick ClickBox(int item);

    // A new tree of the items as they stand now, with Install and Enabled taken from each item's
    // check state; a root without record when there are no items. The caller owns it.
    CQNTreeNode* BuildTree() const;

    // Moves a state into the enabled range (4 to 6 become 1 to 3) or the disabled one.
    static int ToEnabled(int state) { return state >= 4 ? state - 3 : state; }
    static int ToDisabled(int state) { return state >= 1 && state <= 3 ? state + 3 : state; }
    static bool IsDisabledState(int state) { return state >= 4 && state <= 6; }

private:
    struct Item {
        int parent = kNone;
        int firstChild = kNone;
        int lastChild = kNone;
        int nextSibling = kNone;
        std::string text;
        std::unique_ptr<CPackageTreeData> record;
        int state = 0;
        bool expanded = false;
    };
    bool Valid(int item) const { return item >= 0 && item < int(m_items.size()); }
    // Calls F on START, its following siblings and everything below them, without recursion.
    template <class F>
    void Walk(int start, F&& f) const;
    void SetChildren(int item, int state);

    std::vector<Item> m_items;
    int m_lastTopLevel = kNone;
};
