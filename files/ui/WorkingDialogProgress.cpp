/*
 * Show(true) makes the dialog and gives it the address of m_cancel, and the loop's later calls let
 * it handle events, during which Cancel can be noticed. Repeating Show with the same value does
 * nothing. Without a dialog, status texts are dropped and no cancel is reported.
 */
#include "files/ui/WorkingDialogProgress.h"

#include "common/ui/WorkingWithCancelDlg.h"
#include "platform/qt/QtText.h"

#include <QLabel>

CWorkingDialogProgress::CWorkingDialogProgress(QWidget* owner) : m_owner(owner) {}

CWorkingDialogProgress::~CWorkingDialogProgress() = default;

void CWorkingDialogProgress::Show(bool show) {
    if (show && !m_dialog) {
        m_cancel = 0;
        m_dialog = std::make_unique<CWorkingWithCancelDlg>(m_owner ? m_owner->window() : nullptr);
        m_dialog->m_pCancelFlag = &m_cancel;
        m_dialog->show();
        m_dialog->SetStatusText("Adding files to project...");
        m_lastPump = std::chrono::steady_clock::now();
    } else if (!show && m_dialog) {
        // The dialog holds a pointer to m_cancel, so it goes before the flag is cleared for the
        // next loop.
        m_dialog.reset();
        m_cancel = 0;
    }
}

void CWorkingDialogProgress::SetStatus(const std::string& text) {
    if (!m_dialog)
        return;
    // The text is the dialog's at once; it is painted at the next pass over the events.
    m_dialog->m_strStatus = text;
    m_dialog->StatusLabel()->setText(ToQt(text));
    PumpWhenDue();
}

bool CWorkingDialogProgress::PumpAndCheckCancel() {
    PumpWhenDue();
    return m_cancel != 0;
}

void CWorkingDialogProgress::PumpWhenDue() {
    constexpr auto kPumpInterval = std::chrono::milliseconds(33);
    const auto now = std::chrono::steady_clock::now();
    // A call 10 ms after the last pass returns here, and a click on Cancel waits for a later call.
    if (!m_dialog || now - m_lastPump < kPumpInterval)
        return;
    m_lastPump = now;
    m_dialog->PumpMessages();
}
