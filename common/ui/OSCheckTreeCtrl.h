// The tree of check boxes in which a user picks operating systems and service packs. The
// items and their rules are those of COSCheckTree; the control shows its states and feeds
// clicks and the space key back into it. Owners write m_condition, then call
// UpdateTreeFromCondition; after editing, UpdateConditionFromTree and read m_condition.
#pragma once

#include "common/ui/QNCheckBoxTreeCtrl.h"
#include "settings/projectsettings/OSCheckTree.h"

#include <cstdint>
#include <vector>

class COSCheckTreeCtrl : public CQNCheckBoxTreeCtrl {
    Q_OBJECT
public:
    explicit COSCheckTreeCtrl(QWidget* parent = nullptr);

    OSCondition m_condition;

    void UpdateTreeFromCondition();
    void UpdateConditionFromTree();
    void GetCheckStates(COSCheckStates& states) const { m_tree.GetCheckStates(states); }
    void SetCheckStates(const COSCheckStates& states);

    // One byte per item in depth-first order: 0x20 when expanded, else 0.
    void GetExpandedStates(std::vector<uint8_t>& bytes) const;
    // Expands every item whose byte is 0x20, leaving the others; stops when the bytes end.
    void SetExpandedStates(const std::vector<uint8_t>& bytes);

    // The item with the text, or null.
    QTreeWidgetItem* FindItem(const std::string& text) const;
    const COSCheckTree& Model() const { return m_tree; }

protected:
    void OnCheckChanged(QTreeWidgetItem* item) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows the model's states.
    void ShowStates();
    int IndexOf(const QTreeWidgetItem* item) const;

    COSCheckTree m_tree;
    std::vector<QTreeWidgetItem*> m_items;
};
