/*
 * Collects a name and a source configuration and closes with OK only when both are usable. The
 * source list is filled when the dialog initializes, and OnOK then checks for an empty name, a
 * name in use and a missing source, in that order. Each failed check returns without EndDialog, so
 * the dialog stays open for another try.
 */
#include "builder/ui/NewBuildConfigDlg.h"

#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigSelectorCombo.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CNewBuildConfigDlg::CNewBuildConfigDlg(const CBuildConfigManager* manager, QWidget* parent,
                                       CVRKHelpTopicDisplayer* help)
    : CDialog(parent), m_manager(manager), m_help(help), m_edit(new QLineEdit(this)),
      m_sources(new CBuildConfigSelectorCombo(this)) {
    setWindowTitle(tr("New Configuration"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("New build configuration &name:"), this));
    layout->addWidget(m_edit);
    layout->addWidget(new QLabel(tr("&Copy the default values from:"), this));
    layout->addWidget(m_sources);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    // Help is optional: with no displayer the button does nothing.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (m_help)
            m_help->ShowTopic("NEW_BUILD_CONFIGURATION");
    });
}

bool CNewBuildConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_sources->Fill(m_manager);
    return true;
}

void CNewBuildConfigDlg::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, m_edit, m_strName); }

void CNewBuildConfigDlg::OnOK() {
    // Copies the edit's text into m_strName before the checks. A refused name therefore stays in
    // m_strName, which makes it meaningful to the caller only after IDOK.
    UpdateData(true);
    if (m_strName.empty()) {
        ShowMessage("Build configuration name cannot be empty.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_edit->setFocus();
        return;
    }
    // Without a manager the uniqueness check is skipped.
    if (m_manager && m_manager->FindBuildConfig(m_strName)) {
        ShowMessage("That build configuration name is already used. Pick a unique name.", "Notice",
                    MB_OK | MB_ICONEXCLAMATION);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    CBuildConfig* source = m_sources->GetSelectedConfig();
    if (!source)
        return;
    // Set only once all checks have passed, so a cancelled dialog leaves it null.
    m_pSource = source;
    EndDialog(IDOK);
}
