// The build front end of a build that the command line asks for: no window; each line goes to
// standard output and to a log file as the switches say. The build is cancelled only by the
// document's building flag, which nothing lowers in an unattended run.
#pragma once

#include "builder/SetupBuilderBase.h"

#include <string>

class SetupBuilderUnattended : public CSetupBuilderBase {
public:
    // Lines are always written as they come (live output).
    explicit SetupBuilderUnattended(CDesignDoc* document = nullptr);

    // Writes the line and "\r\n" to standard output (flushed) when asked, then appends both to
    // the log file, opened and closed for each line. A log file that cannot be opened is given
    // up for the rest of the build; standard output goes on.
    void OutputLine(const std::string& line) override;
    // True when a project is open and its building flag is clear.
    int IsCancelled() override;
    // Nothing to pump: there is no window.
    void PumpMessages() override {}

    int m_bToStdout = 0;
    int m_bToLogFile = 0;
    std::string m_strLogFilePath;
};
