/*
 * Builds the tree of report choices from a table and keeps the check states of parents and
 * children in agreement. A change reported by the base or made with Space ends in
 * OnItemCheckChanged, which passes the state down first and then works out the ancestors from the
 * bottom up. States are read from the profile in the constructor and written back by SaveStates.
 */
#include "importers/report/ui/ProjectReportCheckTreeCtrl.h"

#include "platform/AppProfile.h"

#include <QKeyEvent>

namespace {

struct ItemRow {
    const char* text;
    int parent; // an item of the table, or -1 for the top level
    const char* key;
};

// The rows stand in the order of the Item enum, which indexes both this table and m_items. A
// parent has to come before its children, because the constructor looks up its finished item.
const ItemRow kRows[CProjectReportCheckTreeCtrl::kItemCount] = {
    {"Full Report", -1, "Full_Report"},
    {"Files", CProjectReportCheckTreeCtrl::FullReport, "Files"},
    {"Show File Properties", CProjectReportCheckTreeCtrl::Files, "File_Properties"},
    {"Show Verbose File Properties", CProjectReportCheckTreeCtrl::Files, "Verbose_File_Properties"},
    {"Session Variables", CProjectReportCheckTreeCtrl::FullReport, "Session_Variables"},
    {"Screen List", CProjectReportCheckTreeCtrl::FullReport, "Screens"},
    {"Actions", CProjectReportCheckTreeCtrl::FullReport, "Actions"},
    {"Packages", CProjectReportCheckTreeCtrl::FullReport, "Packages"},
    {"Languages", CProjectReportCheckTreeCtrl::FullReport, "Languages"},
    {"Resources", CProjectReportCheckTreeCtrl::FullReport, "Resources"},
    {"Uninstall Settings", CProjectReportCheckTreeCtrl::FullReport, "Uninstall_Settings"},
    {"Build Configurations", CProjectReportCheckTreeCtrl::FullReport, "Build_Configurations"},
};

} // namespace

CProjectReportCheckTreeCtrl::CProjectReportCheckTreeCtrl(QWidget* parent) : CQNCheckBoxTreeCtrl(parent) {
    setObjectName("IDC_REPORT_TREE");
    for (int i = 0; i < kItemCount; ++i) {
        QTreeWidgetItem* parentItem = kRows[i].parent < 0 ? nullptr : m_items[kRows[i].parent];
        // Each item goes last under its parent.
        const int siblings = parentItem ? parentItem->childCount() : topLevelItemCount();
        QTreeWidgetItem* last = siblings == 0 ? nullptr
                                : parentItem  ? parentItem->child(siblings - 1)
                                              : topLevelItem(siblings - 1);
        // The stored state goes in as it is, for parents too; it is not worked out from the
        // children here.
        const int state = GetProfileInt(kProfileSection, kRows[i].key, kTicked);
        m_items[i] = InsertCheckItem(kRows[i].text, state, parentItem, last);
    }
    m_items[FullReport]->setExpanded(true);
    m_items[Files]->setExpanded(true);
    InitStateImages();
}

void CProjectReportCheckTreeCtrl::SaveStates() const {
    for (int i = 0; i < kItemCount; ++i)
        WriteProfileInt(kProfileSection, kRows[i].key, GetCheckState(m_items[i]));
}

void CProjectReportCheckTreeCtrl::OnCheckChanged(QTreeWidgetItem* item) { OnItemCheckChanged(item); }

int CProjectReportCheckTreeCtrl::OnItemCheckChanged(QTreeWidgetItem* item) {
    const int state = GetCheckState(item);
    // Partly ticked is not passed down, since it describes differing children and is no state to
    // give them.
    if (state == kTicked || state == kCleared || state == kMixed)
        SetChildrenCheckState(item, state);
    // Goes upwards because each ancestor is judged by the states below it. With both details
    // ticked, clearing File Properties makes Files partly ticked, and then Full Report as well.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        SetCheckState(up, AreChildrenUniform(up) ? state : kPartly);
    return 0;
}

void CProjectReportCheckTreeCtrl::SetChildrenCheckState(QTreeWidgetItem* item, int state) {
    for (int i = 0; i < item->childCount(); ++i) {
        SetCheckState(item->child(i), state);
        SetChildrenCheckState(item->child(i), state);
    }
}

bool CProjectReportCheckTreeCtrl::AreChildrenUniform(QTreeWidgetItem* item) const {
    if (item->childCount() == 0)
        return true;
    const int first = GetCheckState(item->child(0));
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Looks below each child too: children that are all partly ticked have equal states, yet
        // their parent must not count as uniform.
        if (GetCheckState(child) != first || !AreChildrenUniform(child))
            return false;
    }
    return true;
}

void CProjectReportCheckTreeCtrl::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* item = currentItem();
    if (event->key() != Qt::Key_Space || !item) {
        CQNCheckBoxTreeCtrl::keyPressEvent(event);
        return;
    }
    int old = GetCheckState(item);
    // Partly ticked is treated as cleared, so Space ticks such an item and everything below it.
    if (old == kPartly)
        old = kCleared;
    int next;
    // With the fourth state the cycle is mixed, cleared, ticked and back to mixed.
    if (m_bAllowFourthState)
        next = old == kMixed ? kCleared : old == kCleared ? kTicked : kMixed;
    else
        next = old == kTicked ? kCleared : kTicked;
    if (next != GetCheckState(item)) {
        SetCheckState(item, next);
        OnItemCheckChanged(item);
    }
}
