/*
 * Connects the dialog, the report writer and the viewer into one command, passing the chosen path
 * and sections along.
 */
#include "importers/report/ui/ProjectReportCommand.h"

#include "importers/report/SetupReporter.h"
#include "importers/report/ui/ProjectReportDialog.h"
#include "importers/ui/WorkProgressWindows.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"

int RunProjectReportCommand(CDesignDoc& doc, QWidget* mainWindow, CHistoryEdit* outputPane, const ReportOpener& open) {
    CProjectReportDialog dialog(doc, mainWindow);
    dialog.m_bDisplayReport = GetProfileInt("Reports", "DisplayReport", 1);
    // A cancelled dialog returns before the display switch is stored.
    if (dialog.DoModal() != IDOK)
        return -1;
    WriteProfileInt("Reports", "DisplayReport", dialog.m_bDisplayReport);

    CHistoryEditOutput output(outputPane);
    // The inner block destroys the reporter and then the working dialog, so that dialog is gone
    // before the report opens. A result of 0 opens nothing.
    int result;
    {
        CWorkingDialogCancel working(mainWindow);
        CSetupReporter reporter(doc, &output, &working);
        reporter.m_strReportPath = dialog.m_strReportPath;
        reporter.m_sections = dialog.m_sections;
        result = reporter.CreateReport();
    }
    if (dialog.m_bDisplayReport && result)
        open(dialog.m_strReportPath);
    return result;
}
