/*
 * Starts and runs the script editor as a whole program. RunScriptEditorProgram answers help and
 * version requests first, then requires a display, builds the QApplication and a
 * CScriptEditorProgram, opens the window and enters the event loop. The constructor fills the
 * shared service slots; Start() opens the window and gives the prompt and the folder picker their
 * owner, which exists only from then on. Teardown runs the other way round, so the window goes
 * while the services it may call still stand.
 */
#include "scripteditor/ui/ScriptEditorProgram.h"

#include "actions/ui/GridDialogs.h"
#include "common/ui/VarListDlg.h"
#include "platform/HeldTextName.h"
#include "platform/ProgramStart.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtPrompt.h"
#include "platform/qt/QtServices.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/ui/AboutDlg.h"
#include "scripteditor/ui/MainFrame.h"
#include "scripteditor/ui/ScriptEditorApp.h"
#include "shell/ui/FirstIdleExit.h"
#include "shell/ui/ShellFolderPicker.h"

#include <QApplication>
#include <QSessionManager>
#include <QTextBrowser>

#include <cstdio>

namespace qnse {

namespace {

// The action grid's rows in the script editor's variant, their Insert Variable over the
// catalogue's constants and global variables.
void InstallGridDialogs() {
    // Starts from the hooks installed now, so that the ones not set below keep their values.
    CGridDialogs dialogs = CGridDialogs::Current();
    dialogs.scriptEditor = true;
    // Looks the catalogue up at each call and keeps no list, so the names are those loaded when
    // the dialog asks. Constants come before global variables.
    dialogs.variableNames = [] {
        std::vector<std::string> names;
        const CActionTemplateManager* catalogue = CActionTemplateManager::GetInstance();
        for (const auto& constant : catalogue->GetConstants())
            names.push_back(constant.first);
        for (const auto& global : catalogue->GetGlobalVariables())
            names.push_back(global.first);
        return names;
    };
    dialogs.chooseVariable = &CVarListDlg::Choose;
    CGridDialogs::Install(dialogs);
}

constexpr const char* kUsage =
    "Usage:\n"
    "  QNScriptEditor [FILE...] [/CONFIG:file]\n"
    "      Opens each Lua script in a tab of its own, in the order given (none: one empty script).\n"
    "      /CONFIG:file  the configuration file (else QNScriptEditor.config.xml beside the program)\n"
    "      Any other \"/\" followed by a single word is a switch that changes nothing.\n"
    "  QNScriptEditor --help | -h | /?\n"
    "      Prints this text.\n"
    "  QNScriptEditor --version\n"
    "      Prints the program's version.\n"
    "The window needs a display.\n";

}  // namespace

// The application object is only built here; its window waits for Start(), by which time the body
// below has filled the slots.
CScriptEditorProgram::CScriptEditorProgram(std::vector<std::string> args)
    : m_helpViewer(std::make_unique<CQtHelpViewer>()), m_folderPicker(std::make_unique<CShellFolderPicker>()),
      m_app(std::make_unique<CQNScriptEditorApp>(std::move(args))) {
    // The script editor has no project: a character its text cannot hold is refused in its own
    // name.
    SetHeldTextName("the script editor's text");
    m_prompt = InstallQtServices();
    // The help viewer and the folder picker go in as bare pointers. This object keeps ownership,
    // so it has to live as long as anything may ask for them.
    CHelpViewer::Install(m_helpViewer.get());
    CFolderPicker::Install(m_folderPicker.get());
    InstallGridDialogs();
}

// The window goes first, whatever the order of the members, since closing it may still need the
// prompt or another service. The body stands here because the unique_ptr members need the complete
// types, which the header only declares.
CScriptEditorProgram::~CScriptEditorProgram() { m_app.reset(); }

bool CScriptEditorProgram::Start() {
    if (!m_app->InitInstance())
        return false;
    // Both owners are set after InitInstance() because there is no frame before it. The prompt
    // pointer may be null, hence the test.
    if (m_prompt)
        m_prompt->SetOwner(m_app->Frame());
    m_folderPicker->SetOwner(m_app->Frame());
    // Ending the desktop session is never refused; the modified scripts are asked about as it
    // ends.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_app->Frame(),
                     [frame = m_app->Frame()](QSessionManager&) { frame->SaveAllModified(); });
    return true;
}

CMainFrame& CScriptEditorProgram::Frame() { return *m_app->Frame(); }

const std::map<std::string, std::string>& CScriptEditorProgram::EmptySlots() {
    static const std::map<std::string, std::string> emptySlots = {
        {"help topic handler",
         "the shared dialogs ask for help by topic id, and the script editor's help has no topic ids"},
        {"file reference chooser", "the insert-file-reference dialog lists a project's files; the editor has no project"},
        {"preferences source", "no project document: text fields check spelling with the default options"},
        {"project path source", "no project document, so no project folder to name"},
        {"global functions editor", "no project, so no global functions to edit"},
        {"plug-in loader", "the native loader answers when none is installed; the slot is for tests"},
        {"colour chooser", "the colour buttons open the standard colour dialog when none is installed"},
    };
    return emptySlots;
}

std::unique_ptr<CScriptEditorProgram> SetUpScriptEditorProgram(std::vector<std::string> args) {
    return std::make_unique<CScriptEditorProgram>(std::move(args));
}

// Exit codes: 0 after help or version, 1 when Start() fails, 2 without a display, otherwise what
// the event loop returns.
int RunScriptEditorProgram(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // Copied before QApplication sees argv, because Qt takes the options it knows out of that
    // array.
    std::vector<std::string> args(argv, argv + argc);
    if (IsHelpRequest(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (IsVersionRequest(args)) {
        std::printf("QNScriptEditor %s\n", CAboutDlg::GetVersion().c_str());
        return 0;
    }
    // Checked after help and version, so those two work without a display, and before
    // QApplication, whose constructor aborts the process when it cannot reach one.
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage("QNScriptEditor").c_str());
        return 2;
    }
    QApplication application(argc, argv);
    // Declared after the QApplication and so destroyed before it; no widget may outlive the
    // application object.
    const std::unique_ptr<CScriptEditorProgram> program = SetUpScriptEditorProgram(std::move(args));
    if (!program->Start())
        return 1;
    // Frame() dereferences the application's frame, so this has to follow a successful Start().
    ArmFirstIdleExit(program->Frame());
    return QApplication::exec();
}

}  // namespace qnse
