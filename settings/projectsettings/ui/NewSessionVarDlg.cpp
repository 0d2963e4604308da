/*
 * Modal prompt for a name and a value that hands both back through public fields once OK is
 * accepted. The caller sets the mode flags before the dialog runs, because labels and title are
 * adjusted in OnInitDialog. On OK the field text is pulled into the strings first and then
 * checked, and EndDialog is reached only when no check refused. Nothing is added to a variable
 * list here; storing the result is left to the caller.
 */
#include "settings/projectsettings/ui/NewSessionVarDlg.h"

#include "common/TextFormatting.h"
#include "common/ui/VRKEdit.h"
#include "model/base/SessionVariableManager.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

CNewSessionVarDlg::CNewSessionVarDlg(QWidget* parent)
    : CDialog(parent), m_nameLabel(new QLabel("Variable &name:", this)),
      m_valueLabel(new QLabel("Variable &value:", this)), m_name(new CVRKEdit(this)), m_value(new CVRKEdit(this)) {
    setWindowTitle("New Session Variable");
    m_nameLabel->setBuddy(m_name);
    m_valueLabel->setBuddy(m_value);
    auto* form = new QFormLayout;
    form->addRow(m_nameLabel, m_name);
    form->addRow(m_valueLabel, m_value);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());
}

bool CNewSessionVarDlg::OnInitDialog() {
    if (m_bConstantMode) {
        m_nameLabel->setText("Constant &name:");
        m_valueLabel->setText("Constant &value:");
        // Rename mode changes only this title, and only together with constant mode; OnOK does not
        // look at it.
        setWindowTitle(m_bRenameMode ? "Rename Constant" : "New Constant");
    }
    return CDialog::OnInitDialog();
}

void CNewSessionVarDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_name, m_strName);
    DDX_Text(dx, m_value, m_strValue);
}

void CNewSessionVarDlg::Refuse(const std::string& text, const std::string& caption) {
    ShowMessage(text, caption, MB_OK | MB_ICONEXCLAMATION);
    m_name->setFocus();
    m_name->selectAll();
}

void CNewSessionVarDlg::OnOK() {
    if (!UpdateData(true))
        return;
    if (m_bConstantMode) {
        if (m_strName.empty()) {
            Refuse("The constant name cannot be empty.", "Notice");
            return;
        }
        EndDialog(IDOK);
        return;
    }
    // An empty name could never be referenced or expanded.
    if (TrimWhiteSpace(m_strName).empty()) {
        Refuse("The session variable name cannot be empty.", "Notice");
        return;
    }
    const CSessionVariableManager* variables = m_pVariables;
    // Without an explicit list the current document's is used. With no document open either, the
    // pointer stays null, the duplicate test is skipped and the name is accepted.
    if (!variables)
        if (CDesignDoc* doc = CDesignDoc::GetCurrent())
            variables = &doc->m_SessionVarMgr;
    if (variables && variables->FindVariable(m_strName)) {
        Refuse("That session variable already exists. Choose a different variable name.", "Variable Already Exists");
        return;
    }
    EndDialog(IDOK);
}
