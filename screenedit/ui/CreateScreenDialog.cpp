/*
 * Asks for the type and ID of a new screen and refuses an ID that is already taken. The caller
 * fills m_namesInUse, and m_strName for a starting ID, before the dialog runs. It reads m_strName
 * and m_nType once the dialog has closed.
 */
#include "screenedit/ui/CreateScreenDialog.h"

#include "platform/Prompt.h"
#include "platform/qt/QtText.h"
#include "screenedit/ScreenListEdits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

CCreateScreenDialog::CCreateScreenDialog(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Create New Screen"));
    m_types = new QComboBox(this);
    for (const auto& [name, type] : GetCreatableScreenTypes())
        m_types->addItem(ToQt(name), type);
    m_name = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Screen type:"), m_types);
    form->addRow(QStringLiteral("Screen ID:"), m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
}

bool CCreateScreenDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_types->setCurrentIndex(0);
    m_name->setText(ToQt(m_strName));
    return true;
}

void CCreateScreenDialog::OnOK() {
    m_strName = FromQt(m_name->text());
    // The match is exact, so IDs that differ only in case count as different. A taken ID leaves
    // the dialog open for another try.
    if (std::find(m_namesInUse.begin(), m_namesInUse.end(), m_strName) != m_namesInUse.end()) {
        ShowMessage(kScreenNameInUseText, "", MB_OK);
        return;
    }
    EndDialog(IDOK);
}

void CCreateScreenDialog::done(int result) {
    // Runs for Cancel as well as OK. The code is the item's data, not its row, and an empty list
    // gives 0.
    m_nType = m_types->currentData().toInt();
    CDialog::done(result);
}
