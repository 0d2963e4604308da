/*
 * Shows the setup's requirements in a property page and carries them between the model object and
 * the controls in two stages. Fill copies the model into the page's members, DoDataExchange moves
 * these to and from the controls, and Store copies them back, so an edit reaches the model only if
 * the controls were saved before Store is called. The operating-system condition has no member in
 * the page: it stays in the tree control, and both stages use it there.
 */
#include "settings/projectsettings/ui/SetupRequirementsPage.h"

#include "model/VRKSetupRequirements.h"
#include "common/ui/OSCheckTreeCtrl.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

CSetupRequirementsPage::CSetupRequirementsPage(CVRKHelpTopicDisplayer* help)
    : CPropertyPage("Requirements"), m_help(help), m_tree(new COSCheckTreeCtrl(this)), m_ram(new QLineEdit(this)),
      m_width(new QLineEdit(this)), m_height(new QLineEdit(this)), m_depth(new QLineEdit(this)),
      m_admin(new QCheckBox(tr("User must have &administrative rights"), this)) {
    auto* os = new QGroupBox(tr("Operating system"), this);
    auto* osLayout = new QVBoxLayout(os);
    osLayout->addWidget(m_tree);

    auto* check = new QGroupBox(tr("System check"), this);
    auto* grid = new QGridLayout(check);
    // One entry makes one row of the grid. The ampersand in a label works through setBuddy, which
    // sends the focus to the edit.
    const struct {
        const char* label;
        QLineEdit* edit;
        const char* unit;
        int maximum;
    } rows[] = {{"&Memory:", m_ram, "MB", kMaxSize},
                {"Screen wi&dth:", m_width, "pixels", kMaxSize},
                {"Screen &height:", m_height, "pixels", kMaxSize},
                {"&Colour depth:", m_depth, "bits", kMaxColorDepth}};
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(tr(r.label), check);
        label->setBuddy(r.edit);
        r.edit->setToolTip(QString("0 to %1").arg(r.maximum));
        grid->addWidget(label, row, 0);
        grid->addWidget(r.edit, row, 1);
        grid->addWidget(new QLabel(tr(r.unit), check), row, 2);
        ++row;
    }
    // The row number is 4 after the four entries above, so the box gets the fifth row, across all
    // three columns.
    grid->addWidget(m_admin, row, 0, 1, 3);

    auto* notify = new QGroupBox(tr("User notification"), this);
    auto* notifyLayout = new QVBoxLayout(notify);
    m_action[0] = new QRadioButton(tr("&Warn the user and continue"), notify);
    m_action[1] = new QRadioButton(tr("&Notify the user and abort the setup"), notify);
    notifyLayout->addWidget(m_action[0]);
    notifyLayout->addWidget(m_action[1]);
    notifyLayout->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(check);
    right->addWidget(notify, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(os, 1);
    layout->addLayout(right);

    // With this context F1 works while the focus is in the page or a child of it, and not
    // elsewhere in the sheet.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, &CSetupRequirementsPage::ShowHelp);
}

void CSetupRequirementsPage::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("REQUIREMENTS");
}

void CSetupRequirementsPage::Fill(const CVRKSetupRequirements& requirements) {
    m_tree->m_condition = requirements.OSCond;
    m_nScreenWidth = requirements.ScreenWidth;
    m_nScreenHeight = requirements.ScreenHeight;
    m_nColorDepth = requirements.ColorDepth;
    m_nRAM = requirements.RAM;
    // The flag becomes 1 or 0, the two states of the check box.
    m_bAdminReq = requirements.AdminReq ? 1 : 0;
    m_nAction = requirements.Action;
}

void CSetupRequirementsPage::Store(CVRKSetupRequirements& requirements) const {
    requirements.OSCond = m_tree->m_condition;
    requirements.ScreenWidth = m_nScreenWidth;
    requirements.ScreenHeight = m_nScreenHeight;
    requirements.ColorDepth = m_nColorDepth;
    requirements.RAM = m_nRAM;
    requirements.AdminReq = m_bAdminReq;
    requirements.Action = m_nAction;
}

void CSetupRequirementsPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_admin, m_bAdminReq);
    DDX_Text(dx, m_depth, m_nColorDepth);
    DDX_Text(dx, m_ram, m_nRAM);
    // The range is tested right after the text is read, so the check sees the new number: 32000
    // passes, 32001 does not.
    DDV_MinMaxInt(dx, m_ram, m_nRAM, 0, kMaxSize);
    DDX_Text(dx, m_height, m_nScreenHeight);
    DDV_MinMaxInt(dx, m_height, m_nScreenHeight, 0, kMaxSize);
    DDX_Text(dx, m_width, m_nScreenWidth);
    DDV_MinMaxInt(dx, m_width, m_nScreenWidth, 0, kMaxSize);
    DDX_Radio(dx, {m_action[0], m_action[1]}, m_nAction);
    // The tree holds the condition itself; without this step Store would hand back the one from
    // before the user's check marks.
    if (dx.m_bSaveAndValidate)
        m_tree->UpdateConditionFromTree();
    else
        m_tree->UpdateTreeFromCondition();
}
