// The windows behind long work without windows: the Output pane takes the log lines and the
// working dialog shows the status and offers Cancel.
#pragma once

#include "importers/WorkProgress.h"

#include <QPointer>
#include <memory>

class CHistoryEdit;
class CWorkingWithCancelDlg;
class QWidget;

// Lines go to the edit without pumping; nothing happens once the edit is gone (or with none).
class CHistoryEditOutput : public CWorkOutput {
public:
    explicit CHistoryEditOutput(CHistoryEdit* edit);
    void AppendLine(const std::string& text) override;

private:
    QPointer<CHistoryEdit> m_edit;
};

// Shows a working dialog, centred on the parent, for its own lifetime or until Finish; with a
// size given, the dialog takes it (in pixels) before it is centred.
class CWorkingDialogCancel : public CWorkCancel {
public:
    explicit CWorkingDialogCancel(QWidget* parent, int width = 0, int height = 0);
    ~CWorkingDialogCancel() override;
    CWorkingDialogCancel(const CWorkingDialogCancel&) = delete;
    CWorkingDialogCancel& operator=(const CWorkingDialogCancel&) = delete;

    void SetStatusText(const std::string& text) override;
    bool PumpAndTestCancel() override;
    // Hides the dialog.
    void Finish() override;

    CWorkingWithCancelDlg* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<CWorkingWithCancelDlg> m_dialog;
    int m_cancelled = 0;
};
