#include "scripteditor/ui/ScriptEditorApp.h"

#include "actions/ui/GridDialogs.h"
#include "common/ui/VarListDlg.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/HelpViewer.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtServices.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/HelpHandler.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/MainFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTextBrowser>

#include <cerrno>
#include <cstring>

namespace qnse {

namespace {

// The action grid's rows in the script editor's variant, their Insert Variable over the
// catalogue's constants and global variables.
void InstallGridDialogs() {
    CGridDialogs dialogs = CGridDialogs::Current();
    dialogs.scriptEditor = true;
    dialogs.variableNames = [] {
        std::vector<std::string> names;
        const CActionTemplateManager* catalogue = CActionTemplateManager::GetInstance();
        for (const auto& constant : catalogue->GetConstants())
            names.push_back(constant.first);
        for (const auto& global : catalogue->GetGlobalVariables())
            names.push_back(global.first);
        return names;
    };
    dialogs.chooseVariable = [](QWidget* parent, const std::string& caption,
                                const std::vector<std::string>& names) -> std::optional<std::string> {
        CVarListDlg dialog(parent);
        dialog.m_strCaption = caption;
        dialog.m_pNames = &names;
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        return dialog.m_strValue;
    };
    CGridDialogs::Install(dialogs);
}

}  // namespace

CQNScriptEditorApp::CQNScriptEditorApp(std::vector<std::string> args) : m_args(std::move(args)) {}

CQNScriptEditorApp::~CQNScriptEditorApp() {
    m_frame.reset();
    if (CHelpViewer::Current() == m_helpViewer.get())
        CHelpViewer::Install(nullptr);
    CDirectoryManager::DeleteInstance();
    CHelpHandler::DeleteInstance();
    CActionTemplateManager::DeleteInstance();
}

bool CQNScriptEditorApp::InitInstance() {
    const std::string config = GetConfigSwitchFile(m_args);
    if (!config.empty())
        CDirectoryManager::GetInstance()->SetConfigFile(config);
    CActionTemplateManager::GetInstance()->Initialize(GetFolder(0), GetFile(3), GetFile(4), GetFile(6));
    SetAppProfileFile(GetFile(0));
    InstallGridDialogs();

    m_frame = std::make_unique<CMainFrame>();
    CQNSECommandLineInfo info;
    info.Parse(std::vector<std::string>(m_args.begin() + (m_args.empty() ? 0 : 1), m_args.end()));
    if (info.m_strFileName.empty()) {
        m_frame->NewDocument();
    } else if (!m_frame->OpenDocumentFile(info.m_strFileName) || !OpenExtraFiles(info)) {
        return false;
    }
    m_frame->ShowWithSavedPlacement();

    if (!CHelpViewer::Current()) {
        m_helpViewer = std::make_unique<CQtHelpViewer>();
        CHelpViewer::Install(m_helpViewer.get());
    }
    CHelpHandler::GetInstance()->SetHelpFile(GetFile(2));
    // The action wizard starts every run without a remembered category. A settings file that
    // cannot be written (a full disk, the file-size limit) is said at once: the settings of this
    // run would otherwise be lost unseen.
    if (!WriteProfileString("Actions", "LastSelectedActionCategory", "")) {
        const int err = errno;
        ShowMessage("The settings file could not be written:\r\n" + GetAppProfileFile() + ": " + std::strerror(err),
                    "QNScriptEditor", MB_OK | MB_ICONEXCLAMATION);
    }
    return true;
}

bool CQNScriptEditorApp::OpenExtraFiles(const CQNSECommandLineInfo& info) {
    for (const std::string& path : info.m_extraFiles)
        if (!m_frame->OpenDocumentFile(path))
            return false;
    return true;
}

int RunScriptEditor(int argc, char** argv) {
    QApplication application(argc, argv);
    InstallQtServices();
    CQNScriptEditorApp app(std::vector<std::string>(argv, argv + argc));
    // Ending the desktop session is never refused; the modified scripts are asked about as it
    // ends.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, [&app](QSessionManager&) {
        if (app.Frame())
            app.Frame()->SaveAllModified();
    });
    if (!app.InitInstance())
        return 1;
    return application.exec();
}

}  // namespace qnse
