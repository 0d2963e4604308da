// The build front end of a build that the command line asks for: no window; each line goes to
// standard output and to a log file as the switches say. The build is cancelled only by the
// document's building flag, which nothing lowers in an unattended run.
#pragma once

#include "builder/SetupBuilderBase.h"

#include <cstdio>
#include <string>
#include <vector>

class SetupBuilderUnattended : public CSetupBuilderBase {
public:
    // Lines are always written as they come (live output).
    explicit SetupBuilderUnattended(CDesignDoc* document = nullptr);

    // Writes the line to standard output (flushed) when asked, then appends it to the log
    // file, opened and closed for each line. A log file that cannot be opened or written is
    // said once on standard error and given up for the rest of the build; standard output
    // goes on.
    void OutputLine(const std::string& line) override;
    // The base's report, and its line on standard error too: a build run from a terminal or a
    // scheduler says why it failed even when its log goes nowhere the user looks.
    void ReportWarning(const std::string& text, int number) override;
    void ReportError(const std::string& text, int number) override;
    // Whether the log file was asked for and could not be written.
    bool LogFileFailed() const { return m_bLogFileFailed; }
    // True when a project is open and its building flag is clear.
    int IsCancelled() override;
    // Nothing to pump: there is no window.
    void PumpMessages() override {}

    int m_bToStdout = 0;
    int m_bToLogFile = 0;
    std::string m_strLogFilePath;

private:
    bool m_bLogFileFailed = false;
};

// A line as it leaves for a terminal or a log file: UTF-8, each line break and the end of the
// line in this system's form ("\n").
std::string HostLine(const std::string& line);
// A whole log as it leaves for a file: UTF-8, each line break in this system's form.
std::string HostLogText(const std::string& text);
// Writes the line in its host form and flushes the stream.
void WriteHostLine(std::FILE* out, const std::string& line);
// Appends each line in its host form to the log file; false with the system's reason when it
// cannot be opened, written or closed.
bool AppendLogLines(const std::string& path, const std::vector<std::string>& lines, std::string& reason);
// The standard error line of a log file that could not be written.
std::string LogFileFailure(const std::string& path, const std::string& reason);
