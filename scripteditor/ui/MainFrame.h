// The script editor's main window: menus, one toolbar and a status bar over a tabbed
// multi-document area with one tab per script. The frame routes the menu commands to the
// active script's editor, restores its toolbar state, shortcuts and options from the layout
// file and its window position from the profile, and saves both at every close request (also
// when the close is then cancelled).
#pragma once

#include "platform/qt/CommandMap.h"
#include "scripteditor/ui/SEDocManager.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace qnse {

class CChildFrame;
class CQuickScriptsMenu;

// Command ids of the frame's menus.
enum FrameCommand : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT = 57607,
    ID_APP_ABOUT = 57664,
    ID_HELP_FINDER = 57667,
    ID_APP_EXIT = 57665,
    ID_FILE_SAVE_ALL = 109,
    ID_FILE_CLOSE_ALL = 32858,
    ID_WINDOW_LIST = 32859,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_EDITOR_SETTINGS = 32776,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Frame size of a first start, fitted into the work area.
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 600;
    static constexpr int kLayoutVersion = 1;

    CMainFrame();
    ~CMainFrame() override;

    CCommandMap& Commands() { return m_commands; }
    CSEDocManager& DocManager() { return m_docManager; }
    QMdiArea* MdiArea() const { return m_mdi; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QMenu* FileMenu() const { return m_fileMenu; }
    QMenu* EditMenu() const { return m_editMenu; }
    QMenu* QuickScriptsPopup() const { return m_quickScriptsPopup; }
    CQuickScriptsMenu* QuickScripts() const { return m_quickScripts.get(); }

    // The open scripts in the order they were opened.
    std::vector<CChildFrame*> Frames() const;
    CChildFrame* ActiveFrame() const;

    // A new empty script ("Script1", "Script2"...).
    CChildFrame* NewDocument();
    // Opens the file as a script, or activates it when it is open already; a file that cannot
    // be read is reported and null returned.
    CChildFrame* OpenDocumentFile(const std::string& path);

    // File > Save All: every modified script in order; stops at the first save that fails or
    // is cancelled.
    bool SaveAll();
    // Asks about each modified script; false when one was cancelled.
    bool SaveAllModified();
    // Window > Close All Documents: asks about each modified script first, then closes all;
    // false (nothing closed) when one was cancelled.
    bool CloseAllDocuments();

    // Shows the window as it was left, or at its default size centred in the work area.
    void ShowWithSavedPlacement();
    // The layout file and window position, read at creation and written at every close.
    void LoadLayout();
    void SaveLayout();
    // Copies the code editor's hot keys into the menus' shortcuts.
    void SynchronizeHotKeys();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateCommands();
    void AddCommand(QMenu* menu, int id, const char* text, const char* keys = nullptr);
    CChildFrame* AddFrame();
    void UpdateMenus();
    void ShowWindowList();
    // File menu: the recent files, newest first, before Exit.
    void FillRecentFiles();
    void OpenRecentFile(size_t index);
    void ShowAbout();
    // The active script's editor command, for the commands shared with the editor's keys.
    void RunEditorCommand(int frameCommand);

    CCommandMap m_commands;
    CSEDocManager m_docManager;
    QMdiArea* m_mdi;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    std::vector<QAction*> m_recentEntries;
    QMenu* m_editMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_quickScriptsPopup = nullptr;
    std::unique_ptr<CQuickScriptsMenu> m_quickScripts;
    // The script last activated, for when the frame itself is not the active window. Kept as
    // a plain object: a script being taken apart is no script any more.
    QPointer<QObject> m_current;
    int m_untitledCount = 0;
};

}  // namespace qnse
