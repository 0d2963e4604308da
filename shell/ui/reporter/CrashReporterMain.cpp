// The crash reporter: started by the crash handler of a program that met a fatal fault, with
// the fault as its arguments; shows the report dialog and sends the report when the user asks.
#include "common/DirectoryManager.h"
#include "platform/AppProfile.h"
#include "platform/ProgramStart.h"
#include "platform/qt/QtServices.h"
#include "shell/CrashReport.h"
#include "shell/ui/ReportErrorDlg.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  vrkcrashreport --code 0xHEX [--address 0xHEX] [--code-address 0xHEX]\n"
    "                 [--module FILE] [--program FILE]\n"
    "      Shows the report of a fatal fault and sends it when the user asks. The crash handler\n"
    "      of vrkdesign and QNScriptEditor starts it with the fault: its exception code, the\n"
    "      address of the fault and of its code, and the module and program it met.\n"
    "  vrkcrashreport --help | -h | /?\n"
    "      Prints this text.\n"
    "The window needs a display.\n";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (IsHelpRequest(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    CCrashInfo crash;
    std::string error;
    if (!CrashInfoFromArguments(std::vector<std::string>(args.begin() + 1, args.end()), crash, error)) {
        std::fprintf(stderr, "vrkcrashreport: %s\n", error.c_str());
        return 2;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage("vrkcrashreport").c_str());
        return 2;
    }
    QApplication app(argc, argv);
    InstallQtServices();
    SetAppProfileFile(GetProgramFile(12));
    RunCrashReport(crash);
    return 0;
}
