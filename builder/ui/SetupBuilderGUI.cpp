#include "builder/ui/SetupBuilderGUI.h"

#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"

#include "platform/qt/QtText.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

CSetupBuilderGUI::CSetupBuilderGUI(bool liveOutput, CDesignDoc* document, CHistoryEdit* output)
    : CSetupBuilderBase(liveOutput, document), m_output(output) {}

CSetupBuilderGUI::~CSetupBuilderGUI() {
    delete m_progress;
    if (m_status)
        m_status->clearMessage();
}

void CSetupBuilderGUI::ShowProgressIn(QStatusBar* bar) {
    m_status = bar;
    if (!bar)
        return;
    m_progress = new QProgressBar;
    m_progress->setObjectName("BuildProgress");
    m_progress->setMaximumWidth(200);
    m_progress->setRange(0, 0);
    bar->addPermanentWidget(m_progress);
    bar->showMessage(QObject::tr("Building..."));
}

void CSetupBuilderGUI::BeginProgress(int range) {
    if (m_progress) {
        m_progress->setRange(0, std::max(range, 1));
        m_progress->setValue(0);
    }
}

void CSetupBuilderGUI::StepProgress() {
    if (m_progress && m_progress->value() < m_progress->maximum())
        m_progress->setValue(m_progress->value() + 1);
}

void CSetupBuilderGUI::OutputLine(const std::string& line) {
    // The line names the step the build is at; empty lines and rules say nothing of it.
    if (m_status && line.find_first_not_of(" -=\t\r\n") != std::string::npos)
        m_status->showMessage(ToQt(line));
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

bool CSetupBuilderGUI::MayRemoveLeftSegments(const std::string& setupPath, const std::vector<std::string>& segments) {
    return AskToRemoveLeftSegments(setupPath, segments);
}
