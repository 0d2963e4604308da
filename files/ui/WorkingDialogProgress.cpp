#include "files/ui/WorkingDialogProgress.h"

#include "common/ui/WorkingWithCancelDlg.h"

CWorkingDialogProgress::CWorkingDialogProgress(QWidget* owner) : m_owner(owner) {}

CWorkingDialogProgress::~CWorkingDialogProgress() = default;

void CWorkingDialogProgress::Show(bool show) {
    if (show && !m_dialog) {
        m_cancel = 0;
        m_dialog = std::make_unique<CWorkingWithCancelDlg>(m_owner ? m_owner->window() : nullptr);
        m_dialog->m_pCancelFlag = &m_cancel;
        m_dialog->show();
        m_dialog->SetStatusText("Adding files to project...");
    } else if (!show && m_dialog) {
        m_dialog.reset();
        m_cancel = 0;
    }
}

void CWorkingDialogProgress::SetStatus(const std::string& text) {
    if (m_dialog)
        m_dialog->SetStatusText(text);
}

bool CWorkingDialogProgress::PumpAndCheckCancel() {
    if (m_dialog)
        m_dialog->PumpMessages();
    return m_cancel != 0;
}
