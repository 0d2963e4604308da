// The design window: menu bar and ten toolbars (a fresh start shows only Standard and
// Filters), the Tasks pane at the left, the Output pane at the bottom (closed until a build or
// View > Output opens it), the status bar with its selection and item-count panes, and the
// session's commands: the start-up message, the auto-save timer, Build (F7) into the Output
// pane or through the publish wizard, Stop Build and closing. Every command of the menus,
// toolbars and Tasks pane is enabled by its rule (FrameCommands.h) when a menu opens and after
// each change; the file views' commands go to the active tab's view, the project's sheets to
// the installed sheets, and the frame's own undo, redo, filter, pane, help and tab commands run
// here. Toolbar and pane layout, the user's keyboard shortcuts, task groups and the window's
// place are kept in the profile file "AppData.ini".
#pragma once

#include "builder/ui/PublishWizard.h"
#include "shell/ui/FiltersComboBox.h"
#include "shell/ui/ProjectSheets.h"

#include <QKeySequence>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDesignDoc;
class CFileViewProvider;
struct FrameState;
class CHistoryEdit;
class CMainTabbedView;
class CSetupBuilderBase;
class CStartupDialog;
class QDockWidget;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QUrl;
class QTreeWidget;
class QTreeWidgetItem;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command ids of the frame's own commands.
    enum : int {
        ID_PUBLISH_BUILD = 32777, ID_PUBLISH_STOPBUILD = 33035, ID_FILTER_COMBO = 33050, ID_FILTERS = 33051,
        ID_TOGGLE_FILTER = 33053, ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644, ID_VIEW_COLUMNS = 32958,
        ID_VIEW_REFRESH = 32837, ID_VIEW_ARCHIVE_TAB = 32838, ID_VIEW_EXTERNAL_TAB = 32839, ID_VIEW_TASKS = 32778,
        ID_VIEW_OUTPUT = 33036, ID_VIEW_STATUS_BAR = 59393, ID_RUNTIME_CONFIGURATION = 32842,
        ID_HELP_CONTENTS = 32816, ID_HELP_USERS_GUIDE = 32948, ID_APP_ABOUT = 57664, ID_APP_EXIT = 57665,
        ID_TOOLS_CUSTOMIZE = 32813
    };
    // The commands that the active file view runs.
    static const std::vector<int>& ViewCommands();
    // Pane ids.
    enum : int { IDP_OUTPUT = 40002, IDP_TASKS = 40010 };
    static constexpr int kAutoSaveTimerId = 5;

    // Makes the builder of one build from the window: live output, the document, the Output
    // pane's log. The application sets the window's front end; tests set builders of their own.
    using BuilderFactory =
        std::function<std::unique_ptr<CSetupBuilderBase>(bool liveOutput, CDesignDoc& document, CHistoryEdit* output)>;

    // The provider makes the two file views; without one the tabs stay empty.
    explicit CMainFrame(CDesignDoc& document, CFileViewProvider* files = nullptr, QWidget* parent = nullptr);
    ~CMainFrame() override;

    void SetBuilderFactory(BuilderFactory factory) { m_makeBuilder = std::move(factory); }
    // What the publish wizard uses beyond the project; left empty it builds with the wizard's
    // own front end and opens folders on the desktop.
    void SetPublishWizardServices(CPublishWizardServices services) { m_publishServices = std::move(services); }
    // The project's sheets and tool dialogs; without them their commands stay disabled.
    void SetProjectSheets(CProjectSheets* sheets) {
        m_sheets = sheets;
        UpdateCommands();
    }
    // Whether the recent-file list holds an entry (rule M); the application tells.
    std::function<bool()> m_hasRecentFiles;
    // Hands a web address to the desktop; tests record it.
    std::function<bool(const QUrl&)> m_openUrl;
    // What OnStartup does for the two switches of the command line that concern it.
    void SetCommandLine(bool build, bool openedWithFile) {
        m_bCommandLineBuild = build;
        m_bOpenedWithFile = openedWithFile;
    }
    // Runs the start-up dialog; overridable so that tests can answer it.
    std::function<int(CStartupDialog&)> m_runStartupDialog;
    // What the start-up dialog's choices do (the application's New and Open).
    std::function<void(bool wizard)> m_newProject;
    std::function<void(const std::string& path)> m_openProject;
    // Shapes a project that New just emptied through the new-project wizard (the program
    // installs it; without it a new project stays empty).
    std::function<void()> m_runProjectWizard;

    // The window's title: "<project> - Varkona", with a "*" after the project while it is modified.
    static std::string TitleOf(const std::string& project, bool modified);
    void UpdateTitle();

    // Restores the saved window placement and shows the frame.
    void RestoreWindowState();

    // The start-up message: from the first file view (0) or File > New Project (1).
    void OnStartup(int newProject);
    // Restarts the auto-save timer with the interval in minutes; 0 or less only stops it.
    // Returns the timer id, or the interval when it is not positive.
    int SetAutoSaveTimer(int minutes);
    // Publish > Build (F7): a direct build into the Output pane.
    void OnBuild();
    // Publish > Stop Build (Ctrl+F7): after confirmation the running build stops.
    void OnStopBuild();
    // The end of the user's session: a modified project is saved without asking.
    void OnEndSession(bool ending);

    // Edit > Undo and Redo: the document steps back or forward and both views are updated.
    void OnEditUndo();
    void OnEditRedo();
    // The Filters toolbar: filtering on or off, a filter chosen, the Filters Manager.
    void OnToggleFilter();
    void OnFilterSelected();
    void OnEditFilters();
    void OnViewColumns();
    // View > Refresh (F5): both views re-read their files.
    void OnViewRefresh();
    // View > Tasks and View > Output: a hidden pane shows with the focus, a shown one closes.
    void OnViewTasks();
    // Applies the looks of the preferences' Environment page to the window at once.
    void ApplyGuiThemes();
    void OnViewOutput();
    // Opens a project sheet at a page while no build runs; true when it ended with OK.
    // Preferences open at the page last closed with OK.
    bool ShowSheet(CProjectSheets::Sheet sheet, int page);
    // A click on a Tasks-pane item: a file command is posted, a sheet opens at its page.
    void OnTaskPanelNotify(int item);
    void OnRuntimeConfiguration();
    // The maker's page of a key: the configured host with "/route.php?pid=KEY".
    static std::string WebPageAddress(const std::string& key);
    void OpenWebPage(const std::string& key);
    void OnHelpContents();
    void OnHelpUsersGuide();
    void OnAppAbout();
    void OnAppExit();
    // After a converted project opened: the document checks its scripts for Lua 5.1 and the
    // report it wrote is opened.
    void OnPendingScriptCheck();
    // Enables and checks the commands by the document's and the active view's state.
    void UpdateCommands();

    // Lists every filter; the box shows the current one while filtering is on and that filter
    // exists (names compared without regard to case), else "No filter".
    void FillFiltersCombo();
    static constexpr const char* kNoFilterText = "No filter";
    // The status panes' texts: "3 selected (2 KB)", "12 items (Filtered)".
    static std::string SelectionPaneText(double count, double size);
    static std::string ItemsPaneText(int count, bool filtered);
    void UpdateStatusPanes();

    void LoadTaskPanelState();
    void SaveTaskPanelState();

    CHistoryEdit* OutputEdit() const { return m_output; }
    QDockWidget* OutputPane() const { return m_outputPane; }
    QDockWidget* TasksPane() const { return m_tasksPane; }
    QTreeWidget* TaskPanel() const { return m_taskPanel; }
    // The toolbar of that title (none for an unknown title). Standard and Filters are made with
    // the window; any other is made, hidden, when first asked for.
    QToolBar* ToolBar(const std::string& title);
    bool IsToolBarShown(const std::string& title) const;
    // Shows a toolbar (making it first) or hides it.
    void ShowToolBar(const std::string& title, bool shown);
    // One checkable entry per toolbar, in the order of the toolbar table, checked when it is
    // shown; choosing one shows or hides its toolbar. The View > Toolbars list and the
    // toolbars' context menu.
    const std::vector<QAction*>& ToolBarToggles();
    // Gives a command the keys (none: empty) at once and keeps them in the profile; the
    // keys are taken from any other command that had them.
    void SetCommandShortcut(int id, const QKeySequence& keys);
    // Every command gets its keys of the command table back.
    void ResetShortcuts();
    CFiltersComboBox* FiltersCombo() const { return m_filtersCombo; }
    QLabel* SelectionPane() const { return m_selectionPane; }
    QLabel* ItemsPane() const { return m_itemsPane; }
    QAction* Command(int id) const;
    // Runs HANDLER when the command is chosen; every command's handler is given this way.
    void OnCommand(int id, std::function<void()> handler);
    bool HasHandler(int id) const { return m_handled.count(id) != 0; }
    // The menu of a title of the command table ("&File"), and File's recent projects.
    QMenu* Menu(const std::string& title) const;
    QMenu* RecentFilesMenu() const { return m_recentMenu; }
    int PreferencesPage() const { return m_nPreferencesPage; }
    CMainTabbedView* TabbedView() const { return m_view; }
    bool IsAutoSaveRunning() const;

    // The toolbars' context menu: the toolbars to show, then Customize.
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateCommandBars();
    void CreateTaskPanel();
    void CreateStatusBar();
    QAction* MakeCommand(int id);
    QAction* AddCommand(QToolBar* bar, int id);
    void CreateMenus();
    void ConnectViews();
    void ShowOutputPane();
    void TogglePane(QDockWidget* pane);
    FrameState CurrentState() const;
    void RunDirectBuild();
    // Build with the BuildWithWizard preference: the publish wizard over the chosen configuration.
    void RunWizardBuild();
    // Raises or lowers the document's building flag; Build and Stop Build follow it.
    void SetBuilding(bool building);
    void SaveLayout();
    void SaveShortcuts();
    // Reads the user's keys, which the commands take when they are made.
    void LoadShortcuts();
    void RemovePreviewData();

    CDesignDoc& m_doc;
    CFileViewProvider* m_files;
    BuilderFactory m_makeBuilder;
    CPublishWizardServices m_publishServices;
    bool m_bCommandLineBuild = false;
    bool m_bOpenedWithFile = false;
    // Writes an autosave copy at every interval (its object name is "autoSaveTimer").
    QTimer* m_autoSaveTimer = nullptr;
    std::map<int, QAction*> m_commands;
    std::map<int, QKeySequence> m_userKeys;
    std::set<int> m_handled;
    std::map<std::string, QMenu*> m_menus;
    QMenu* m_recentMenu = nullptr;
    CProjectSheets* m_sheets = nullptr;
    int m_nPreferencesPage = 0;
    std::map<std::string, QToolBar*> m_toolbars;
    std::vector<QAction*> m_toolbarToggles;
    CHistoryEdit* m_output = nullptr;
    QDockWidget* m_outputPane = nullptr;
    QDockWidget* m_tasksPane = nullptr;
    QTreeWidget* m_taskPanel = nullptr;
    CFiltersComboBox* m_filtersCombo = nullptr;
    QLabel* m_selectionPane = nullptr;
    QLabel* m_itemsPane = nullptr;
    CMainTabbedView* m_view = nullptr;
};
