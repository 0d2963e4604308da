#include "builder/SetupBuilderReceiver.h"

#include "builder/BuildReporter.h"

bool CSetupBuilderReceiver::OnOutput(const std::string& text) {
    if (m_reporter->IsCancelled())
        return false;
    m_reporter->OutputLine(text);
    return true;
}

bool CSetupBuilderReceiver::OnError(const std::string& text) {
    return OnOutput(text);
}

bool CSetupBuilderReceiver::IsCancelled() {
    return m_reporter->IsCancelled() != 0;
}

void CSetupBuilderReceiver::PumpMessages() {
    m_reporter->PumpMessages();
}
