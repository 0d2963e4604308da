#include "scripteditor/ui/ScriptEditorApp.h"

#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/HelpHandler.h"
#include "scripteditor/ui/MainFrame.h"

#include <cerrno>
#include <cstring>

namespace qnse {

CQNScriptEditorApp::CQNScriptEditorApp(std::vector<std::string> args) : m_args(std::move(args)) {}

CQNScriptEditorApp::~CQNScriptEditorApp() {
    m_frame.reset();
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

    m_frame = std::make_unique<CMainFrame>();
    CQNSECommandLineInfo info;
    info.Parse(std::vector<std::string>(m_args.begin() + (m_args.empty() ? 0 : 1), m_args.end()));
    if (info.m_strFileName.empty()) {
        m_frame->NewDocument();
    } else if (!m_frame->OpenDocumentFile(info.m_strFileName) || !OpenExtraFiles(info)) {
        return false;
    }
    m_frame->ShowWithSavedPlacement();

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

}  // namespace qnse
