/*
 * Edits a name and value pair in a dialog whose caption comes from the caller. The strings pass
 * through DoDataExchange in both directions, and OK closes the dialog only when a name is given.
 */
#include "builder/ui/BuildConstantDlg.h"

#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CBuildConstantDlg::CBuildConstantDlg(const std::string& caption, QWidget* parent)
    : CDialog(parent), m_name(new QLineEdit(this)), m_value(new QLineEdit(this)) {
    setWindowTitle(ToQt(caption));
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Constant &name:"), m_name);
    layout->addRow(tr("Constant &value:"), m_value);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
}

void CBuildConstantDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_name, m_strName);
    DDX_Text(dx, m_value, m_strValue);
}

void CBuildConstantDlg::OnOK() {
    // Brings the typed text into the strings before the check. An empty value is accepted, and a
    // refused name leaves the dialog open.
    UpdateData(true);
    if (m_strName.empty()) {
        ShowMessage("The constant name cannot be empty.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus();
        return;
    }
    EndDialog(IDOK);
}
