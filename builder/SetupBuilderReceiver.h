// Passes what a tool run by the build writes to the build log, and ties the run to the
// reporter's message pump and cancel flag. The end of each stream is kept, so that a failed
// tool's error can give the tool's own last words.
#pragma once

#include "common/QNExecute.h"

#include <string>
#include <vector>

class CBuildReporter;

class CSetupBuilderReceiver : public CQNExecute::CRedirectReceiver {
public:
    explicit CSetupBuilderReceiver(CBuildReporter* reporter) : m_reporter(reporter) {}

    // Each piece goes, unchanged, to the reporter's OutputLine as one line; false (and nothing
    // written) once the build is cancelled.
    bool OnOutput(const std::string& text) override;
    bool OnError(const std::string& text) override;
    bool IsCancelled() override;
    void PumpMessages() override;

    // The last lines, at most COUNT, that hold anything of what the tool wrote to standard error
    // (or, with ERRORS false, to standard output), in the tool's bytes without the spaces and
    // line ends that close them.
    std::vector<std::string> LastLines(bool errors, size_t count) const;

private:
    static constexpr size_t kKeptBytes = 16384;
    bool Pass(const std::string& text, std::string& tail);

    CBuildReporter* m_reporter;
    std::string m_outputTail;
    std::string m_errorTail;
};
