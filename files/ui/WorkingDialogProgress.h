// The working dialog behind a file view's long loops: made and shown when a loop starts,
// destroyed when it ends, its Cancel (after the user confirms) stopping the loop at the next file.
#pragma once

#include "files/ui/WorkingProgress.h"

#include <chrono>
#include <memory>

class CWorkingWithCancelDlg;
class QWidget;

class CWorkingDialogProgress : public CWorkingProgress {
public:
    // The dialog's owner window is the top-level window of the widget.
    explicit CWorkingDialogProgress(QWidget* owner);
    ~CWorkingDialogProgress() override;

    void Show(bool show) override;
    void SetStatus(const std::string& text) override;
    bool PumpAndCheckCancel() override;

    CWorkingWithCancelDlg* Dialog() const { return m_dialog.get(); }

private:
    // Handles the waiting events, at most some thirty times a second: a loop over many files
    // asks at every file, and each pass repaints what changed.
    void PumpWhenDue();

    QWidget* m_owner;
    std::chrono::steady_clock::time_point m_lastPump;
    std::unique_ptr<CWorkingWithCancelDlg> m_dialog;
    int m_cancel = 0;
};
