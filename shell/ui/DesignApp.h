// The design program's application object: the one project document and the main window,
// File > New, File > Open and the recent-file list (16 entries in the profile section
// "Recent File List"), and the opening of projects of the two previous major versions, which
// are converted into a new project file first.
#pragma once

#include "builder/CommandLineBuild.h"

#include <functional>
#include <memory>
#include <string>

class CDesignDoc;
class CFileViewProvider;
class CMainFrame;
struct CDesignRunState;

class CDesignApp {
public:
    // The command ids of the recent-file entries, one after another.
    static constexpr int kFirstRecentFileCommand = 57616;

    // The provider makes the main window's file views; it outlives the application object.
    CDesignApp(const CBuildSwitches& switches, CFileViewProvider* files = nullptr);
    ~CDesignApp();

    // Makes the document and the main window, opens the project of the command line (or a new
    // one), shows the window and gives the file views their first update, the first of which
    // asks the window to start up. False when the project of the command line cannot be opened.
    bool InitInstance();

    // Opens a project file; an old version's project is converted first. False when nothing
    // was opened (a name that cannot be made full is refused first).
    bool OpenDocumentFile(const std::string& path);
    // Empties the open project to a new untitled one.
    void NewProject(bool wizard);
    // Opens a project file through its importer when it is another program's project, else as
    // OpenDocumentFile does: File > Open, a drop, the start-up dialog and its recent project.
    void OpenProjectPath(const std::string& path);
    void OnFileNew();
    void OnFileOpen();
    // Opens entry INDEX (0-based) of the recent-file list; a file that is gone leaves it.
    void OnOpenRecentFile(int index);
    // The number of entries of the recent-file list; the File menu's recent files follow it.
    int GetRecentFileCount() const;
    void AddToRecentFileList(const std::string& path);

    // Converts an old project into a new project file whose path the chooser gives; false when
    // it fails or is declined (the old file is never changed).
    bool ConvertOldProject(const std::string& oldPath, std::string& newPath);

    // Asks for the path of a converted project (the proposed path as default); empty cancels.
    std::function<std::string(const std::string& proposed)> m_chooseConvertedPath;
    // Asks for a project file to open; empty cancels.
    std::function<std::string(const std::string& folder)> m_chooseOpenPath;

    CDesignDoc& Doc() { return *m_doc; }
    CMainFrame& Frame() { return *m_frame; }
    bool m_bConvertedProject = false;

private:
    // The full name of a project the user names, however it is named; false, with the refusal
    // shown, when it has none (a relative name from a folder the program's text cannot hold).
    bool FullProjectPath(const std::string& typedPath, std::string& path);
    // File > New Project, Open..., Save, Save As... and the recent projects.
    void CreateFileMenu();

    // Refills both file views once they had their first update.
    void UpdateFileViews();

    CBuildSwitches m_switches;
    CFileViewProvider* m_files;
    bool m_bViewsShown = false;
    std::unique_ptr<CDesignRunState> m_runState;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};
