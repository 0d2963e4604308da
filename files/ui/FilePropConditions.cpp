/*
 * Lays out two check trees and a script edit, and moves their choices between the widgets and the
 * page's public members. Those members are filled from outside first; DoDataExchange then loads or
 * saves according to the direction in dx. The page borrows the objects behind its two pointers,
 * and it writes the expanded nodes back through one of them when it saves.
 */
#include "files/ui/FilePropConditions.h"

#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "common/ui/VRKEdit.h"
#include "platform/qt/DataExchange.h"
#include "common/ui/OSCheckTreeCtrl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

CFilePropConditions::CFilePropConditions(QWidget* parent)
    : CPropertyPage("Conditions", parent), m_configTree(new CBuildConfigCheckTreeCtrl),
      m_osTree(new COSCheckTreeCtrl), m_condition(new CVRKEdit) {
    auto* configs = new QGroupBox(tr("Build configurations"), this);
    (new QVBoxLayout(configs))->addWidget(m_configTree);
    auto* os = new QGroupBox(tr("Operating systems"), this);
    (new QVBoxLayout(os))->addWidget(m_osTree);
    auto* script = new QGroupBox(tr("Script condition"), this);
    (new QVBoxLayout(script))->addWidget(m_condition);
    m_condition->m_bSpellCheck = false;
    // The configurations keep their width; the OS tree takes what the page gains.
    auto* layout = new QGridLayout(this);
    layout->addWidget(configs, 0, 0);
    layout->addWidget(os, 0, 1);
    layout->addWidget(script, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
}

bool CFilePropConditions::OnInitDialog() {
    m_configTree->SetManager(m_pBuildConfigs);
    if (m_pOSTreeStates)
        m_osTree->SetExpandedStates(*m_pOSTreeStates);
    return CPropertyPage::OnInitDialog();
}

void CFilePropConditions::DoDataExchange(CDataExchange& dx) {
    if (dx.m_bSaveAndValidate) {
        // The tree holds a condition of its own, which must be refreshed from the check boxes
        // before it is copied; copied earlier, it would miss the latest clicks. Loading mirrors
        // this: assign first, then update the tree.
        m_osTree->UpdateConditionFromTree();
        m_OSCond = m_osTree->m_condition;
        if (m_pOSTreeStates)
            m_osTree->GetExpandedStates(*m_pOSTreeStates);
    } else {
        m_osTree->m_condition = m_OSCond;
        m_osTree->UpdateTreeFromCondition();
    }
    DDX_BuildConfigs(dx, m_configTree, m_BuildConfigs);
    DDX_Text(dx, m_condition, m_strRTCond);
}
