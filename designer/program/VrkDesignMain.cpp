// The design program. "/REGISTRYINIT" ends at once; "/BUILD" builds the project without any
// window (no display is needed); otherwise the main window opens.
#include "builder/CommandLineBuild.h"
#include "codeedit/ui/EventScriptsSheet.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "common/DirectoryManager.h"
#include "designer/DesignSheets.h"
#include "designer/RunBuildSwitch.h"
#include "designer/ScreenPageDialogs.h"
#include "files/ui/DesignFileViews.h"
#include "files/ui/FileReferenceChoosers.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "settings/projectsettings/ui/NewProjectWizardFlow.h"
#include "shell/CrashHandler.h"
#include "shell/CrashReport.h"
#include "shell/ui/ActionGridDialogs.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/MainFrame.h"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A setup larger than the file-size limit must fail with its write error, not kill us.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv, argv + argc);
    const CBuildSwitches switches = ParseCommandLine(args);
    if (switches.registryInit)
        return 0;
    // The per-user profile "AppData.ini" holds the settings and the window layouts.
    SetAppProfileFile(GetProgramFile(12));
    if (IsCrashReportEnabled())
        InstallCrashHandler(GetCrashReporterPath());
    if (switches.build)
        return ExitStatusOf(RunBuildSwitch(switches));
    // The dialogs that text fields and grid rows open from folders above their own.
    InstallActionGridDialogs();
    InstallScreenPageDialogs();
    // The script editors' Global functions button edits the open project's global functions.
    CScriptEditorEmbedded::InstallGlobalFunctionsEditor(
        [](QWidget* parent) { ShowGlobalFunctionsEditor(*CDesignDoc::GetCurrent(), parent); });
    CDesignFileViews fileViews;
    CInsertFileReferenceChoosers fileReferences(&fileViews);
    std::unique_ptr<CDesignSheets> sheets;
    return RunDesignApp(argc, argv, switches, &fileViews, [&sheets](CMainFrame& frame) {
        sheets = std::make_unique<CDesignSheets>(frame);
        frame.SetProjectSheets(sheets.get());
        InstallScreensThemePage();
        frame.m_runProjectWizard = [&frame] { RunProjectWizard(*CDesignDoc::GetCurrent(), frame); };
    });
}
