/*
 * Adds a Cancel button to the shared question layout and records which button closed the dialog,
 * storing the answer before the closing call runs.
 */
#include "common/ui/QNConfirmQuestionDlg3But.h"

#include <QHBoxLayout>
#include <QPushButton>

CQNConfirmQuestionDlg3But::CQNConfirmQuestionDlg3But(QWidget* parent)
    : CQNQuestionDlgBase(parent), m_cancel(new QPushButton(tr("Cancel"), this)) {
    m_buttons->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_nAnswer = IDCANCEL;
        OnCancel();
    });
}

void CQNConfirmQuestionDlg3But::OnYes() {
    m_nAnswer = IDYES;
    OnOK();
}

void CQNConfirmQuestionDlg3But::OnNo() {
    m_nAnswer = IDNO;
    OnOK();
}
