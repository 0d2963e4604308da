// The build front end of the publish wizard's building page: lines go to the page's log,
// a progress bar follows the archive steps, the page's own flag cancels, and the warnings,
// errors (each with the line before it) and summary lines are collected for the finished page.
#pragma once

#include "builder/SetupBuilderBase.h"

#include <QPointer>

class CHistoryEdit;
class QProgressBar;

class CSetupBuilderWizard : public CSetupBuilderBase {
public:
    explicit CSetupBuilderWizard(bool liveOutput, CDesignDoc* document = nullptr);
    ~CSetupBuilderWizard() override;

    void OutputLine(const std::string& line) override;
    void ReportWarning(const std::string& text, int number) override;
    void ReportError(const std::string& text, int number) override;
    // The page's flag; 0 when there is none.
    int IsCancelled() override;
    // With live output off, pumps only once per hundred lines or requests.
    void PumpMessages() override;
    void BeginProgress(int range) override;
    // Moves the bar one step, only with live output on.
    void StepProgress() override;
    void OutputResult(const std::string& line) override;
    // Asks the user (AskToRemoveLeftSegments).
    bool MayRemoveLeftSegments(const std::string& setupPath, const std::vector<std::string>& segments) override;

    // The page's controls and flag, set by the page before the build; not owned.
    QPointer<CHistoryEdit> m_pLogCtrl;
    QPointer<QProgressBar> m_pProgressCtrl;
    int* m_pCancelFlag = nullptr;

    // "<line before>\r\nWarning N: text\r\n" for each warning; the same for errors.
    std::string m_strWarnings;
    std::string m_strErrors;
    std::string m_strLastLine;
    // Every summary line followed by "\r\n".
    std::string m_strSummary;
};
