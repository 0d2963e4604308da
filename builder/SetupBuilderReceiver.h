// Passes what a tool run by the build writes to the build log, and ties the run to the
// reporter's message pump and cancel flag.
#pragma once

#include "common/QNExecute.h"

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

private:
    CBuildReporter* m_reporter;
};
