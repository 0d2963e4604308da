/*
 * Shows the items of m_tree as check boxes and leaves that model in charge of their states. A
 * click or the space key changes the model, which applies its rules, and ShowStates then copies
 * every state back to the screen. m_items[i] is the widget item for model index i, so the two must
 * stay in the same order.
 */
#include "common/ui/OSCheckTreeCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

COSCheckTreeCtrl::COSCheckTreeCtrl(QWidget* parent) : CQNCheckBoxTreeCtrl(parent) {
    header()->hide();
    InitStateImages();
    for (size_t i = 0; i < m_tree.Count(); ++i) {
        const COSCheckTree::Item& item = m_tree.At(int(i));
        // A parent must come before its children in the model, because m_items is read here while
        // it is being filled.
        QTreeWidgetItem* parentItem = item.parent >= 0 ? m_items[size_t(item.parent)] : nullptr;
        QTreeWidgetItem* after = nullptr;
        // A null AFTER would insert the item first, so the last child is passed to keep siblings
        // in model order.
        if (parentItem && parentItem->childCount() > 0)
            after = parentItem->child(parentItem->childCount() - 1);
        m_items.push_back(InsertCheckItem(item.text, COSCheckTree::kCleared, parentItem, after));
    }
}

int COSCheckTreeCtrl::IndexOf(const QTreeWidgetItem* item) const {
    const auto at = std::find(m_items.begin(), m_items.end(), item);
    return at == m_items.end() ? -1 : int(at - m_items.begin());
}

QTreeWidgetItem* COSCheckTreeCtrl::FindItem(const std::string& text) const {
    const int index = m_tree.Find(text);
    return index < 0 ? nullptr : m_items[size_t(index)];
}

void COSCheckTreeCtrl::ShowStates() {
    for (size_t i = 0; i < m_items.size(); ++i)
        SetCheckState(m_items[i], m_tree.GetState(int(i)));
}

void COSCheckTreeCtrl::UpdateTreeFromCondition() {
    m_tree.UpdateTreeFromCondition(m_condition);
    ShowStates();
}

void COSCheckTreeCtrl::UpdateConditionFromTree() {
    // An empty condition gets its full length in zero words before the model works on it.
    if (m_condition.empty())
        m_condition.assign(OS_CONDITION_WORDS, 0);
    m_tree.UpdateConditionFromTree(m_condition);
}

void COSCheckTreeCtrl::SetCheckStates(const COSCheckStates& states) {
    m_tree.SetCheckStates(states);
    ShowStates();
}

void COSCheckTreeCtrl::OnCheckChanged(QTreeWidgetItem* item) {
    const int index = IndexOf(item);
    if (index < 0)
        return;
    // The base class has already put the new state on the item; the model takes it over from
    // there.
    m_tree.SetState(index, GetCheckState(item));
    m_tree.OnItemCheckChanged(index);
    ShowStates();
}

void COSCheckTreeCtrl::keyPressEvent(QKeyEvent* event) {
    const int index = IndexOf(currentItem());
    if (event->key() != Qt::Key_Space || index < 0) {
        CQNCheckBoxTreeCtrl::keyPressEvent(event);
        return;
    }
    // Toggle works on the model without going through OnCheckChanged, so the signal is sent here.
    if (m_tree.Toggle(index, m_bAllowFourthState)) {
        ShowStates();
        emit checkChanged(m_items[size_t(index)]);
    }
    event->accept();
}

void COSCheckTreeCtrl::GetExpandedStates(std::vector<uint8_t>& bytes) const {
    bytes.clear();
    for (const QTreeWidgetItem* item : m_items)
        bytes.push_back(item->isExpanded() ? 0x20 : 0);
}

void COSCheckTreeCtrl::SetExpandedStates(const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < m_items.size() && i < bytes.size(); ++i)
        if (bytes[i] == 0x20)
            m_items[i]->setExpanded(true);
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor, which links this library but not the OS conditions, takes in nothing of them.
#include "moc_OSCheckTreeCtrl.cpp"
