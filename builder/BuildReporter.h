// What a part of the build reports through: its log lines, warnings and errors, and the
// cancel flag and message pump it must honour while it works. The builder is the reporter of
// every step; a step run ahead of its place reports to one that holds its reports back.
#pragma once

#include <string>

class CBuildReporter {
public:
    virtual ~CBuildReporter() = default;

    virtual void OutputLine(const std::string& line) = 0;
    virtual void ReportWarning(const std::string& text, int number) = 0;
    virtual void ReportError(const std::string& text, int number) = 0;
    virtual int IsCancelled() = 0;
    virtual void PumpMessages() = 0;
};
