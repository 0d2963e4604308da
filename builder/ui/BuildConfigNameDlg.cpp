/*
 * Runs a small dialog that edits m_strName and closes with OK only when the name is acceptable.
 * The caller sets m_strName before the dialog opens; OnInitDialog keeps a copy, which OnOK uses to
 * recognise an unchanged name.
 */
#include "builder/ui/BuildConfigNameDlg.h"

#include "builder/config/BuildConfigManager.h"
#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CBuildConfigNameDlg::CBuildConfigNameDlg(const CBuildConfigManager* manager, QWidget* parent)
    : CDialog(parent), m_manager(manager), m_edit(new QLineEdit(this)) {
    setWindowTitle(tr("Build Configuration Name"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("&Name:"), this));
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
}

bool CBuildConfigNameDlg::OnInitDialog() {
    // Must be taken before any input is read back, since UpdateData overwrites m_strName.
    m_strPrevName = m_strName;
    return CDialog::OnInitDialog();
}

void CBuildConfigNameDlg::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, m_edit, m_strName); }

void CBuildConfigNameDlg::OnOK() {
    UpdateData(true);
    if (m_strName.empty()) {
        ShowMessage("The name cannot be empty.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_edit->setFocus();
        return;
    }
    // The unchanged name skips the lookup, which would otherwise find the configuration being
    // renamed. Without a manager no lookup is made.
    if (m_strName != m_strPrevName && m_manager && m_manager->FindBuildConfig(m_strName)) {
        ShowMessage("A build configuration with that name already exists. Choose a different name.", "Notice",
                    MB_OK | MB_ICONEXCLAMATION);
        // Only the edit gets the old name back; m_strName follows at the next OK.
        m_edit->setText(ToQt(m_strPrevName));
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    EndDialog(IDOK);
}
