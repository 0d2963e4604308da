// The design program as a user starts it. Every service, source, handler and dialog hook that a
// lower layer asks for through its slot is installed here, in one place: the prompt, clipboard
// and message pump of the windows, the screens' control windows and text measure, the folder
// picker, the help viewer and its topic handler, the dialogs of the action grid, the text fields
// and the screen pages, the project's sheets and wizard. main runs it, and so do the tests that
// walk what a user does: they install their fakes on top, by slot.
#pragma once

#include "builder/CommandLineBuild.h"
#include "platform/ServiceSlot.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDesignApp;
class CDesignDoc;
class CDesignFileViews;
class CDesignSheets;
class CInsertFileReferenceChoosers;
class CMainFrame;
class CQtHelpViewer;
class CQtPrompt;
class CShellFolderPicker;

class CDesignProgram {
public:
    // Installs every service. A QApplication must exist.
    explicit CDesignProgram(const CBuildSwitches& switches);
    // Closes the window and the project, then puts every slot back as it was before.
    ~CDesignProgram();
    CDesignProgram(const CDesignProgram&) = delete;
    CDesignProgram& operator=(const CDesignProgram&) = delete;

    // Makes the project document and the main window, opens the project of the command line
    // (or a new one), shows the window and gives it its sheets and its new-project wizard.
    // False when the project of the command line cannot be opened.
    bool Start();

    // After Start.
    CDesignApp& App() { return *m_app; }
    CMainFrame& Frame();
    CDesignDoc& Doc();

    // The slots this program leaves empty on purpose, each with its reason.
    static const std::map<std::string, std::string>& EmptySlots();

private:
    // Taken first, so that it is put back last.
    CServiceSnapshot m_before;
    CBuildSwitches m_switches;
    CQtPrompt* m_prompt = nullptr;
    std::unique_ptr<CQtHelpViewer> m_helpViewer;
    std::unique_ptr<CShellFolderPicker> m_folderPicker;
    std::unique_ptr<CDesignFileViews> m_fileViews;
    std::unique_ptr<CInsertFileReferenceChoosers> m_fileReferences;
    // The sheets outlive the window that points at them.
    std::unique_ptr<CDesignSheets> m_sheets;
    std::unique_ptr<CDesignApp> m_app;
};

// Installs the design program's services for the life of the returned object.
std::unique_ptr<CDesignProgram> SetUpDesignProgram(const CBuildSwitches& switches = {});

// The whole program: "--help" prints the command line; "--version" the version; "/REGISTRYINIT"
// ends at once; "/BUILD" builds the project without any window (no display is needed);
// otherwise, given a display, the main window opens. The process exit code.
int RunDesignProgram(int argc, char** argv);
