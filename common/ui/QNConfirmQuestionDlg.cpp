/*
 * Turns the base dialog's Yes and No hooks into an answer of 1 or 0, stored before OnOK closes the
 * dialog.
 */
#include "common/ui/QNConfirmQuestionDlg.h"

#include "platform/qt/QtText.h"

CQNConfirmQuestionDlg::CQNConfirmQuestionDlg(QWidget* parent) : CQNQuestionDlgBase(parent) {}

bool CQNConfirmQuestionDlg::OnInitDialog() {
    if (!m_strCaption.empty())
        setWindowTitle(ToQt(m_strCaption));
    return CQNQuestionDlgBase::OnInitDialog();
}

void CQNConfirmQuestionDlg::OnYes() {
    m_nAnswer = 1;
    OnOK();
}

void CQNConfirmQuestionDlg::OnNo() {
    m_nAnswer = 0;
    OnOK();
}
