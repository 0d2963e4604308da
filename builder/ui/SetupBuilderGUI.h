// The build front end of the design window: each line goes to the Output pane's log as it
// comes (live output) or is kept in the log text that the Build command shows when the build
// ends. The build is cancelled when the document's building flag is lowered (Stop Build).
// Given a status bar, it shows there while it builds the step it is at (the last line it
// reported) and a progress bar over the files it compresses; both go when the builder goes.
#pragma once

#include "builder/SetupBuilderBase.h"

#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

class CHistoryEdit;

class CSetupBuilderGUI : public CSetupBuilderBase {
public:
    // OUTPUT is the Output pane's log; a line is dropped when it is gone.
    CSetupBuilderGUI(bool liveOutput, CDesignDoc* document, CHistoryEdit* output);
    ~CSetupBuilderGUI() override;

    void ShowProgressIn(QStatusBar* bar);
    QProgressBar* ProgressBar() const { return m_progress; }

    void OutputLine(const std::string& line) override;
    void BeginProgress(int range) override;
    void StepProgress() override;
    // True when a project is open and its building flag is clear.
    int IsCancelled() override;
    // Processes every waiting event, so that the window (and Stop Build) stays live.
    void PumpMessages() override;
    // Asks the user (AskToRemoveLeftSegments).
    bool MayRemoveLeftSegments(const std::string& setupPath, const std::vector<std::string>& segments) override;

private:
    QPointer<CHistoryEdit> m_output;
    QPointer<QStatusBar> m_status;
    QPointer<QProgressBar> m_progress;
};
