/*
 * Builds the design window around one document and routes the user's commands to that document,
 * the file views, the project sheets and the build. Each command id has one shared QAction, and
 * UpdateCommands sets its state from the command table's rules and a snapshot of the document and
 * panes. The document's m_nBuildRunning is the shared lock: handlers that would change the project
 * test it, and SetBuilding sets and clears it around a build. The constructor makes its parts in a
 * fixed order, because later ones look up earlier ones, and then restores the saved layout.
 * Closing writes that layout back before the project is offered for saving.
 */
#include "shell/ui/MainFrame.h"

#include "builder/BuildConfigSnapshot.h"
#include "builder/SetupBuilderBase.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "builder/ui/SelectBuildConfiguration.h"
#include "common/DirectoryManager.h"
#include "common/TextFormatting.h"
#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/RecentFileList.h"
#include "platform/TextCase.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"
#include "screens/PreviewImageConverter.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/FileListView.h"
#include "shell/ui/FrameCommands.h"
#include "shell/ui/FrameStatusBar.h"
#include "shell/ui/MainTabbedView.h"
#include "shell/ui/StartupDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace {

// Profile places of the saved layout.
const char* const kLayoutSection = "CommandBars";
const char* const kLayoutEntry = "NormalLayout";
const char* const kPlacementEntry = "WindowPlacement";
// The toolbars that existed when the layout was saved, by title, separated by commas.
const char* const kToolbarsEntry = "Toolbars";
const char* const kAllToolbars = "*";
// The commands whose keys the user changed, one "id=keys" line each (keys in Qt's portable
// text, empty for none), hex-coded because keys such as "Ctrl+;" hold the profile's own marks.
const char* const kShortcutsEntry = "Shortcuts";
const char* const kTaskSection = "TaskPanelStates";
// The web site of the Help menu's pages; the host is a setting, the path and keys are fixed.
const char* const kWebSection = "Web";
const char* const kWebHostEntry = "Host";
const char* const kDefaultWebHost = "https://www.quentara.com";
// restoreState refuses a state saved under another version number, so raising this drops the
// layouts users have saved.
constexpr int kLayoutVersion = 1;

// Qt's state and geometry blobs are binary and the profile holds strings, so they are stored as
// hex digits. An empty entry turns back into an empty array, which the readers take as nothing
// saved.
std::string HexOf(const QByteArray& bytes) {
    return bytes.toHex().toStdString();
}

QByteArray BytesOfHex(const std::string& hex) {
    return QByteArray::fromHex(QByteArray::fromStdString(hex));
}

// The keys the command table gives a command.
QKeySequence TableKeys(int id) {
    // An id outside the table and a command without keys both give an empty sequence, which means
    // no shortcut.
    const FrameCommand* command = FindFrameCommand(id);
    return command && *command->keys ? QKeySequence(command->keys, QKeySequence::PortableText) : QKeySequence();
}

// The format must hold exactly one conversion, for a double. A result longer than 63 characters is
// cut.
std::string Printf(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

const std::vector<int>& CMainFrame::ViewCommands() {
    // Commands that the active file view carries out itself; CreateMenus gives them all the same
    // forwarding handler.
    static const std::vector<int> ids = {32773, 32952, 32774, 32775, 57634, 57635, 57637, 32809, 32953, 32892, 32947};
    return ids;
}

// The document must outlive the window, whose destructor still calls it. files may be null: the
// commands then have no icons, and the filter and column editors stay disabled.
CMainFrame::CMainFrame(CDesignDoc& document, CFileViewProvider* files, QWidget* parent)
    : QMainWindow(parent), m_doc(document), m_files(files) {
    m_openUrl = LaunchWithDesktop;
    setObjectName("MainFrame");
    m_doc.SetStateObserver([this] { UpdateTitle(); });
    UpdateTitle();
    CreateStatusBar();
    // Must come before the first command is made: MakeCommand reads m_userKeys when it creates an
    // action, so keys loaded later would not reach the actions that exist already.
    LoadShortcuts();
    CreateCommandBars();
    CreateTaskPanel();

    m_output = new CHistoryEdit;
    m_output->setObjectName("Output");
    m_output->m_bAcceptFocus = true;
    m_outputPane = new QDockWidget(tr("Output"), this);
    // saveState and restoreState recognise docks by their object names, so a renamed pane loses
    // its saved place.
    m_outputPane->setObjectName("Pane40002");
    m_outputPane->setWidget(m_output);
    addDockWidget(Qt::BottomDockWidgetArea, m_outputPane);
    m_outputPane->hide();

    m_view = new CMainTabbedView(m_doc, m_files, this);
    setCentralWidget(m_view);
    connect(m_view, &CMainTabbedView::SelectionChanged, this, &CMainFrame::UpdateStatusPanes);
    connect(m_view, &CMainTabbedView::SelectionChanged, this, &CMainFrame::UpdateCommands);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateCommands);
    ConnectViews();
    CreateMenus();

    resize(1000, 700);
    // The panes' sizes of a first start; a saved layout replaces them.
    resizeDocks({m_tasksPane}, {200}, Qt::Horizontal);
    resizeDocks({m_outputPane}, {120}, Qt::Vertical);
    const QByteArray state = BytesOfHex(GetProfileString(kLayoutSection, kLayoutEntry));
    if (!state.isEmpty()) {
        // The layout places only toolbars that exist: make those it was saved with (every one
        // when it does not say, as a layout saved while all were made at start).
        const QString made = ToQt(GetProfileString(kLayoutSection, kToolbarsEntry, kAllToolbars));
        for (const FrameToolbar& bar : FrameToolbars())
            if (made == kAllToolbars || made.split(',').contains(bar.title))
                ToolBar(bar.title);
        restoreState(state, kLayoutVersion);
    }
    LoadTaskPanelState();
    ApplyGuiThemes();
    UpdateStatusPanes();
    UpdateCommands();
}

// Takes back the observer, which captured this window; the document's next state change would
// otherwise call into a destroyed object.
CMainFrame::~CMainFrame() { m_doc.SetStateObserver({}); }

// A modified project "Demo" shows as "Demo*" in front of the program's name, an unmodified one as
// "Demo".
std::string CMainFrame::TitleOf(const std::string& project, bool modified) {
    return project + (modified ? "*" : "") + " - Varkona";
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(ToQt(TitleOf(m_doc.GetTitle(), m_doc.IsModified())));
}

void CMainFrame::CreateStatusBar() {
    setStatusBar(new CFrameStatusBar);
    m_selectionPane = new QLabel;
    m_selectionPane->setObjectName("SELECTED");
    // At least their classic widths, wider when a text needs it ("1 selected (1,000 bytes)"
    // does in most desktop fonts).
    m_selectionPane->setMinimumWidth(130);
    m_itemsPane = new QLabel;
    m_itemsPane->setObjectName("ITEMS");
    m_itemsPane->setMinimumWidth(100);
    // The project's statistics ("Project: 1,234 files (56.78 MB), 12 folders") widen it as needed.
    auto* spare = new QLabel;
    // ConnectViews finds the statistics label by this name, so the two places have to change
    // together.
    spare->setObjectName("Pane59142");
    spare->setMinimumWidth(200);
    // Permanent widgets, because QStatusBar hides ordinary ones while a message shows, and the
    // idle text is a message too.
    statusBar()->addPermanentWidget(m_selectionPane);
    statusBar()->addPermanentWidget(m_itemsPane);
    statusBar()->addPermanentWidget(spare);
}

// Makes the action if it does not exist yet and notes the id in m_handled. Connections add up: a
// second call for the same id leaves the first handler in place, and both run.
void CMainFrame::OnCommand(int id, std::function<void()> handler) {
    connect(MakeCommand(id), &QAction::triggered, this, std::move(handler));
    m_handled.insert(id);
}

// The key is the title as the table writes it, with its '&', such as "&View". An unknown title
// gives nullptr.
QMenu* CMainFrame::Menu(const std::string& title) const {
    auto it = m_menus.find(title);
    return it == m_menus.end() ? nullptr : it->second;
}

QAction* CMainFrame::Command(int id) const {
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

// The one place where command actions are created. Menus and toolbars share the action of an id,
// so enabling it or changing its keys shows in both. An id outside the table gets its number as
// text, and UpdateCommands passes over it, so it is not enabled there.
QAction* CMainFrame::MakeCommand(int id) {
    QAction* action = Command(id);
    if (!action) {
        const FrameCommand* command = FindFrameCommand(id);
        action = new QAction(command ? tr(command->text) : QString::number(id), this);
        action->setObjectName(QString::number(id));
        auto user = m_userKeys.find(id);
        // An entry in m_userKeys wins even when its keys are empty, so a shortcut the user removed
        // does not come back from the table.
        action->setShortcut(user != m_userKeys.end() ? user->second : TableKeys(id));
        if (m_files)
            action->setIcon(m_files->CommandIcon(id));
        // Enabled by its rule at the first update.
        action->setEnabled(false);
        m_commands[id] = action;
    }
    return action;
}

QAction* CMainFrame::AddCommand(QToolBar* bar, int id) {
    QAction* action = MakeCommand(id);
    bar->addAction(action);
    return action;
}

// Makes the menus, fills them in table order, creates the commands that stand in no menu and then
// connects the handlers. The toolbars must exist before this runs, because the filter box
// connected here is made along with one of them.
void CMainFrame::CreateMenus() {
    for (const char* title : FrameMenus()) {
        QMenu* menu = menuBar()->addMenu(tr(title));
        menu->setObjectName(QString(title).remove('&'));
        m_menus[title] = menu;
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
        if (std::string(title) == "&View") {
            // The toolbars' own list takes the place of View > Toolbars.
            QMenu* bars = menu->addMenu(tr("Tool&bars"));
            connect(bars, &QMenu::aboutToShow, this, [this, bars] {
                // Filled afresh at each opening, so that the check marks match the toolbars at
                // that moment. QMenu::clear deletes only actions the menu owns; the toggles belong
                // to the window and survive.
                bars->clear();
                for (QAction* toggle : ToolBarToggles())
                    bars->addAction(toggle);
            });
        }
    }
    for (const FrameCommand& command : FrameCommandTable()) {
        if (!*command.menu)
            continue;
        // Each menu named in the command table has to be listed in FrameMenus too: operator[]
        // would otherwise insert a null pointer, which is used just below.
        QMenu* menu = m_menus[command.menu];
        if (command.id == 0) {
            menu->addSeparator();
            continue;
        }
        if (command.id == 57665) {
            // The recent projects come before Exit; the application fills them.
            m_recentMenu = menu->addMenu(tr("Recent &Projects"));
            m_recentMenu->setObjectName("RecentProjects");
            menu->addSeparator();
        }
        menu->addAction(MakeCommand(command.id));
    }
    // Commands already made are returned unchanged; the rest are created here, so each id of the
    // table has an action. Callers such as UpdateCommands use Command(id) without testing for
    // null.
    for (const FrameCommand& command : FrameCommandTable())
        if (command.id != 0)
            MakeCommand(command.id);

    for (int id : ViewCommands())
        OnCommand(id, [this, id] {
            // Looked up at the time of the trigger, because the active view changes with the tab.
            // A command the view does not list, or has disabled since the last update, does
            // nothing. Without a view the list is empty, so the search fails before view is used.
            CFileListView* view = m_view->ActiveView();
            const std::vector<int> commands = view ? view->Commands() : std::vector<int>();
            if (std::find(commands.begin(), commands.end(), id) != commands.end() && view->IsCommandEnabled(id))
                view->OnCommand(id);
            UpdateCommands();
        });
    for (const FrameCommand& command : FrameCommandTable())
        if (command.sheet != CProjectSheets::none)
            OnCommand(command.id, [this, sheet = command.sheet, page = command.page] { ShowSheet(sheet, page); });
    const auto on = [this](int id, void (CMainFrame::*handler)()) { OnCommand(id, [this, handler] { (this->*handler)(); }); };
    on(ID_EDIT_UNDO, &CMainFrame::OnEditUndo);
    on(ID_EDIT_REDO, &CMainFrame::OnEditRedo);
    on(ID_TOGGLE_FILTER, &CMainFrame::OnToggleFilter);
    on(ID_FILTERS, &CMainFrame::OnEditFilters);
    on(ID_VIEW_COLUMNS, &CMainFrame::OnViewColumns);
    on(ID_VIEW_REFRESH, &CMainFrame::OnViewRefresh);
    on(ID_VIEW_TASKS, &CMainFrame::OnViewTasks);
    on(ID_VIEW_OUTPUT, &CMainFrame::OnViewOutput);
    on(ID_RUNTIME_CONFIGURATION, &CMainFrame::OnRuntimeConfiguration);
    on(ID_HELP_CONTENTS, &CMainFrame::OnHelpContents);
    on(ID_HELP_USERS_GUIDE, &CMainFrame::OnHelpUsersGuide);
    on(ID_APP_ABOUT, &CMainFrame::OnAppAbout);
    on(ID_APP_EXIT, &CMainFrame::OnAppExit);
    // The second word of each pair is the key that WebPageAddress puts at the end of the address.
    for (const auto& [id, key] : std::vector<std::pair<int, const char*>>{
             {32888, "vrk9home"}, {33010, "submitsupportticket"}, {33011, "vrk9forum"}})
        OnCommand(id, [this, key] { OpenWebPage(key); });
    // Connecting needs the filter box, which exists only once the Filters toolbar has been made.
    connect(m_filtersCombo, &CFiltersComboBox::filterChosen, this, &CMainFrame::OnFilterSelected);
    OnCommand(ID_VIEW_ARCHIVE_TAB, [this] { m_view->setCurrentIndex(CMainTabbedView::archiveFiles); });
    OnCommand(ID_VIEW_EXTERNAL_TAB, [this] { m_view->setCurrentIndex(CMainTabbedView::externalFiles); });
    QAction* statusBarToggle = Command(ID_VIEW_STATUS_BAR);
    statusBarToggle->setCheckable(true);
    // QAction flips its check mark before it emits triggered, so isChecked already holds the state
    // the user asked for.
    OnCommand(ID_VIEW_STATUS_BAR, [this, statusBarToggle] { statusBar()->setVisible(statusBarToggle->isChecked()); });
    for (int id : {ID_TOGGLE_FILTER, ID_VIEW_TASKS, ID_VIEW_OUTPUT})
        Command(id)->setCheckable(true);
    // The default context would answer these keys only while the main window is active; this one
    // also takes them when another window of the program is.
    for (int id : {ID_PUBLISH_BUILD, ID_PUBLISH_STOPBUILD})
        Command(id)->setShortcutContext(Qt::ApplicationShortcut);
    on(ID_PUBLISH_BUILD, &CMainFrame::OnBuild);
    on(ID_PUBLISH_STOPBUILD, &CMainFrame::OnStopBuild);
}

void CMainFrame::ConnectViews() {
    // Found by name in the status bar, so CreateStatusBar must have run. Both views write to this
    // one label, and the latest text stands.
    QLabel* statistics = statusBar()->findChild<QLabel*>("Pane59142");
    for (int kind : {CMainTabbedView::archiveFiles, CMainTabbedView::externalFiles}) {
        CFileListView* view = m_view->View(kind);
        if (!view)
            continue;
        connect(view, &CFileListView::startupRequested, this, [this] { OnStartup(0); });
        connect(view, &CFileListView::statisticsChanged, statistics, &QLabel::setText);
        connect(view, &CFileListView::statusTextChanged, this,
                [this](const QString& text) { statusBar()->showMessage(text); });
        connect(view, &CFileListView::undoRequested, this, &CMainFrame::OnEditUndo);
        connect(view, &CFileListView::redoRequested, this, &CMainFrame::OnEditRedo);
        // Opened once the drop has ended, not inside the view's drop handling.
        connect(
            view, &CFileListView::projectDropped, this,
            [this](const QString& path) {
                if (m_openProject)
                    m_openProject(FromQt(path));
            },
            Qt::QueuedConnection);
    }
}

// Copies what the rules need into plain values, so the rules never touch the window or the
// document. hasDocument keeps its default of true, since this window holds a document for as long
// as it exists.
FrameState CMainFrame::CurrentState() const {
    FrameState state;
    state.building = m_doc.m_nBuildRunning != 0;
    state.importing = m_doc.m_nImporting != 0;
    state.modified = m_doc.IsModified();
    state.undoStates = int(m_doc.GetUndoCount());
    state.redoStates = int(m_doc.GetRedoCount());
    state.recentFiles = m_hasRecentFiles && m_hasRecentFiles();
    state.filterOn = m_doc.m_nFilterOn != 0;
    // isVisible is false for both panes until the main window itself is on screen. Each menu
    // refreshes the commands as it opens, so the check marks are right by the time they can be
    // seen there.
    state.tasksShown = m_tasksPane->isVisible();
    state.outputShown = m_outputPane->isVisible();
    return state;
}

// Recomputes the state of every command that is in the table. It needs the view, both panes, the
// filter box and the status bar command, so it cannot run before the constructor has made them
// all.
void CMainFrame::UpdateCommands() {
    const FrameState state = CurrentState();
    CFileListView* view = m_view->ActiveView();
    const std::vector<int> commands = view ? view->Commands() : std::vector<int>();
    for (const auto& [id, action] : m_commands) {
        const FrameCommand* command = FindFrameCommand(id);
        if (!command)
            continue;
        // The table's rule gives the first answer, and for View commands the active view's answer
        // replaces it. The tests after that can only narrow it: a sheet command also needs a
        // provider with that page, and the filter and column editors need m_files.
        bool enabled = IsRuleEnabled(command->rule, state);
        if (command->rule == CommandRule::View)
            enabled = std::find(commands.begin(), commands.end(), id) != commands.end() && view->IsCommandEnabled(id);
        if (command->sheet != CProjectSheets::none)
            enabled = enabled && m_sheets && m_sheets->Provides(command->sheet, command->page);
        if (id == ID_FILTERS || id == ID_VIEW_COLUMNS)
            enabled = enabled && m_files;
        action->setEnabled(enabled);
        // setChecked emits toggled but not triggered, and the handlers listen to triggered, so
        // this refresh does not run any command. Checkable commands under rule None are left alone
        // here.
        if (action->isCheckable() && command->rule != CommandRule::None)
            action->setChecked(IsRuleChecked(command->rule, state));
    }
    // Asks isHidden and not isVisible, which would say false as long as the main window has not
    // been shown.
    Command(ID_VIEW_STATUS_BAR)->setChecked(!statusBar()->isHidden());
    if (m_recentMenu)
        m_recentMenu->setEnabled(IsRuleEnabled(CommandRule::M, state));
    m_filtersCombo->setEnabled(IsRuleEnabled(CommandRule::E, state));
}

// Returns true only when the user accepted the sheet. It repeats the tests that disable the menu
// commands, because the Tasks pane calls it directly and not through an action.
bool CMainFrame::ShowSheet(CProjectSheets::Sheet sheet, int page) {
    // Customize changes only the window, so it stays open to a running build.
    if ((m_doc.m_nBuildRunning && sheet != CProjectSheets::customize) || !m_sheets || !m_sheets->Provides(sheet, page))
        return false;
    // Preferences opens at the page remembered from the last time it was accepted, not at the page
    // passed in. A cancelled sheet leaves the remembered page as it was.
    int shown = sheet == CProjectSheets::preferences ? m_nPreferencesPage : page;
    const bool accepted = m_sheets->Show(sheet, shown, m_doc, this);
    if (accepted && sheet == CProjectSheets::preferences)
        m_nPreferencesPage = shown;
    UpdateStatusPanes();
    UpdateCommands();
    return accepted;
}

void CMainFrame::OnTaskPanelNotify(int item) {
    // Clicks on unknown items, and clicks while a build runs, are dropped here. A task's command
    // id must be in the command table, because the posted call uses its action without a null
    // test.
    const FrameTask* task = FindFrameTask(item);
    if (!task || m_doc.m_nBuildRunning)
        return;
    if (task->command != 0) {
        // Posted, so that it reaches the active file view after the click has been handled.
        QMetaObject::invokeMethod(this, [this, id = task->command] { Command(id)->trigger(); }, Qt::QueuedConnection);
        return;
    }
    ShowSheet(task->sheet, task->page);
}

// Closes a visible pane; otherwise shows it, brings it in front of panes tabbed at the same place
// and gives its content the focus. The update at the end sets the check mark from the pane's real
// state, whichever way the click had flipped it.
void CMainFrame::TogglePane(QDockWidget* pane) {
    if (pane->isVisible()) {
        pane->close();
    } else {
        pane->show();
        pane->raise();
        if (pane->widget())
            pane->widget()->setFocus();
    }
    UpdateCommands();
}

void CMainFrame::ApplyGuiThemes() {
    // The Environment page's looks, in its lists' order: the application's style (the one it
    // started with, Fusion, or the classic Windows style), where docked panes put their tabs,
    // the task pane's drawing and its animation.
    static const QString startStyle = QApplication::style()->name();
    const CPreferences& prefs = m_doc.m_Preferences;
    const char* const styles[] = {nullptr, "Fusion", "Windows"};
    // A value outside 1 and 2 falls back to 0, the start style: a stored 7 gives look 0 and never
    // indexes past the end of styles.
    const int look = prefs.GUIPaintTheme >= 1 && prefs.GUIPaintTheme <= 2 ? prefs.GUIPaintTheme : 0;
    const QString style = styles[look] ? QString(styles[look]) : startStyle;
    // Setting a style repolishes all widgets, so an unchanged one is left alone. The factory
    // returns null for a style this system does not offer, and the current one then stays.
    if (QApplication::style()->name().compare(style, Qt::CaseInsensitive) != 0)
        if (QStyle* made = QStyleFactory::create(style))
            QApplication::setStyle(made);
    setTabPosition(Qt::AllDockWidgetAreas, prefs.DockingPaneTheme == 2 ? QTabWidget::South : QTabWidget::North);
    m_taskPanel->setRootIsDecorated(prefs.TaskPanelTheme != 1);
    m_taskPanel->setAlternatingRowColors(prefs.TaskPanelTheme == 2);
    m_taskPanel->setAnimated(prefs.TaskPanelAnimation != 2);
    update();
}

void CMainFrame::OnViewTasks() { TogglePane(m_tasksPane); }

void CMainFrame::OnViewOutput() { TogglePane(m_outputPane); }

void CMainFrame::OnRuntimeConfiguration() {
    const std::string path = GetProgramFolder(0) + "molvenu.exe";
    if (!PathExists(path)) {
        ShowMessage("Could not locate the Runtime Configuration Utility:\n" + path, "Notice",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowWithDesktop(path);
}

// Drops the slashes at the end of the host, however many there are, so that exactly one stands
// before the path. The key is appended as it is and must need no escaping.
std::string CMainFrame::WebPageAddress(const std::string& key) {
    std::string host = GetProfileString(kWebSection, kWebHostEntry, kDefaultWebHost);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/route.php?pid=" + key;
}

void CMainFrame::OpenWebPage(const std::string& key) {
    const std::string address = WebPageAddress(key);
    // Strict mode makes a malformed address invalid, where the default mode would try to repair
    // it. A refused address and a failed launch end in the same message.
    const QUrl url(ToQt(address), QUrl::StrictMode);
    // Only a web address is handed to the desktop: the host comes from a settings file.
    const bool web = url.isValid() && (url.scheme() == "https" || url.scheme() == "http");
    if (!web || !m_openUrl(url))
        ShowMessage("Could not open Web page:\n" + address, "Open Error", MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnHelpContents() { m_doc.m_HelpTopics.ShowTopic("CONTENTS"); }

void CMainFrame::OnHelpUsersGuide() { m_doc.m_HelpTopics.ShowTopic("USERS_GUIDE"); }

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CMainFrame::OnPendingScriptCheck() {
    // A report that is not empty is handed to the desktop to open; an empty one means there is
    // nothing to show.
    const std::string report = m_doc.RunPendingScriptCheck();
    if (!report.empty())
        ShowWithDesktop(report);
}

void CMainFrame::OnAppExit() {
    // During a build the command does nothing, while closing the window by its frame gets the
    // message in closeEvent.
    if (!m_doc.m_nBuildRunning)
        close();
}

void CMainFrame::OnEditUndo() {
    // Tested again although the command is disabled in these cases, because the file views ask for
    // an undo by signal, past the action.
    if (m_doc.m_nBuildRunning || !m_doc.CanUndo())
        return;
    m_doc.Undo();
    m_view->UpdateAllViews(0);
    // Back at the state it was saved in, the project holds nothing to save.
    m_doc.SetModifiedFlag(!m_doc.IsAtSavedState());
    UpdateCommands();
}

void CMainFrame::OnEditRedo() {
    if (m_doc.m_nBuildRunning || !m_doc.CanRedo())
        return;
    m_doc.Redo();
    m_view->UpdateAllViews(0);
    // Back at the state it was saved in, the project holds nothing to save.
    m_doc.SetModifiedFlag(!m_doc.IsAtSavedState());
    UpdateCommands();
}

void CMainFrame::OnToggleFilter() {
    if (m_doc.m_nBuildRunning)
        return;
    // The flag changes first, because FillFiltersCombo reads it to decide whether the box names a
    // filter.
    m_doc.m_nFilterOn = m_doc.m_nFilterOn ? 0 : 1;
    FillFiltersCombo();
    m_view->UpdateAllViews(0);
    UpdateCommands();
}

void CMainFrame::OnFilterSelected() {
    // A filter chosen in the box is the one the lists show, so choosing it applies it; while a
    // build runs the lists stay as they are and the box says so again.
    if (!m_doc.m_nFilterOn) {
        if (m_doc.m_nBuildRunning) {
            FillFiltersCombo();
            return;
        }
        m_doc.m_nFilterOn = 1;
        UpdateCommands();
    }
    m_view->UpdateAllViews(0);
}

void CMainFrame::OnEditFilters() {
    // The box is refilled only when the editor reports true, since the names and their order may
    // then be different.
    if (m_files && !m_doc.m_nBuildRunning && m_files->EditFilters(m_doc, this))
        FillFiltersCombo();
}

void CMainFrame::OnViewColumns() {
    if (m_files)
        m_files->EditColumns(m_view->View(CMainTabbedView::archiveFiles), m_view->View(CMainTabbedView::externalFiles),
                             this);
}

void CMainFrame::OnViewRefresh() {
    for (int kind : {CMainTabbedView::archiveFiles, CMainTabbedView::externalFiles})
        if (CFileListView* view = m_view->View(kind))
            view->RefreshFiles();
}

void CMainFrame::CreateCommandBars() {
    for (const FrameToolbar& spec : FrameToolbars()) {
        QAction* toggle = new QAction(tr(spec.title), this);
        toggle->setObjectName(QString("Show") + spec.title);
        toggle->setCheckable(true);
        // Connected to triggered, so only a click shows or hides a toolbar; the setChecked calls
        // in ToolBarToggles do not.
        connect(toggle, &QAction::triggered, this, [this, title = std::string(spec.title)](bool shown) { ShowToolBar(title, shown); });
        // The toggles keep the order of FrameToolbars, because ToolBarToggles pairs the two lists
        // by index.
        m_toolbarToggles.push_back(toggle);
    }
    // A fresh start shows only Standard and, beside it, Filters; the other toolbars are made
    // when first shown, or before a saved layout that holds them is restored.
    ToolBar("Standard");
    ToolBar("Filters");
    if (auto* filters = qobject_cast<QToolButton*>(ToolBar("Filters")->widgetForAction(Command(ID_FILTERS))))
        filters->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    FillFiltersCombo();
}

// Returns the toolbar with this title, making it on the first request, or nullptr for a title
// outside the table. Apart from Standard and Filters a new toolbar starts hidden, so a caller that
// wants to see it must show it.
QToolBar* CMainFrame::ToolBar(const std::string& title) {
    if (auto it = m_toolbars.find(title); it != m_toolbars.end())
        return it->second;
    const FrameToolbar* spec = nullptr;
    for (const FrameToolbar& bar : FrameToolbars())
        if (title == bar.title)
            spec = &bar;
    if (!spec)
        return nullptr;
    auto* bar = new QToolBar(tr(spec->title), this);
    // The saved layout finds toolbars by object name. The plain title is used and not the
    // translated one, so a layout still fits after a change of language.
    bar->setObjectName(spec->title);
    m_toolbars[title] = bar;
    for (int id : spec->commands) {
        if (id == 0) {
            bar->addSeparator();
        } else if (id == ID_FILTER_COMBO) {
            bar->addWidget(new QLabel(tr("Filter:")));
            // The filter box is made only together with the toolbar that holds it.
            // FillFiltersCombo therefore accepts a missing box, while UpdateCommands counts on it.
            m_filtersCombo = new CFiltersComboBox(m_doc);
            m_filtersCombo->setObjectName("FiltersCombo");
            m_filtersCombo->setFixedWidth(300);
            bar->addWidget(m_filtersCombo);
        } else {
            AddCommand(bar, id);
        }
    }
    if (title != "Standard" && title != "Filters")
        bar->hide();
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

bool CMainFrame::IsToolBarShown(const std::string& title) const {
    auto it = m_toolbars.find(title);
    // isHidden tells whether the toolbar itself was hidden, and so gives the right answer before
    // the main window has been shown.
    return it != m_toolbars.end() && !it->second->isHidden();
}

void CMainFrame::ShowToolBar(const std::string& title, bool shown) {
    // A toolbar that was never made is hidden already; going on would create it just to hide it.
    if (!shown && !m_toolbars.count(title))
        return;
    if (QToolBar* bar = ToolBar(title))
        bar->setVisible(shown);
}

// Brings the check marks up to date before handing out the list, so call it again for each menu
// and do not keep its earlier state.
const std::vector<QAction*>& CMainFrame::ToolBarToggles() {
    for (size_t i = 0; i < m_toolbarToggles.size(); ++i)
        m_toolbarToggles[i]->setChecked(IsToolBarShown(FrameToolbars()[i].title));
    return m_toolbarToggles;
}

// The caller takes over the menu, so a new one is made each time. Its actions belong to the docks
// and the window and are not deleted with it.
QMenu* CMainFrame::createPopupMenu() {
    // Qt's own menu would list only the toolbars made so far.
    auto* menu = new QMenu(this);
    menu->addAction(m_tasksPane->toggleViewAction());
    menu->addAction(m_outputPane->toggleViewAction());
    menu->addSeparator();
    for (QAction* toggle : ToolBarToggles())
        menu->addAction(toggle);
    menu->addSeparator();
    menu->addAction(Command(ID_TOOLS_CUSTOMIZE));
    return menu;
}

void CMainFrame::SetCommandShortcut(int id, const QKeySequence& keys) {
    QAction* action = Command(id);
    if (!action)
        return;
    // Qt treats a key held by two enabled actions as ambiguous and triggers neither, so the new
    // owner takes it from the old one. Giving Ctrl+N to a second command leaves the first without
    // a shortcut. Empty keys just remove this command's shortcut.
    if (!keys.isEmpty())
        for (const auto& [other, otherAction] : m_commands)
            if (other != id && otherAction->shortcut() == keys)
                otherAction->setShortcut(QKeySequence());
    action->setShortcut(keys);
    SaveShortcuts();
}

void CMainFrame::ResetShortcuts() {
    // Forgets the loaded keys too, since MakeCommand would prefer them for an action created
    // later.
    m_userKeys.clear();
    for (const auto& [id, action] : m_commands)
        action->setShortcut(TableKeys(id));
    SaveShortcuts();
}

void CMainFrame::SaveShortcuts() {
    QByteArray lines;
    // Only differences from the table are stored, so later changes to the table still reach the
    // commands the user left alone. Command 100 moved to Ctrl+M becomes "100=Ctrl+M", and with its
    // shortcut removed it becomes "100=".
    for (const auto& [id, action] : m_commands)
        if (action->shortcut() != TableKeys(id))
            lines += QByteArray::number(id) + '=' + action->shortcut().toString(QKeySequence::PortableText).toUtf8() + '\n';
    WriteProfileString(kLayoutSection, kShortcutsEntry, HexOf(lines));
}

void CMainFrame::LoadShortcuts() {
    const QByteArray lines = BytesOfHex(GetProfileString(kLayoutSection, kShortcutsEntry));
    for (const QByteArray& line : lines.split('\n')) {
        // Cuts at the first '=', so keys that contain the sign survive: "100=Ctrl+=" gives id 100
        // and "Ctrl+=".
        const qsizetype mark = line.indexOf('=');
        bool isNumber = false;
        const int id = line.left(mark).toInt(&isNumber);
        // Skips lines without a mark or with a bad number, among them the empty piece after the
        // last newline. A line such as "100=" is kept, and its empty keys mean the user removed
        // the shortcut.
        if (mark < 0 || !isNumber)
            continue;
        m_userKeys[id] = QKeySequence(QString::fromUtf8(line.mid(mark + 1)), QKeySequence::PortableText);
    }
}

void CMainFrame::CreateTaskPanel() {
    m_taskPanel = new QTreeWidget;
    m_taskPanel->setObjectName("TaskPanel");
    m_taskPanel->setHeaderHidden(true);
    for (const FrameTaskGroup& group : FrameTaskGroups()) {
        auto* groupItem = new QTreeWidgetItem(m_taskPanel, QStringList(tr(group.caption)));
        groupItem->setData(0, Qt::UserRole, group.id);
        for (const FrameTask& task : group.items) {
            auto* item = new QTreeWidgetItem(groupItem, QStringList(tr(task.caption)));
            item->setData(0, Qt::UserRole, task.id);
        }
        groupItem->setExpanded(true);
    }
    connect(m_taskPanel, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Only tasks have a parent item. A click on a group heading is ignored here, so its id is
        // never looked up as a task.
        if (item->parent())
            OnTaskPanelNotify(item->data(0, Qt::UserRole).toInt());
    });
    m_tasksPane = new QDockWidget(tr("Tasks"), this);
    m_tasksPane->setObjectName("Pane40010");
    m_tasksPane->setWidget(m_taskPanel);
    addDockWidget(Qt::LeftDockWidgetArea, m_tasksPane);
}

void CMainFrame::LoadTaskPanelState() {
    for (int i = 0; i < m_taskPanel->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_taskPanel->topLevelItem(i);
        // Stored under the group's id and not its position, so the setting stays with its group if
        // the order changes. The default of -1 means nothing was saved, and the group stays
        // expanded as it was made.
        const int state =
            GetProfileInt(kTaskSection, "Group" + std::to_string(group->data(0, Qt::UserRole).toInt()), -1);
        if (state != -1)
            group->setExpanded(state != 0);
    }
}

void CMainFrame::SaveTaskPanelState() {
    for (int i = 0; i < m_taskPanel->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_taskPanel->topLevelItem(i);
        WriteProfileInt(kTaskSection, "Group" + std::to_string(group->data(0, Qt::UserRole).toInt()),
                        group->isExpanded() ? 1 : 0);
    }
}

void CMainFrame::FillFiltersCombo() {
    if (!m_filtersCombo)
        return;
    // Keeps clear, addItem and setCurrentIndex from announcing a new index, so that a refill is
    // not taken for a choice by the user.
    const QSignalBlocker quiet(m_filtersCombo);
    m_filtersCombo->clear();
    // The box names a filter only while that filter decides what the lists show.
    m_filtersCombo->setPlaceholderText(tr(kNoFilterText));
    int selection = -1;
    auto& filters = m_doc.m_Filters.GetFilters();
    for (size_t i = 0; i < filters.GetCount(); ++i) {
        m_filtersCombo->addItem(ToQt(filters[i]->m_strName));
        // The first name that matches without regard to ASCII case wins; a current filter that is
        // no longer in the list leaves the selection at -1.
        if (selection < 0 && AsciiEqualNoCase(filters[i]->m_strName, m_doc.m_strCurrentFilter))
            selection = int(i);
    }
    // With three filters and the second one current, the index is 1 while the filter is on. While
    // it is off the index is -1, and the box shows its placeholder.
    m_filtersCombo->setCurrentIndex(m_doc.m_nFilterOn ? selection : -1);
}

// Steps at 1024 and 1048576 bytes, with kilobytes rounded to whole numbers: 3 files of 1536 bytes
// together give "3 selected (2 KB)", and 1572864 bytes show as "1.50 MB". Just below the upper
// step, 1048575 bytes still read "1024 KB".
std::string CMainFrame::SelectionPaneText(double count, double size) {
    std::string sizeText;
    if (size < 1024)
        sizeText = FormatNumberWithGroups(size) + " bytes";
    else if (size < 1048576)
        sizeText = Printf("%1.0f KB", size / 1024);
    else
        sizeText = Printf("%2.2f MB", size / 1048576);
    return Printf("%.0f", count) + " selected (" + sizeText + ")";
}

std::string CMainFrame::ItemsPaneText(int count, bool filtered) {
    return std::to_string(count) + " items" + (filtered ? " (Filtered)" : "");
}

void CMainFrame::UpdateStatusPanes() {
    const CMainTabbedView::SelectionStats stats = m_view->GetSelectionStats();
    m_selectionPane->setText(ToQt(SelectionPaneText(stats.count, stats.size)));
    m_itemsPane->setText(ToQt(ItemsPaneText(m_view->GetItemCount(), m_doc.m_nFilterOn != 0)));
}

void CMainFrame::RestoreWindowState() {
    const QByteArray geometry = BytesOfHex(GetProfileString(kLayoutSection, kPlacementEntry));
    // Without a saved geometry the size set in the constructor stands.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    show();
    // Qt moves a restored window only when none of it is on a screen: one saved on a larger
    // screen would keep its title bar's buttons, the status bar and the Output pane out of sight.
    // Fitted once shown, when the window system has told the frame it draws.
    FitWindowToScreen(this);
}

void CMainFrame::SaveLayout() {
    std::string made;
    // Lists the toolbars that exist, hidden ones included, because the saved state holds their
    // places too. The constructor has to make the same ones before it can restore that state.
    for (const FrameToolbar& bar : FrameToolbars())
        if (m_toolbars.count(bar.title))
            made += std::string(made.empty() ? "" : ",") + bar.title;
    WriteProfileString(kLayoutSection, kToolbarsEntry, made);
    WriteProfileString(kLayoutSection, kLayoutEntry, HexOf(saveState(kLayoutVersion)));
    WriteProfileString(kLayoutSection, kPlacementEntry, HexOf(saveGeometry()));
}

// Decides what happens once the window is up: a command line build goes first, then a file the
// program was opened with, then the preferences. newProject 1 forces the dialog with option 0
// preset, whatever StartupOption says. A StartupOption other than 0 and 1 opens nothing.
void CMainFrame::OnStartup(int newProject) {
    if (m_bCommandLineBuild) {
        // Queued, so that the build starts after the view's startup signal has returned. This path
        // leaves before the autosave timer is set.
        QMetaObject::invokeMethod(this, &CMainFrame::OnBuild, Qt::QueuedConnection);
        return;
    }
    if (m_bOpenedWithFile) {
        // The flag holds for one call; the next startup request goes the normal way through the
        // preferences.
        m_bOpenedWithFile = false;
        return;
    }
    const CPreferences& prefs = m_doc.m_Preferences;
    if (prefs.AutoSaveEnabled)
        SetAutoSaveTimer(prefs.AutoSaveInterval);
    if (prefs.StartupOption == 0 || newProject == 1) {
        const int startOption = newProject == 1 ? 0 : GetProfileInt("Value", "StartOption", 0);
        CStartupDialog dialog(startOption, prefs.ShowProjWizard, this);
        // A runner set in m_runStartupDialog takes the place of the modal loop. Either way the
        // answers are read from the dialog afterwards.
        const int result = m_runStartupDialog ? m_runStartupDialog(dialog) : dialog.DoModal();
        // After a cancel neither the option nor the wizard choice is stored.
        if (result != IDOK)
            return;
        // A forced new project started from a preset option, so it must not replace the choice
        // remembered for the next start.
        if (newProject != 1)
            WriteProfileInt("Value", "StartOption", dialog.GetOption());
        m_doc.m_Preferences.ShowProjWizard = dialog.GetShowWizard();
        m_doc.m_Preferences.Save();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (dialog.GetOption() == CStartupDialog::newProject && m_newProject)
            m_newProject(dialog.GetShowWizard() != 0);
        else if (dialog.GetOption() == CStartupDialog::openProject && m_openProject)
            m_openProject(dialog.GetChosenFile());
        QApplication::restoreOverrideCursor();
    } else if (prefs.StartupOption == 1) {
        const std::vector<std::string> recent = ReadRecentFiles();
        if (!recent.empty() && m_openProject) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_openProject(recent.front());
            QApplication::restoreOverrideCursor();
        }
    }
}

// Restarts the autosave with a new interval, reusing one timer. Returns the timer's id, or the
// argument itself when 0 or less turned the saving off. An interval of 10 minutes runs as 600000
// ms.
int CMainFrame::SetAutoSaveTimer(int minutes) {
    if (!m_autoSaveTimer) {
        m_autoSaveTimer = new QTimer(this);
        m_autoSaveTimer->setObjectName("autoSaveTimer");
        connect(m_autoSaveTimer, &QTimer::timeout, this, [this] { m_doc.AutoSave(); });
    }
    m_autoSaveTimer->stop();
    if (minutes <= 0)
        return minutes;
    m_autoSaveTimer->start(std::chrono::milliseconds(int64_t(minutes) * 60000));
    return m_autoSaveTimer->timerId();
}

bool CMainFrame::IsAutoSaveRunning() const {
    return m_autoSaveTimer && m_autoSaveTimer->isActive();
}

void CMainFrame::ShowOutputPane() {
    if (m_outputPane->isHidden())
        m_outputPane->show();
    // The pane may be showing but lie behind another one tabbed at the same place, so it is raised
    // in either case.
    m_outputPane->raise();
    m_output->setFocus();
}

void CMainFrame::OnBuild() {
    // The startup code also posts this call, past the command's enabled state, so a running build
    // is tested for here as well.
    if (m_doc.m_nBuildRunning)
        return;
    if (m_doc.m_Preferences.BuildWithWizard)
        RunWizardBuild();
    else
        RunDirectBuild();
}

void CMainFrame::RunWizardBuild() {
    // Set before the configuration is chosen, so that the commands are locked through that dialog
    // and the wizard. A cancelled choice falls through to the reset below.
    SetBuilding(true);
    if (CBuildConfig* config = ChooseBuildConfiguration(m_doc.m_BuildConfigMgr, m_doc.m_strActiveBuildConfig, this)) {
        m_doc.SetBuiltInConstants(config);
        RunPublishWizard(m_doc, config, this, m_publishServices);
    }
    SetBuilding(false);
}

// Builds without the wizard: asks its questions, then runs the builder and reports the result. The
// build flag is on from the first question, so each early way out must clear it again, which
// finish does.
void CMainFrame::RunDirectBuild() {
    const CPreferences& prefs = m_doc.m_Preferences;
    const bool live = prefs.ReportStatusDuringBuild != 0;
    // Stays null when no maker is set or the maker returns none; finish and the steps before the
    // build allow for that.
    std::unique_ptr<CSetupBuilderBase> builder =
        m_makeBuilder ? m_makeBuilder(live, m_doc, m_output) : std::unique_ptr<CSetupBuilderBase>();
    ShowOutputPane();
    SetBuilding(true);
    // Without live reporting the builder's log reaches the Output pane only here, so it is read
    // before the builder is destroyed. Line ends are reduced to a plain newline for the editor.
    const auto finish = [&] {
        if (!live)
            m_output->setPlainText(builder ? ToQt(builder->GetLogText()).replace("\r\n", "\n") : QString());
        SetBuilding(false);
        builder.reset();
    };
    if (prefs.BuildConfirm &&
        ShowMessage("Are you sure you want to start the build process?", "Confirm", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
        return finish();

    CBuildConfig* config = ChooseBuildConfiguration(m_doc.m_BuildConfigMgr, m_doc.m_strActiveBuildConfig, this);
    if (!config)
        return finish();
    // Set before the output folder and file name are expanded below, so that the constants come
    // from the configuration just chosen.
    m_doc.SetBuiltInConstants(config);

    const std::string folder = WithoutTrailingSeparators(m_doc.ExpandDesignTimePath(config->OutputFolder));
    const std::string outputFile = folder + "/" + m_doc.ExpandDesignTimePath(config->Filename);
    // Yes agrees to the replacing; the build's commit does it, once the new setup and its
    // segments are whole, so a build that fails leaves the old setup and its segments as
    // they were.
    if (PathExists(outputFile) &&
        ShowMessage("\r\n" + outputFile + "\r\n\r\nThis file already exists. Do you want to overwrite it?",
                    "Output File Exists", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return finish();
    m_output->clear();
    m_output->setReadOnly(true);
    // Asks from 2147483648 bytes (2 GB) on, and only when the output is not split into segments;
    // one byte less passes without a question.
    if (m_doc.GetTotalFileSize() >= 0x80000000ull && config->SegmentSizeMode == CBuildConfig::SEGMENTS_NONE &&
        ShowMessage("Your project size is greater then 2GB. A file this large\r\nwill cause problems on many "
                    "operating systems. Please \r\nconsider altering the 'Segment size' under\r\nPublish > "
                    "Settings.\r\n\r\nWould you like to continue?",
                    "Warning", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return finish();
    // Comes after the last question, so a build the user calls off does not cause an autosave.
    if (prefs.AutoSaveEnabled)
        m_doc.AutoSave();

    if (!builder) {
        // This way out does not use finish, which without live reporting would replace the line
        // with an empty log.
        m_output->AppendLine("The build engine is not complete yet: nothing was built.", true);
        SetBuilding(false);
        return;
    }
    int result;
    {
        // The inner block ends the snapshot's life as soon as Build returns, before the result is
        // acted on.
        CBuildConfigSnapshot snapshot(*config);
        CVRK7BuildSettings settings;
        settings.m_pBuildConfig = config;
        result = builder->Build(&settings);
    }
    if (result == 0 && prefs.OpenFolderAfterBuild)
        ShowWithDesktop(folder);
    finish();
    // The builder's own messages go with it; a build that did not end well says so until the
    // next message, never "Ready".
    if (result == CSetupBuilderBase::kErrCancelled)
        statusBar()->showMessage(ToQt(CSetupBuilderBase::kCancelledText));
    else if (result != 0)
        statusBar()->showMessage(tr("Build failed with error %1: the Output pane says why.").arg(result));
}

void CMainFrame::SetBuilding(bool building) {
    // The flag has to change before the update, because the rules read it through CurrentState.
    m_doc.m_nBuildRunning = building ? 1 : 0;
    UpdateCommands();
}

void CMainFrame::OnStopBuild() {
    // Only the flag changes here. The commands are brought back by SetBuilding(false), once the
    // running build has returned to its caller.
    if (ShowMessage("Are you sure that you want to abort the build?", "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_doc.m_nBuildRunning = 0;
}

void CMainFrame::OnEndSession(bool ending) {
    // Saves under the project's own path without asking, as the session is going away. Nothing is
    // written when the end was called off or there are no changes.
    if (ending && m_doc.IsModified())
        m_doc.OnSaveDocument(m_doc.GetPathName());
}

void CMainFrame::RemovePreviewData() {
    // Only the folders this run made for its previews: whatever else stands in the temporary
    // folder, at whichever name, may be another user's.
    RemovePreviewImageFolders();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_doc.m_nBuildRunning) {
        ShowMessage("You cannot exit while your setup is being generated.\nSelect Publish | Stop Build to stop the "
                    "build first.",
                    "Notice", MB_OK | MB_ICONEXCLAMATION);
        event->ignore();
        return;
    }
    // Panel state and layout are written before the question about saving, so they are kept even
    // if the user then cancels and the window stays open.
    SaveTaskPanelState();
    SaveLayout();
    RemovePreviewData();
    // The window stays open, with the project, when the user cancels or the save fails.
    if (!m_doc.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}
