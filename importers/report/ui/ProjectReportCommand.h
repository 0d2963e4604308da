// The Project Report command of the main window: the report dialog, then the report with the
// working dialog and the Output pane, then the report opened in the desktop's browser when the
// user asked for it.
#pragma once

#include "platform/qt/DesktopLauncher.h"

#include <functional>
#include <string>

class CDesignDoc;
class CHistoryEdit;
class QWidget;

// Opens a written report (the desktop's handler of the file by default, which says so when the
// desktop has none).
using ReportOpener = std::function<void(const std::string& path)>;

// Runs the command; returns the writer's result, or -1 when the dialog was cancelled. The
// display switch lives in the profile under "Reports"/"DisplayReport".
int RunProjectReportCommand(CDesignDoc& doc, QWidget* mainWindow, CHistoryEdit* outputPane,
                            const ReportOpener& open = ShowWithDesktop);
