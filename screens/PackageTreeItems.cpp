/*
 * Keeps the preview's tree as a flat vector whose items refer to each other by index, and carries
 * check state changes through it. A click goes to SetCheckState, which sets the children first and
 * then derives the item's own state from them; UpdateParentStates then climbs to the top level. A
 * changed package item also reaches the package's other items through SetStateByPackageID, which
 * in turn updates their parents. BuildTree copies the outcome into a separate node tree.
 */
#include "screens/PackageTreeItems.h"

#include "screens/QNTreeNode.h"

#include <utility>

void CPackageTreeItems::Clear() {
    m_items.clear();
    // This index points into the vector just emptied; left standing, it would make the next
    // top-level insert link from an item that is gone.
    m_lastTopLevel = kNone;
}

int CPackageTreeItems::InsertItem(int parent, const std::string& text, std::unique_ptr<CPackageTreeData> record) {
    const int item = int(m_items.size());
    // A parent index out of range makes a top-level item.
    parent = Valid(parent) ? parent : kNone;
    Item entry;
    entry.parent = parent;
    entry.text = text;
    entry.record = std::move(record);
    m_items.push_back(std::move(entry));
    // Taken only after push_back, because growing the vector can move the items and leave a
    // reference into them dangling.
    int& last = parent == kNone ? m_lastTopLevel : m_items[size_t(parent)].lastChild;
    if (last != kNone)
        m_items[size_t(last)].nextSibling = item;
    else if (parent != kNone)
        m_items[size_t(parent)].firstChild = item;
    last = item;
    return item;
}

std::string CPackageTreeItems::GetItemText(int item) const {
    return Valid(item) ? m_items[size_t(item)].text : std::string();
}

CPackageTreeData* CPackageTreeItems::GetRecord(int item) const {
    return Valid(item) ? m_items[size_t(item)].record.get() : nullptr;
}

void CPackageTreeItems::SetExpanded(int item, bool expanded) {
    if (!Valid(item))
        return;
    m_items[size_t(item)].expanded = expanded;
    if (CPackageTreeData* record = GetRecord(item); record && record->IsCategory())
        record->Expanded = expanded ? 1 : 0;
}

void CPackageTreeItems::SetStateBits(int item, int state) {
    if (Valid(item))
        m_items[size_t(item)].state = state;
}

template <class F>
void CPackageTreeItems::Walk(int start, F&& f) const {
    // The first child is pushed after the next sibling and so popped before it, which gives
    // display order: an item, everything below it, then its sibling.
    std::vector<int> pending;
    if (Valid(start))
        pending.push_back(start);
    while (!pending.empty()) {
        const int item = pending.back();
        pending.pop_back();
        const Item& entry = m_items[size_t(item)];
        if (entry.nextSibling != kNone)
            pending.push_back(entry.nextSibling);
        if (entry.firstChild != kNone)
            pending.push_back(entry.firstChild);
        f(item);
    }
}

// STATE has to come in as -1 to pick up the first item's state; any other value is itself what the
// items are compared with. States 2 and 5 agree as 2, while 1 and 2 give false and leave the first
// one in STATE.
bool CPackageTreeItems::GetCommonCheckState(int item, int& state) const {
    bool common = true;
    Walk(item, [&](int each) {
        const int normal = ToEnabled(m_items[size_t(each)].state);
        if (state == -1)
            state = normal;
        else if (normal != state)
            common = false;
    });
    return common;
}

int CPackageTreeItems::GetDrawState(int item) const {
    int state = GetCheckState(item);
    int common = -1;
    // A disabled parent is drawn by what its children agree on: stored as 6 over children in 2 and
    // 5, it is drawn as 5.
    if (state > 3 && GetFirstChild(item) != kNone && GetCommonCheckState(GetFirstChild(item), common))
        state = common + 3;
    return state;
}

// Works from the deepest level up, so that a child with children of its own derives its state from
// ones already set.
void CPackageTreeItems::SetChildren(int item, int state) {
    for (int child = GetFirstChild(item); child != kNone; child = GetNextSibling(child)) {
        if (GetFirstChild(child) != kNone)
            SetChildren(child, state);
        SetCheckState(child, state);
    }
}

void CPackageTreeItems::CheckAllChildren(int item) { SetChildren(item, 2); }

void CPackageTreeItems::UncheckAllChildren(int item) { SetChildren(item, 1); }

void CPackageTreeItems::SetCheckState(int item, int state) {
    if (!Valid(item))
        return;
    // The item's present state, not the requested one, decides the range: 2 asked of a disabled
    // parent becomes 5.
    const bool disabled = IsDisabledState(m_items[size_t(item)].state);
    const bool hasChildren = GetFirstChild(item) != kNone;
    if (disabled) {
        if (!hasChildren)
            return;
        state = ToDisabled(state);
    } else {
        state = ToEnabled(state);
    }
    if (hasChildren) {
        if (state == 1 || state == 4)
            UncheckAllChildren(item);
        else if (state == 2 || state == 5)
            CheckAllChildren(item);
        // Disabled leaves keep their state, so the children may not have followed the request.
        // Unchecking a parent over an enabled leaf and a leaf in 5 leaves them at 1 and 5, which
        // do not agree, and the parent becomes 3.
        int common = -1;
        if (GetCommonCheckState(GetFirstChild(item), common)) {
            m_items[size_t(item)].state = disabled ? ToDisabled(common) : ToEnabled(common);
            return;
        }
        state = disabled ? 6 : 3;
    }
    // Stored before the package search, which skips items already in this state and so passes over
    // this one.
    m_items[size_t(item)].state = state;
    const CPackageTreeData* record = GetRecord(item);
    if (record && record->type == 1 && record->m_pPackage && !m_items.empty())
        SetStateByPackageID(GetFirstItem(), state, record->CtrlID);
}

// Starts with the item itself, which is skipped when it is a leaf. Passing 3 to SetCheckState
// leaves the children alone; passing a common state sets them again to what they already agree on.
void CPackageTreeItems::UpdateParentStates(int item) {
    for (; Valid(item); item = GetParent(item)) {
        if (GetFirstChild(item) == kNone)
            continue;
        int common = -1;
        SetCheckState(item, GetCommonCheckState(GetFirstChild(item), common) ? common : 3);
    }
}

void CPackageTreeItems::SetStateByPackageID(int start, int state, const std::string& packageID) {
    // Matches are collected before anything is written, since updating parents can change other
    // items' states.
    std::vector<int> matches;
    Walk(start, [&](int each) {
        const CPackageTreeData* record = GetRecord(each);
        if (record && record->type == 1 && record->CtrlID == packageID && m_items[size_t(each)].state != state)
            matches.push_back(each);
    });
    for (int match : matches) {
        // Updating the parents of an earlier match may have brought this one to the state already.
        if (m_items[size_t(match)].state == state)
            continue;
        m_items[size_t(match)].state = state;
        UpdateParentStates(match);
    }
}

EBoxClick CPackageTreeItems::ClickBox(int item) {
    int old = GetCheckState(item);
    // An invalid index reads as state 0, which does not count as disabled, so it needs its own
    // test.
    if (!Valid(item) || IsDisabledState(old))
        return EBoxClick::Disabled;
    if (old == 3)
        old = 1;
    // State 0 also counts as not checked and becomes 2.
    SetCheckState(item, old == 2 ? 1 : 2);
    UpdateParentStates(item);
    return EBoxClick::Changed;
}

// Each pending pair is an item and the empty node already linked in for it, so the tree's shape is
// built without recursion.
CQNTreeNode* CPackageTreeItems::BuildTree() const {
    auto* root = new CQNTreeNode;
    std::vector<std::pair<int, CQNTreeNode*>> pending;
    if (!m_items.empty())
        pending.emplace_back(GetFirstItem(), root);
    while (!pending.empty()) {
        // Copied out, since pop_back destroys the pair.
        const auto [item, node] = pending.back();
        pending.pop_back();
        const Item& entry = m_items[size_t(item)];
        if (entry.firstChild != kNone) {
            node->m_pFirstChild = new CQNTreeNode;
            pending.emplace_back(entry.firstChild, node->m_pFirstChild);
        }
        if (entry.nextSibling != kNone) {
            auto* sibling = new CQNTreeNode;
            node->LinkSibling(sibling);
            pending.emplace_back(entry.nextSibling, sibling);
        }
        // Comes after the links are queued, so an item without a record still keeps its children
        // and siblings in the tree.
        if (!entry.record)
            continue;
        // The node gets a record of its own, leaving the item's untouched. A category numbered
        // 1103 in the preview goes back to 3.
        auto* data = new CPackageTreeData;
        data->type = entry.record->type;
        // Packages carry no category number; only categories were raised for the preview.
        data->nCtrlID = entry.record->IsCategory() ? entry.record->nCtrlID - kPreviewCategoryIDBase : entry.record->nCtrlID;
        data->CtrlID = entry.record->CtrlID;
        data->Install = entry.record->Install;
        data->Enabled = entry.record->Enabled;
        data->Expanded = entry.record->Expanded;
        // With state 0 the Install and Enabled values copied from the record stand.
        if (entry.state >= 1 && entry.state <= 6) {
            data->Install = entry.state == 2 || entry.state == 3 ? 1 : 0;
            data->Enabled = entry.state <= 3 ? 1 : 0;
        }
        data->m_nStateImage = entry.state;
        node->SetData(data);
    }
    return root;
}
