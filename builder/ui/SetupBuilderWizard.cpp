/*
 * Passes build output on to a log control or buffers it as text, and gathers warnings, errors and
 * summary lines on the side. OutputLine remembers the line it handled last, which ReportWarning
 * and ReportError put before their own entries as context. With live output off, OutputLine and
 * PumpMessages share m_nBufferedLineCount, so lines and pump requests together bring on event
 * processing.
 */
#include "builder/ui/SetupBuilderWizard.h"

#include "common/ui/HistoryEdit.h"

#include <QCoreApplication>
#include <QProgressBar>

CSetupBuilderWizard::CSetupBuilderWizard(bool liveOutput, CDesignDoc* document)
    : CSetupBuilderBase(liveOutput, document) {}

CSetupBuilderWizard::~CSetupBuilderWizard() = default;

void CSetupBuilderWizard::OutputLine(const std::string& line) {
    // Without a log control the line is neither buffered nor remembered as the last one.
    if (!m_pLogCtrl)
        return;
    if (m_bLiveOutput) {
        m_pLogCtrl->AppendLine(line, true);
    } else {
        m_strLogText += line;
        m_strLogText += "\r\n";
        // The hundredth count passes the test in PumpMessages, which then sets it back: after 60
        // requests and 39 lines, the next line pumps.
        if (++m_nBufferedLineCount >= 100)
            PumpMessages();
    }
    m_strLastLine = line;
}

void CSetupBuilderWizard::ReportWarning(const std::string& text, int number) {
    // Copied before the base call, because any line that call sends through OutputLine would
    // replace it. Restoring it afterwards lets several reports in a row quote the same build line.
    const std::string before = m_strLastLine;
    CSetupBuilderBase::ReportWarning(text, number);
    m_strWarnings += before + "\r\nWarning " + std::to_string(number) + ": " + text + "\r\n";
    m_strLastLine = before;
}

void CSetupBuilderWizard::ReportError(const std::string& text, int number) {
    const std::string before = m_strLastLine;
    CSetupBuilderBase::ReportError(text, number);
    m_strErrors += before + "\r\nError " + std::to_string(number) + ": " + text + "\r\n";
    m_strLastLine = before;
}

int CSetupBuilderWizard::IsCancelled() {
    return m_pCancelFlag ? *m_pCancelFlag : 0;
}

void CSetupBuilderWizard::PumpMessages() {
    if (!m_bLiveOutput && m_nBufferedLineCount < 100) {
        ++m_nBufferedLineCount;
        return;
    }
    // Reset before the events run, so that lines or requests made by their handlers start a new
    // count.
    m_nBufferedLineCount = 0;
    QCoreApplication::processEvents();
}

void CSetupBuilderWizard::BeginProgress(int range) {
    if (!m_pProgressCtrl)
        return;
    m_pProgressCtrl->setRange(0, range);
    m_pProgressCtrl->setValue(0);
}

void CSetupBuilderWizard::StepProgress() {
    if (m_bLiveOutput && m_pProgressCtrl)
        m_pProgressCtrl->setValue(m_pProgressCtrl->value() + 1);
}

void CSetupBuilderWizard::OutputResult(const std::string& line) {
    CSetupBuilderBase::OutputResult(line);
    m_strSummary += line + "\r\n";
}

bool CSetupBuilderWizard::MayRemoveLeftSegments(const std::string& setupPath, const std::vector<std::string>& segments) {
    return AskToRemoveLeftSegments(setupPath, segments);
}
