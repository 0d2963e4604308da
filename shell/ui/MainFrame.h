// The design window: menu bar and ten toolbars (a fresh start shows only Standard and
// Filters), the Tasks pane at the left, the Output pane at the bottom (closed until a build or
// View > Output opens it), the status bar with its selection and item-count panes, and the
// session's commands: the start-up message, the auto-save timer, Build (F7) into the Output
// pane, Stop Build and closing; the file views' commands go to the active tab's view, and the
// frame's own undo, redo, filter, columns, refresh and tab commands update both views. Toolbar and pane layout, task groups and the window's place
// are kept in the profile file "AppData.ini".
#pragma once

#include "shell/ui/FiltersComboBox.h"

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDesignDoc;
class CFileViewProvider;
class CHistoryEdit;
class CMainTabbedView;
class CSetupBuilderBase;
class CStartupDialog;
class QDockWidget;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command ids of the frame's own commands.
    enum : int {
        ID_PUBLISH_BUILD = 32777, ID_PUBLISH_STOPBUILD = 33035, ID_FILTER_COMBO = 33050, ID_FILTERS = 33051,
        ID_TOGGLE_FILTER = 33053, ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644, ID_VIEW_COLUMNS = 32958,
        ID_VIEW_REFRESH = 32837, ID_VIEW_ARCHIVE_TAB = 32838, ID_VIEW_EXTERNAL_TAB = 32839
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
    // Enables and checks the commands by the document's and the active view's state.
    void UpdateCommands();

    void FillFiltersCombo();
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
    QToolBar* ToolBar(const std::string& title) const;
    CFiltersComboBox* FiltersCombo() const { return m_filtersCombo; }
    QLabel* SelectionPane() const { return m_selectionPane; }
    QLabel* ItemsPane() const { return m_itemsPane; }
    QAction* Command(int id) const;
    CMainTabbedView* TabbedView() const { return m_view; }
    bool IsAutoSaveRunning() const { return m_nAutoSaveTimer != 0; }
    int AutoSaveIntervalMs() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateCommandBars();
    void CreateTaskPanel();
    void CreateStatusBar();
    QAction* MakeCommand(int id);
    QAction* AddCommand(QToolBar* bar, int id);
    void CreateMenus();
    void ConnectViews();
    void ShowOutputPane();
    void RunDirectBuild();
    // Raises or lowers the document's building flag; Build and Stop Build follow it.
    void SetBuilding(bool building);
    // The size of every file of the project, archive and external.
    uint64_t TotalFileSize() const;
    void SaveLayout();
    void RemovePreviewData();

    CDesignDoc& m_doc;
    CFileViewProvider* m_files;
    BuilderFactory m_makeBuilder;
    bool m_bCommandLineBuild = false;
    bool m_bOpenedWithFile = false;
    int m_nAutoSaveTimer = 0;
    std::map<int, QAction*> m_commands;
    std::map<std::string, QToolBar*> m_toolbars;
    CHistoryEdit* m_output = nullptr;
    QDockWidget* m_outputPane = nullptr;
    QDockWidget* m_tasksPane = nullptr;
    QTreeWidget* m_taskPanel = nullptr;
    CFiltersComboBox* m_filtersCombo = nullptr;
    QLabel* m_selectionPane = nullptr;
    QLabel* m_itemsPane = nullptr;
    CMainTabbedView* m_view = nullptr;
};
