/*
 * Errors and warnings are counted first and then sent through Message, so the totals hold even
 * without an output log.
 */
#include "importers/VRK70GUIProjectImporterInterface.h"

#include "importers/WorkProgress.h"

void CVRK70GUIProjectImporterInterface::Message(const char* text) {
    if (m_output)
        m_output->AppendLine(text ? text : "");
}

void CVRK70GUIProjectImporterInterface::Error(const char* text) {
    ++m_nErrors;
    Message(("ERROR: " + std::string(text ? text : "")).c_str());
}

void CVRK70GUIProjectImporterInterface::Warning(const char* text) {
    ++m_nWarnings;
    Message(("WARNING: " + std::string(text ? text : "")).c_str());
}

int CVRK70GUIProjectImporterInterface::IsCancelled() {
    // Once set, the flag stays set, whatever later polls return.
    if (m_work && m_work->PumpAndTestCancel())
        m_nCancelled = 1;
    return m_nCancelled;
}
