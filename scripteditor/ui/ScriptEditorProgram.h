// The script editor as a user starts it: every service and dialog hook that the shared
// libraries ask for through their slots (the prompt, clipboard and message pump of the windows,
// the help viewer, the folder picker, the action grid's dialogs) installed in one place. main
// runs it, and so do the tests that walk what a user does, with their fakes installed on top.
#pragma once

#include "platform/ServiceSlot.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CQtHelpViewer;
class CQtPrompt;
class CShellFolderPicker;

namespace qnse {

class CMainFrame;
class CQNScriptEditorApp;

class CScriptEditorProgram {
public:
    // Installs every service; ARGS begins with the program path. A QApplication must exist.
    explicit CScriptEditorProgram(std::vector<std::string> args);
    // Closes the window, then puts every slot back as it was before.
    ~CScriptEditorProgram();
    CScriptEditorProgram(const CScriptEditorProgram&) = delete;
    CScriptEditorProgram& operator=(const CScriptEditorProgram&) = delete;

    // Opens the window with the files of the command line (none: one empty script); false when
    // the window cannot be made or a file cannot be opened.
    bool Start();

    // After Start.
    CQNScriptEditorApp& App() { return *m_app; }
    CMainFrame& Frame();

    // The slots this program leaves empty on purpose, each with its reason.
    static const std::map<std::string, std::string>& EmptySlots();

private:
    // Taken first, so that it is put back last.
    CServiceSnapshot m_before;
    CQtPrompt* m_prompt = nullptr;
    std::unique_ptr<CQtHelpViewer> m_helpViewer;
    std::unique_ptr<CShellFolderPicker> m_folderPicker;
    std::unique_ptr<CQNScriptEditorApp> m_app;
};

// Installs the script editor's services for the life of the returned object.
std::unique_ptr<CScriptEditorProgram> SetUpScriptEditorProgram(std::vector<std::string> args);

// The whole program: "--help" prints the command line, "--version" the version; otherwise, given
// a display, the window opens. The process exit code.
int RunScriptEditorProgram(int argc, char** argv);

}  // namespace qnse
