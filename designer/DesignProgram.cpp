#include "designer/DesignProgram.h"

#include "builder/CommandLineBuild.h"
#include "builder/SetupBuilderUnattended.h"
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
#include "platform/FullPath.h"
#include "platform/HelpTopics.h"
#include "platform/HostPath.h"
#include "platform/ProgramStart.h"
#include "platform/ShellFolders.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtPrompt.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtText.h"
#include "screens/ui/PreviewServices.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "settings/projectsettings/ui/NewProjectWizardFlow.h"
#include "shell/CrashHandler.h"
#include "shell/CrashReport.h"
#include "shell/ProgramVersion.h"
#include "shell/ui/ActionGridDialogs.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/FirstIdleExit.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramIcon.h"
#include "shell/ui/ShellFolderPicker.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QTextBrowser>

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  vrkdesign [PROJECT.vrk]\n"
    "      Opens the design window, with the project or a new one (needs a display).\n"
    "  vrkdesign PROJECT.vrk /BUILD [/CONFIG:name] [/STDOUT] [/LOG:file] [/CONST:file]\n"
    "      Builds the project without a window (no display needed):\n"
    "      /CONFIG:name  the build configuration (else the project's first)\n"
    "      /STDOUT       writes every build line to standard output\n"
    "      /LOG:file     appends every build line to the file\n"
    "      /CONST:file   values of the configuration's constants (section \"Constants\")\n"
    "      Exit status: 0 success, 253 no such configuration, 252 the project cannot be opened,\n"
    "      251 a project of an older major version, 250 the /LOG: file could not be written,\n"
    "      else non-zero for a failed build. Every error and warning line of the build also\n"
    "      goes to standard error, with or without /STDOUT and /LOG:.\n"
    "  vrkdesign /REGISTRYINIT\n"
    "      Ends at once.\n"
    "  vrkdesign --help | -h | /?\n"
    "      Prints this text.\n"
    "  vrkdesign --version\n"
    "      Prints the program's version.\n"
    "Switches are matched in any letter case. The first other argument that does not begin\n"
    "with \"-\" names the project; an argument beginning with \"-\" never does.\n";

// A refusal the program makes at start reaches a user who has no terminal (a project opened
// from the file manager): the line goes to standard error and, when there is a display, a
// message box shows it too. The exit status is 2.
int RefuseStart(int argc, char** argv, const std::string& refusal) {
    std::fprintf(stderr, "vrkdesign: %s\n", TextToUtf8(refusal).c_str());
    if (HasDisplay()) {
        QApplication application(argc, argv);
        QApplication::setWindowIcon(DesignProgramIcon());
        QMessageBox box(QMessageBox::Critical, "Varkona 9", ToQt(refusal), QMessageBox::Ok);
        ArmFirstIdleExit(box);
        box.exec();
    }
    return 2;
}

} // namespace

CDesignProgram::CDesignProgram(const CBuildSwitches& switches)
    : m_switches(switches), m_helpViewer(std::make_unique<CQtHelpViewer>()),
      m_folderPicker(std::make_unique<CShellFolderPicker>()), m_fileViews(std::make_unique<CDesignFileViews>()) {
    m_prompt = InstallQtServices();
    InstallScreenPreviewServices();
    CHelpViewer::Install(m_helpViewer.get());
    CFolderPicker::Install(m_folderPicker.get());
    // Help buttons ask by topic name; the open project's topic map knows the pages.
    SetHelpTopicHandler([](const std::string& topic) {
        CDesignDoc* document = CDesignDoc::GetCurrent();
        return document && document->m_HelpTopics.ShowTopic(topic);
    });
    // The dialogs that text fields, grid rows and screen pages open from folders above their own.
    InstallActionGridDialogs();
    InstallScreenPageDialogs();
    InstallScreensThemePage();
    m_fileReferences = std::make_unique<CInsertFileReferenceChoosers>(m_fileViews.get());
    // The script editors' Global functions button edits the open project's global functions.
    CScriptEditorEmbedded::InstallGlobalFunctionsEditor(
        [](QWidget* parent) { ShowGlobalFunctionsEditor(*CDesignDoc::GetCurrent(), parent); });
}

CDesignProgram::~CDesignProgram() {
    m_app.reset();
    m_sheets.reset();
    m_fileReferences.reset();
}

bool CDesignProgram::Start() {
    m_app = std::make_unique<CDesignApp>(m_switches, m_fileViews.get());
    if (!m_app->InitInstance())
        return false;
    CMainFrame& frame = m_app->Frame();
    if (m_prompt)
        m_prompt->SetOwner(&frame);
    m_folderPicker->SetOwner(&frame);
    m_sheets = std::make_unique<CDesignSheets>(frame);
    frame.SetProjectSheets(m_sheets.get());
    frame.m_runProjectWizard = [&frame] { RunProjectWizard(*CDesignDoc::GetCurrent(), frame); };
    // The end of the user's session saves a modified project without asking.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &frame,
                     [&frame](QSessionManager&) { frame.OnEndSession(true); });
    return true;
}

CMainFrame& CDesignProgram::Frame() { return m_app->Frame(); }

CDesignDoc& CDesignProgram::Doc() { return m_app->Doc(); }

const std::map<std::string, std::string>& CDesignProgram::EmptySlots() {
    static const std::map<std::string, std::string> emptySlots = {
        {"plug-in loader", "the native loader answers when none is installed; the slot is for tests"},
        {"colour chooser", "the colour buttons open the standard colour dialog when none is installed"},
    };
    return emptySlots;
}

std::unique_ptr<CDesignProgram> SetUpDesignProgram(const CBuildSwitches& switches) {
    return std::make_unique<CDesignProgram>(switches);
}

int RunDesignProgram(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // The arguments come in the host's UTF-8 and are the program's text from here on; one the
    // text cannot hold would name another file than the user's, so nothing starts with it.
    std::vector<std::string> args;
    std::string refusal;
    for (int i = 0; i < argc; ++i) {
        std::string text;
        CTextConversionFault fault;
        if (HostNameToText(argv[i], text, &fault))
            args.push_back(std::move(text));
        else if (refusal.empty())
            refusal = UnheldStartNameMessage(argv[i], fault.character);
    }
    if (!refusal.empty()) {
        // "/BUILD" is ASCII, alike in both forms. An unattended build that cannot start says so
        // as it does for a project it cannot open, with the same status, wherever the switches
        // that could be read send its lines.
        const CBuildSwitches switches = ParseCommandLine(args);
        if (switches.build)
            return ExitStatusOf(RefuseUnattendedBuild(switches, refusal));
        return RefuseStart(argc, argv, refusal);
    }
    if (IsHelpRequest(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (IsVersionRequest(args)) {
        std::printf("vrkdesign %s\n", GetProgramProductVersion(GetModuleFileName()).c_str());
        return 0;
    }
    CBuildSwitches switches = ParseCommandLine(args);
    // A project named relative to a folder the text cannot hold is refused before anything
    // opens, as it is when named in full; the unattended build refuses it with its exit status.
    if (!switches.build && !switches.projectPath.empty()) {
        std::string full, refusal;
        if (!FullStartPath(switches.projectPath, full, refusal))
            return RefuseStart(argc, argv, refusal);
        switches.projectPath = full;
    }
    if (switches.registryInit)
        return 0;
    // The per-user profile "AppData.ini" holds the settings and the window layouts.
    SetAppProfileFile(GetProgramFile(12));
    if (IsCrashReportEnabled())
        InstallCrashHandler(GetCrashReporterPath());
    if (switches.build)
        return ExitStatusOf(RunBuildSwitch(switches));
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage("vrkdesign").c_str());
        return 2;
    }
    QApplication application(argc, argv);
    const std::unique_ptr<CDesignProgram> program = SetUpDesignProgram(switches);
    if (!program->Start())
        return 1;
    ArmFirstIdleExit(program->Frame());
    return QApplication::exec();
}
