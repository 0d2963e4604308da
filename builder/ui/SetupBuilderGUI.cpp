#include "builder/ui/SetupBuilderGUI.h"

#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"

#include <QCoreApplication>

CSetupBuilderGUI::CSetupBuilderGUI(bool liveOutput, CDesignDoc* document, CHistoryEdit* output)
    : CSetupBuilderBase(liveOutput, document), m_output(output) {}

CSetupBuilderGUI::~CSetupBuilderGUI() = default;

void CSetupBuilderGUI::OutputLine(const std::string& line) {
    if (m_bLiveOutput) {
        if (m_output)
            m_output->AppendLine(line, true);
        return;
    }
    m_strLogText += line;
    m_strLogText += "\r\n";
    // The count is never set back: past the hundredth buffered line every line pumps, which
    // keeps the window responsive through a long build.
    if (++m_nBufferedLineCount >= 100)
        PumpMessages();
}

int CSetupBuilderGUI::IsCancelled() {
    CDesignDoc* document = GetDocument();
    return document && document->m_nBuildRunning == 0;
}

void CSetupBuilderGUI::PumpMessages() {
    QCoreApplication::processEvents();
}
