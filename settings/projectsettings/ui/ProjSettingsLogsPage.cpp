/*
 * Lets the user switch an installation log on and choose its file, write mode and detail. Fill has
 * to run before the page is shown and Store after the sheet is accepted; in between, the values
 * travel between members and controls through DoDataExchange. The check box alone decides whether
 * the other controls are enabled, and OnKillActive keeps the user on the page while a switched-on
 * log has a bare file name.
 */
#include "settings/projectsettings/ui/ProjSettingsLogsPage.h"

#include "common/ui/VRKEdit.h"
#include "model/ProjectData.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CProjSettingsLogsPage::CProjSettingsLogsPage(CVRKHelpTopicDisplayer* help)
    : CPropertyPage("Logs"), m_help(help), m_create(new QCheckBox(tr("&Create a log file"), this)),
      m_file(new CVRKEdit(this)), m_detail(new QComboBox(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Log file"), this);
    auto* form = new QFormLayout(group);
    form->addRow(m_create);
    form->addRow(tr("&File name:"), m_file);
    auto* modes = new QHBoxLayout;
    auto* buttons = new QButtonGroup(this);
    m_mode[0] = new QRadioButton(tr("&Append"), group);
    m_mode[1] = new QRadioButton(tr("&Overwrite"), group);
    for (int i = 0; i < 2; ++i) {
        buttons->addButton(m_mode[i], i);
        modes->addWidget(m_mode[i]);
    }
    form->addRow(tr("Write mode:"), modes);
    // The index in this list is the stored detail level, so the order is part of the project data:
    // picking "Errors" stores 1.
    m_detail->addItems({tr("None"), tr("Errors"), tr("Extended errors")});
    form->addRow(tr("Include action &details:"), m_detail);
    layout->addWidget(group);
    layout->addStretch(1);
    // QCheckBox emits clicked for the user's clicks but not for setChecked, so OnInitDialog calls
    // EnableControls itself to get the first state right.
    connect(m_create, &QCheckBox::clicked, this, &CProjSettingsLogsPage::EnableControls);
}

void CProjSettingsLogsPage::Fill(const CProjectData& data) {
    m_bCreate = data.Create;
    m_strFilename = data.Filename;
    m_nWriteMode = data.WriteMode;
    m_nActionDetailLevel = data.ActionDetailLevel;
}

// Narrows the numbers to bytes. Mode and level start at -1, which would become 255 here, so Fill
// must have run first.
void CProjSettingsLogsPage::Store(CProjectData& data) const {
    data.Create = uint8_t(m_bCreate != 0);
    data.Filename = m_strFilename;
    data.WriteMode = uint8_t(m_nWriteMode);
    data.ActionDetailLevel = uint8_t(m_nActionDetailLevel);
}

void CProjSettingsLogsPage::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("LOGS");
}

void CProjSettingsLogsPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_create, m_bCreate);
    DDX_Text(dx, m_file, m_strFilename);
    DDX_Radio(dx, {m_mode[0], m_mode[1]}, m_nWriteMode);
    DDX_CBIndex(dx, m_detail, m_nActionDetailLevel);
}

bool CProjSettingsLogsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableControls();
    return true;
}

void CProjSettingsLogsPage::EnableControls() {
    const bool on = m_create->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_file, m_mode[0], m_mode[1], m_detail})
        w->setEnabled(on);
}

bool CProjSettingsLogsPage::OnKillActive() {
    if (!UpdateData(true))
        return false;
    // UpdateData has just refreshed both members, so the test sees what is on screen. With the box
    // ticked, "setup.log" is refused and "%AppFolder%\setup.log" passes; with it cleared, the name
    // is not checked at all.
    if (m_bCreate && m_strFilename.find('\\') == std::string::npos) {
        ShowMessage("Your log file name must specify a full path, such as %AppFolder%\\logfile.txt.", "Notice",
                    MB_OK | MB_ICONEXCLAMATION);
        m_file->setFocus();
        return false;
    }
    return true;
}
