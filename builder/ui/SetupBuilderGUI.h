// The build front end of the design window: each line goes to the Output pane's log as it
// comes (live output) or is kept in the log text that the Build command shows when the build
// ends. The build is cancelled when the document's building flag is lowered (Stop Build).
#pragma once

#include "builder/SetupBuilderBase.h"

#include <QPointer>

class CHistoryEdit;

class CSetupBuilderGUI : public CSetupBuilderBase {
public:
    // OUTPUT is the Output pane's log; a line is dropped when it is gone.
    CSetupBuilderGUI(bool liveOutput, CDesignDoc* document, CHistoryEdit* output);
    ~CSetupBuilderGUI() override;

    void OutputLine(const std::string& line) override;
    // True when a project is open and its building flag is clear.
    int IsCancelled() override;
    // Processes every waiting event, so that the window (and Stop Build) stays live.
    void PumpMessages() override;

private:
    QPointer<CHistoryEdit> m_output;
};
