// The picker of the build configurations an item takes part in: a root "All Build
// Configurations" with one check item per configuration. It shows an item's name list and
// rebuilds it, so that a list naming every configuration is saved as "All". With the fourth
// state allowed it edits several items at once, the fourth state meaning that only some of
// them take part (their memberships are then left as they are).
#pragma once

#include "builder/config/BuildConfigManager.h"
#include "common/ui/QNCheckBoxTreeCtrl.h"

class CDataExchange;
struct CMultiPropBuildConfigs;

class CBuildConfigCheckTreeCtrl : public CQNCheckBoxTreeCtrl {
    Q_OBJECT
public:
    static constexpr const char* kRootText = "All Build Configurations";

    explicit CBuildConfigCheckTreeCtrl(QWidget* parent = nullptr);

    // Sets the project's configurations and fills the tree from them (only the root without).
    void SetManager(const CBuildConfigManager* manager);
    void FillTree();

    // Shows m_configs; saves the checks into it. Both do nothing without a manager.
    void SetCheckedConfigs();
    void GetCheckedConfigs();
    void SetCheckedConfigsMulti(const CMultiPropBuildConfigs& holder);
    void GetCheckedConfigsMulti(CMultiPropBuildConfigs& holder);

    QTreeWidgetItem* GetRootItem() const { return m_root; }

    // The list the owner exchanges with the tree.
    CBuildConfigNameList m_configs;

protected:
    // A user change of a state reaches the item's children and ancestors.
    void OnCheckChanged(QTreeWidgetItem* item) override;
    // Space toggles the item with the caret.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetAll(int state);
    const CBuildConfigManager* m_manager = nullptr;
    QTreeWidgetItem* m_root = nullptr;
};

// Shows an item's configurations in the tree, or saves the tree's checks into them, as the
// exchange goes.
void DDX_BuildConfigs(CDataExchange& dx, CBuildConfigCheckTreeCtrl* tree, CBuildConfigNameList& configs);
