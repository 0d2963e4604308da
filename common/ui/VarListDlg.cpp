/*
 * Lets the user pick one name from a sorted list. The caller sets the caption and a pointer to the
 * names, then runs the dialog; initialisation fills the list, and the data exchange ties its
 * selection to m_strValue. Choose wraps these steps in one call.
 */
#include "common/ui/VarListDlg.h"

#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CVarListDlg::CVarListDlg(QWidget* parent) : CDialog(parent), m_List(new QListWidget(this)) {
    setSizeGripEnabled(true);
    m_List->setObjectName("IDC_LIST");
    m_List->setSortingEnabled(true);
    m_List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_List->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    // A double click takes the same path as the OK button, including its test for a selection.
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    resize(375, 270);
}

bool CVarListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pNames)
        for (const std::string& name : *m_pNames)
            m_List->addItem(ToQt(name));
    // The list sorts itself, so row 0 is the first name in sorted order, not the caller's first:
    // "zeta", "alpha" starts on "alpha".
    if (m_List->count() > 0)
        m_List->setCurrentRow(0);
    setWindowTitle(ToQt(m_strCaption));
    return true;
}

void CVarListDlg::DoDataExchange(CDataExchange& dx) {
    DDX_LBString(dx, m_List, m_strValue);
}

void CVarListDlg::OnOK() {
    // An empty list has nothing to select, so such a dialog can be left by Cancel but not by OK.
    if (m_List->selectedItems().isEmpty()) {
        ShowMessage("Please select a value.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialog::OnOK();
}

std::optional<std::string> CVarListDlg::Choose(QWidget* parent, const std::string& caption,
                                               const std::vector<std::string>& names) {
    CVarListDlg dialog(parent);
    dialog.m_strCaption = caption;
    dialog.m_pNames = &names;
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.m_strValue;
}
