/*
 * Shows lists of configuration names as check states under one root item and turns the states back
 * into lists. The root sums up its children, and both directions use it as a shortcut: a uniform
 * root stands for all or none, and the children are read one by one only when it is mixed.
 * OnCheckChanged keeps the root and children in step after a user's change, which the reading
 * methods depend on. A separate pair of methods works with three lists for editing several items
 * at once.
 */
#include "builder/ui/BuildConfigCheckTreeCtrl.h"

#include "builder/config/MultiPropBuildConfigs.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"

#include <QKeyEvent>

namespace {

// kPartly marks a parent whose children differ; kFourth is a state of its own that an item can be
// given.
enum : int { kClear = 1, kChecked = 2, kPartly = 3, kFourth = 4 };

// Whether every child (and, for a child with children of its own, their children too) of the
// item carries the same state.
bool ChildrenAgree(const CQNCheckBoxTreeCtrl& tree, QTreeWidgetItem* item) {
    // No state seen yet; an item without children therefore counts as agreeing.
    int state = -1;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const int s = tree.GetCheckState(child);
        if (state != -1 && s != state)
            return false;
        state = s;
        if (child->childCount() > 0 && !ChildrenAgree(tree, child))
            return false;
    }
    return true;
}

} // namespace

CBuildConfigCheckTreeCtrl::CBuildConfigCheckTreeCtrl(QWidget* parent) : CQNCheckBoxTreeCtrl(parent) {}

void CBuildConfigCheckTreeCtrl::SetManager(const CBuildConfigManager* manager) {
    m_manager = manager;
    FillTree();
}

void CBuildConfigCheckTreeCtrl::FillTree() {
    // Clearing deletes the items, so m_root must be replaced at once. The new tree starts
    // unchecked, and the checks have to be set again afterwards.
    clear();
    m_root = InsertCheckItem(kRootText, kClear);
    if (m_manager) {
        QTreeWidgetItem* last = nullptr;
        for (const auto& config : m_manager->GetConfigs())
            last = InsertCheckItem(config->Name, kClear, m_root, last);
    }
    m_root->setExpanded(true);
    InitStateImages();
    setCurrentItem(m_root);
}

// Writes the root and its direct children without going through OnCheckChanged.
void CBuildConfigCheckTreeCtrl::SetAll(int state) {
    SetCheckState(m_root, state);
    for (int i = 0; i < m_root->childCount(); ++i)
        SetCheckState(m_root->child(i), state);
}

void CBuildConfigCheckTreeCtrl::SetCheckedConfigs() {
    if (!m_manager || !m_root)
        return;
    // Tested before the empty case, so a list that counts as all configurations checks the root as
    // well.
    if (CBuildConfigManager::IsAllConfigs(m_manager, m_configs))
        return SetAll(kChecked);
    if (m_configs.empty())
        return SetAll(kClear);
    SetCheckState(m_root, kPartly);
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem* child = m_root->child(i);
        SetCheckState(child, CBuildConfigManager::IsInConfig(m_manager, FromQt(child->text(0)), m_configs) ? kChecked
                                                                                                         : kClear);
    }
}

// Rebuilds m_configs from the checks; without a manager or root the list stays as it was.
void CBuildConfigCheckTreeCtrl::GetCheckedConfigs() {
    if (!m_manager || !m_root)
        return;
    // A checked root is saved as "all" rather than as a list of the present names.
    const int root = GetCheckState(m_root);
    if (root == kChecked)
        return CBuildConfigManager::SetToAll(m_configs);
    CBuildConfigManager::ClearConfigList(m_configs);
    if (root == kClear)
        return;
    for (int i = 0; i < m_root->childCount(); ++i)
        if (GetCheckState(m_root->child(i)) == kChecked)
            CBuildConfigManager::AddConfigName(m_manager, FromQt(m_root->child(i)->text(0)), m_configs);
}

void CBuildConfigCheckTreeCtrl::SetCheckedConfigsMulti(const CMultiPropBuildConfigs& holder) {
    if (!m_manager || !m_root)
        return;
    // The order gives m_InEvery priority, here and for the single items below: a name found in
    // both lists is shown as checked.
    if (CBuildConfigManager::IsAllConfigs(m_manager, holder.m_InEvery))
        return SetAll(kChecked);
    if (CBuildConfigManager::IsAllConfigs(m_manager, holder.m_InSome))
        return SetAll(kFourth);
    if (holder.m_InEvery.empty() && holder.m_InSome.empty())
        return SetAll(kClear);
    SetCheckState(m_root, kPartly);
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem* child = m_root->child(i);
        const std::string name = FromQt(child->text(0));
        SetCheckState(child, CBuildConfigManager::IsInConfig(m_manager, name, holder.m_InEvery)  ? kChecked
                             : CBuildConfigManager::IsInConfig(m_manager, name, holder.m_InSome) ? kFourth
                                                                                                  : kClear);
    }
}

void CBuildConfigCheckTreeCtrl::GetCheckedConfigsMulti(CMultiPropBuildConfigs& holder) {
    if (!m_manager || !m_root)
        return;
    // The lists are emptied only after the guard above, so a tree without a manager leaves the
    // holder untouched.
    CBuildConfigManager::ClearConfigList(holder.m_InEvery);
    CBuildConfigManager::ClearConfigList(holder.m_InSome);
    CBuildConfigManager::ClearConfigList(holder.m_InNone);
    switch (GetCheckState(m_root)) {
    case kChecked:
        return CBuildConfigManager::SetToAll(holder.m_InEvery);
    case kClear:
        return CBuildConfigManager::SetToAll(holder.m_InNone);
    case kFourth:
        return CBuildConfigManager::SetToAll(holder.m_InSome);
    default:
        break;
    }
    // The root is mixed, so each configuration goes into exactly one list. With A checked, B in
    // the fourth state and C clear, A goes to m_InEvery, B to m_InSome and C to m_InNone.
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem* child = m_root->child(i);
        const int state = GetCheckState(child);
        CBuildConfigNameList& target = state == kChecked  ? holder.m_InEvery
                                       : state == kFourth ? holder.m_InSome
                                                          : holder.m_InNone;
        CBuildConfigManager::AddConfigName(m_manager, FromQt(child->text(0)), target);
    }
}

void CBuildConfigCheckTreeCtrl::OnCheckChanged(QTreeWidgetItem* item) {
    const int state = GetCheckState(item);
    // A mixed state describes children that differ, so it is not passed down to them.
    if (state == kChecked || state == kClear || state == kFourth) {
        QTreeWidgetItemIterator it(item);
        for (++it; *it; ++it) {
            // Only the item's own descendants.
            QTreeWidgetItem* up = (*it)->parent();
            while (up && up != item)
                up = up->parent();
            // The iterator walks depth first, so the first item outside the branch means that all
            // descendants are done.
            if (!up)
                break;
            SetCheckState(*it, state);
        }
    }
    // Works upwards, so each parent is judged after its children are settled. Clearing one of
    // three checked configurations makes the root mixed; clearing the other two makes it clear.
    for (QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent())
        SetCheckState(ancestor, ChildrenAgree(*this, ancestor) ? state : kPartly);
}

void CBuildConfigCheckTreeCtrl::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* item = currentItem();
    if (event->key() != Qt::Key_Space || !item) {
        CQNCheckBoxTreeCtrl::keyPressEvent(event);
        return;
    }
    int old = GetCheckState(item);
    // Space on a mixed item acts as on a clear one and checks it.
    if (old == kPartly)
        old = kClear;
    int next;
    // With the fourth state the cycle is clear, checked, fourth, clear; without it the item
    // switches between clear and checked.
    if (m_bAllowFourthState)
        next = old == kFourth ? kClear : old == kClear ? kChecked : kFourth;
    else
        next = old == kChecked ? kClear : kChecked;
    SetCheckState(item, next);
    if (next != old) {
        // The rest of the tree is updated before the signal, so listeners can read consistent
        // checks.
        OnCheckChanged(item);
        emit checkChanged(item);
    }
    event->accept();
}

// The tree's own m_configs carries the list both ways. Without a manager the checks are not read,
// and saving returns the list last put there.
void DDX_BuildConfigs(CDataExchange& dx, CBuildConfigCheckTreeCtrl* tree, CBuildConfigNameList& configs) {
    if (dx.m_bSaveAndValidate) {
        tree->GetCheckedConfigs();
        configs = tree->m_configs;
    } else {
        tree->m_configs = configs;
        tree->SetCheckedConfigs();
    }
}
