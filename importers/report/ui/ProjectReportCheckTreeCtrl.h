// The report dialog's tree of report items: Full Report over every section, Files over its two
// detail items. Each item keeps its check state in the profile section "ReportPrefs"; ticking or
// clearing an item does the same to everything below it, and each item above becomes the same
// state when all its children agree, else partly ticked. Space toggles the selected item as a
// click on its box does.
#pragma once

#include "common/ui/QNCheckBoxTreeCtrl.h"

#include <string>

class CProjectReportCheckTreeCtrl : public CQNCheckBoxTreeCtrl {
    Q_OBJECT
public:
    // The check states of the base: 1 cleared, 2 ticked, 3 partly ticked, 4 mixed.
    enum { kCleared = 1, kTicked = 2, kPartly = 3, kMixed = 4 };
    enum Item {
        FullReport,
        Files,
        FileProperties,
        VerboseFileProperties,
        SessionVariables,
        Screens,
        Actions,
        Packages,
        Languages,
        Resources,
        UninstallSettings,
        BuildConfigurations,
        kItemCount
    };
    static constexpr const char* kProfileSection = "ReportPrefs";

    // Inserts the items with the states stored in the profile (ticked by default).
    explicit CProjectReportCheckTreeCtrl(QWidget* parent = nullptr);

    QTreeWidgetItem* GetItem(Item item) const { return m_items[item]; }
    // Writes every item's state to the profile.
    void SaveStates() const;

    // After ITEM changed to its present state: its descendants take the state and each
    // ancestor the state or partly ticked.
    int OnItemCheckChanged(QTreeWidgetItem* item);

protected:
    void OnCheckChanged(QTreeWidgetItem* item) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetChildrenCheckState(QTreeWidgetItem* item, int state);
    bool AreChildrenUniform(QTreeWidgetItem* item) const;

    QTreeWidgetItem* m_items[kItemCount] = {};
};
