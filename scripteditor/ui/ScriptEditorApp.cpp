#include "scripteditor/ui/ScriptEditorApp.h"

#include "platform/AppProfile.h"
#include "platform/FullPath.h"
#include "platform/HostPath.h"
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
    // The arguments come as the host spells them (UTF-8) and are the program's text from here on.
    // A name the text cannot hold would name another file (its bytes read as code page 1252): it
    // is refused by its own characters, and the other files open.
    std::vector<std::string> args;
    std::string unheld;
    for (size_t i = 0; i < m_args.size(); ++i) {
        std::string text;
        CTextConversionFault fault;
        // The program's own path stands first whatever its name; nothing is opened by it.
        if (HostNameToText(m_args[i], text, &fault) || i == 0)
            args.push_back(i == 0 && text.empty() ? m_args[i] : std::move(text));
        else
            unheld += (unheld.empty() ? "" : "\r\n") + UnheldStartNameMessage(m_args[i], fault.character) +
                      " It is not opened.";
    }
    const std::string config = GetConfigSwitchFile(args);
    if (!config.empty())
        CDirectoryManager::GetInstance()->SetConfigFile(config);
    CActionTemplateManager::GetInstance()->Initialize(GetFolder(0), GetFile(3), GetFile(4), GetFile(6));
    SetAppProfileFile(GetFile(0));

    m_frame = std::make_unique<CMainFrame>();
    if (!unheld.empty())
        ShowMessage(unheld, "QNScriptEditor", MB_OK | MB_ICONEXCLAMATION);
    CQNSECommandLineInfo info;
    info.Parse(std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()));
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
