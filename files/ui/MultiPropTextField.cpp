/*
 * Each constructor sets one of the two holder pointers and leaves the other null, and that choice
 * steers the rest: Refresh and Edit test m_text first and otherwise use m_order. Build makes the
 * row's three controls and connects the button to Edit, but leaves the box empty until Refresh is
 * called. The holder is kept by address, so it must outlive this object.
 */
#include "files/ui/MultiPropTextField.h"

#include "files/ui/EditMultipleValuesDlg.h"
#include "platform/qt/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CMultiPropTextField::CMultiPropTextField(CMultiPropString& holder, QWidget* page, QGridLayout* grid, int row,
                                         const QString& label, const QString& tip)
    : QObject(page), m_text(&holder), m_page(page) {
    Build(page, grid, row, label, tip);
}

CMultiPropTextField::CMultiPropTextField(CMultiPropInstallOrder& holder, QWidget* page, QGridLayout* grid, int row,
                                         const QString& label, const QString& tip)
    : QObject(page), m_order(&holder), m_page(page) {
    Build(page, grid, row, label, tip);
}

void CMultiPropTextField::Build(QWidget* page, QGridLayout* grid, int row, const QString& label, const QString& tip) {
    m_label = new QLabel(label, page);
    m_box = new QLineEdit(page);
    m_box->setReadOnly(true);
    m_button = new QPushButton(QStringLiteral("..."), page);
    m_button->setToolTip(tip);
    m_button->setFixedWidth(m_button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    grid->addWidget(m_label, row, 0);
    grid->addWidget(m_box, row, 1);
    grid->addWidget(m_button, row, 2);
    connect(m_button, &QPushButton::clicked, this, [this] { Edit(); });
}

void CMultiPropTextField::Refresh() {
    m_box->setText(ToQt(m_text ? m_text->GetDescription() : m_order->GetDescription()));
}

bool CMultiPropTextField::Edit() {
    bool accepted = false;
    if (m_text) {
        CEditMultipleValuesDlg dialog(*m_text, m_help, m_page);
        // The assignment inside the condition leaves the outcome in accepted for both kinds of
        // holder. After any result but IDOK the holder keeps its old values.
        if ((accepted = dialog.DoModal() == IDOK))
            *m_text = dialog.m_Holder;
    } else {
        CEditMultipleInstallOrdersDlg dialog(*m_order, m_help, m_page);
        if ((accepted = dialog.DoModal() == IDOK))
            *m_order = dialog.m_Holder;
    }
    // Also runs after a cancelled dialog, where it just shows the unchanged description again.
    Refresh();
    return accepted;
}

void CMultiPropTextField::SetEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_label, m_box, m_button})
        control->setEnabled(enabled);
}
