/*
 * Shows the configurations and operating systems of several entries as two check trees above a
 * script condition. DoDataExchange moves the combined states from the holders to the trees and
 * back; the script condition takes no part in it and is shown by its field's Refresh. The
 * configuration manager must be set before the page starts, because OnInitDialog hands it to the
 * tree.
 */
#include "files/ui/MultiPropConditions.h"

#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "files/ui/MultiPropInfo.h"
#include "files/ui/MultiPropTextField.h"
#include "common/ui/OSCheckTreeCtrl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

CMultiPropConditions::CMultiPropConditions(bool folder, CVRKHelpTopicDisplayer* help, QWidget* parent)
    : CPropertyPage("Conditions", parent), m_folder(folder), m_help(help), m_configTree(new CBuildConfigCheckTreeCtrl),
      m_osTree(new COSCheckTreeCtrl) {
    m_configTree->m_bAllowFourthState = true;
    m_osTree->m_bAllowFourthState = true;
    auto* configs = new QGroupBox(tr("Build configurations"), this);
    (new QVBoxLayout(configs))->addWidget(m_configTree);
    auto* os = new QGroupBox(tr("Operating systems"), this);
    (new QVBoxLayout(os))->addWidget(m_osTree);
    auto* script = new QGroupBox(tr("Script condition"), this);
    auto* scriptGrid = new QGridLayout(script);
    m_condition = new CMultiPropTextField(m_RTCond, script, scriptGrid, 0, QString(), MultiPropEditTip(folder));
    auto* layout = new QGridLayout(this);
    layout->addWidget(configs, 0, 0);
    layout->addWidget(os, 0, 1);
    layout->addWidget(script, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
}

bool CMultiPropConditions::OnInitDialog() {
    // The tree takes its names from the manager, so it gets it before any configuration is
    // checked.
    m_configTree->SetManager(m_BuildConfigs.m_pManager);
    m_condition->m_help = m_help;
    m_condition->Refresh();
    return CPropertyPage::OnInitDialog();
}

void CMultiPropConditions::DoDataExchange(CDataExchange& dx) {
    COSCheckStates states;
    if (dx.m_bSaveAndValidate) {
        m_osTree->GetCheckStates(states);
        // std::copy does not check the target's size, and the load branch copies the other way, so
        // both containers must have the same length.
        std::copy(states.begin(), states.end(), m_OSCond.m_States.begin());
        m_configTree->GetCheckedConfigsMulti(m_BuildConfigs);
    } else {
        std::copy(m_OSCond.m_States.begin(), m_OSCond.m_States.end(), states.begin());
        m_osTree->SetCheckStates(states);
        m_configTree->SetCheckedConfigsMulti(m_BuildConfigs);
    }
}
