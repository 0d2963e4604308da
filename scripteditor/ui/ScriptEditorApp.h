// The script editor program: reads the command line, lets "/CONFIG:" redirect the data files,
// loads the action catalogue and code templates, makes "AppData.ini" in the per-user folder the
// profile, creates the main window and opens every file named on the command line (none: one
// empty script). At the end it frees the directory manager, the help handler and the action
// catalogue, in that order.
#pragma once

#include "scripteditor/CommandLine.h"

#include <memory>
#include <string>
#include <vector>

namespace qnse {

class CMainFrame;

class CQNScriptEditorApp {
public:
    // ARGS begins with the program path.
    explicit CQNScriptEditorApp(std::vector<std::string> args);
    ~CQNScriptEditorApp();

    // False when the window cannot be made or a file of the command line cannot be opened
    // (after the files before it were opened): the program then ends.
    bool InitInstance();
    // Opens the files after the first, in order; false at the first that cannot be opened.
    bool OpenExtraFiles(const CQNSECommandLineInfo& info);

    CMainFrame* Frame() const { return m_frame.get(); }

private:
    std::vector<std::string> m_args;
    std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace qnse
