/*
 * Asks for a session variable's name and returns it in m_strName. The text moves between the edit
 * box and m_strName through DoDataExchange, and OnOK closes the dialog only once the name passes
 * its check.
 */
#include "settings/projectsettings/ui/DlgRenameSessionVar.h"

#include "common/TextFormatting.h"
#include "common/ui/VRKEdit.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CDlgRenameSessionVar::CDlgRenameSessionVar(QWidget* parent) : CDialog(parent), m_name(new CVRKEdit(this)) {
    setWindowTitle("Rename Session Variable");
    auto* label = new QLabel("Session variable &name:", this);
    label->setBuddy(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addWidget(buttons);
    resize(380, sizeHint().height());
}

void CDlgRenameSessionVar::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, m_name, m_strName); }

void CDlgRenameSessionVar::OnOK() {
    if (!UpdateData(true))
        return;
    // Only the test trims: "   " is refused, while " a " is accepted and keeps its spaces in
    // m_strName. After a refusal the dialog stays open with the text selected for retyping.
    if (TrimWhiteSpace(m_strName).empty()) {
        ShowMessage("The session variable name cannot be empty.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    EndDialog(IDOK);
}
