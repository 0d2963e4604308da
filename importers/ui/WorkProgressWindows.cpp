/*
 * Connects the output and cancel interfaces to the Output pane and a small dialog, which shares
 * the cancel flag through a pointer.
 */
#include "importers/ui/WorkProgressWindows.h"

#include "common/ui/HistoryEdit.h"
#include "common/ui/WorkingWithCancelDlg.h"

#include <QScreen>

CHistoryEditOutput::CHistoryEditOutput(CHistoryEdit* edit) : m_edit(edit) {}

void CHistoryEditOutput::AppendLine(const std::string& text) {
    if (m_edit)
        m_edit->AppendLine(text, false);
}

CWorkingDialogCancel::CWorkingDialogCancel(QWidget* parent, int width, int height)
    : m_dialog(std::make_unique<CWorkingWithCancelDlg>(parent)) {
    m_dialog->m_pCancelFlag = &m_cancelled;
    m_dialog->EnsureInitialized();
    // Sizes of zero or less keep the dialog's own size. This comes before the move, because
    // centring uses the final rectangle.
    if (width > 0 && height > 0)
        m_dialog->SetDialogSize(width, height);
    const QRect area = parent ? parent->geometry() : m_dialog->screen()->availableGeometry();
    m_dialog->move(area.center() - m_dialog->rect().center());
    m_dialog->show();
}

CWorkingDialogCancel::~CWorkingDialogCancel() { Finish(); }

void CWorkingDialogCancel::Finish() { m_dialog->hide(); }

void CWorkingDialogCancel::SetStatusText(const std::string& text) { m_dialog->SetStatusText(text); }

bool CWorkingDialogCancel::PumpAndTestCancel() {
    // Pumped before the flag is read, so a waiting click on Cancel counts in this very call.
    m_dialog->PumpMessages();
    return m_cancelled != 0;
}
