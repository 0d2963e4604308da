// The crash reporter: started by the crash handler of a program that met a fatal fault, with
// the fault as its arguments; shows the report dialog and sends the report when the user asks.
#include "common/DirectoryManager.h"
#include "platform/AppProfile.h"
#include "platform/qt/QtServices.h"
#include "shell/CrashReport.h"
#include "shell/ui/ReportErrorDlg.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallQtServices();
    SetAppProfileFile(GetProgramFile(12));
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CCrashInfo crash;
    std::string error;
    if (!CrashInfoFromArguments(arguments, crash, error)) {
        std::fprintf(stderr, "vrkcrashreport: %s\n", error.c_str());
        return 2;
    }
    RunCrashReport(crash);
    return 0;
}
