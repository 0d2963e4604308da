#include "builder/SetupBuilderReceiver.h"

#include "builder/SetupBuilderBase.h"

bool CSetupBuilderReceiver::OnOutput(const std::string& text) {
    if (m_builder->IsCancelled())
        return false;
    m_builder->OutputLine(text);
    return true;
}

bool CSetupBuilderReceiver::OnError(const std::string& text) {
    return OnOutput(text);
}

bool CSetupBuilderReceiver::IsCancelled() {
    return m_builder->IsCancelled() != 0;
}

void CSetupBuilderReceiver::PumpMessages() {
    m_builder->PumpMessages();
}
