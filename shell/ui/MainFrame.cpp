#include "shell/ui/MainFrame.h"

#include "builder/BuildConfigSnapshot.h"
#include "builder/config/BuildConfig.h"
#include "builder/SetupBuilderBase.h"
#include "builder/VRK7BuildSettings.h"
#include "common/TextFormatting.h"
#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"
#include "shell/ui/FileListView.h"
#include "shell/ui/MainTabbedView.h"
#include "shell/ui/StartupDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Profile places of the saved layout.
const char* const kLayoutSection = "CommandBars";
const char* const kLayoutEntry = "NormalLayout";
const char* const kPlacementEntry = "WindowPlacement";
const char* const kTaskSection = "TaskPanelStates";
constexpr int kLayoutVersion = 1;

struct ToolbarSpec {
    const char* title;
    std::vector<int> commands; // 0 = separator
};

// The ten toolbars in their order of creation.
const std::vector<ToolbarSpec>& Toolbars() {
    static const std::vector<ToolbarSpec> bars = {
        {"Standard", {57600, 57601, 57603, 0, 32773, 32952, 32774, 32775, 0, 57643, 57644, 0, 33044, 32777, 0, 32816}},
        {"File", {57600, 57601, 57603, 32887}},
        {"Edit", {57643, 57644, 0, 57635, 57634, 57637, 0, 32809, 32953, 0, 32785}},
        {"Project",
         {32773, 32952, 32774, 32775, 0, 33069, 33070, 33071, 33072, 33073, 33145, 0, 32783, 32862, 0, 32794, 33038}},
        {"Resources", {32786, 33040, 33041, 33042, 33043}},
        {"Uninstall", {32781, 33085, 33076, 33077, 33078, 0, 33046, 33045}},
        {"Publish", {32777, 33035, 33044}},
        {"Tools", {32805, 32912, 32911, 32947, 32813}},
        {"Help", {32816, 32888, 33010, 33011, 57664}},
        {"Filters", {33050, 0, 33053, 33051}},
    };
    return bars;
}

// Texts of the commands; a command without one shows its id.
const std::map<int, const char*>& CommandTexts() {
    static const std::map<int, const char*> texts = {
        {57600, "New Project"},         {57601, "Open..."},
        {57603, "Save"},                {32887, "Properties..."},
        {57643, "Undo"},                {57644, "Redo"},
        {57635, "Cut"},                 {57634, "Copy"},
        {57637, "Paste"},               {32809, "Select All"},
        {32953, "Invert Selection"},    {32785, "Preferences..."},
        {32773, "Add Files..."},        {32952, "Add Folder Reference..."},
        {32774, "Remove Selected"},     {32775, "File Properties..."},
        {33069, "Session Variables..."}, {33070, "Background Window..."},
        {33071, "System Requirements..."}, {33072, "Log Files..."},
        {33073, "Packages..."},         {33145, "Languages..."},
        {32777, "Build"},               {33035, "Stop Build"},
        {33044, "Publish Settings..."}, {32816, "Help Topics"},
        {33053, "Apply Filter"},        {33051, "Filters..."},
        {32892, "Open Selected File"},  {32947, "Calculate File CRC..."},
        {32958, "Columns..."},          {32837, "Refresh"},
        {32838, "Archive Tab"},         {32839, "External Tab"},
    };
    return texts;
}

struct TaskGroup {
    int id;
    const char* caption;
    std::vector<std::pair<int, const char*>> items;
};

const std::vector<TaskGroup>& TaskGroups() {
    static const std::vector<TaskGroup> groups = {
        {40011, "Files",
         {{40012, "Add Files"}, {40013, "Add Folder Reference"}, {40014, "Remove Selected Files"},
          {40015, "Edit File Properties"}}},
        {40016, "Settings",
         {{40017, "Session Variables"}, {40018, "Background Window"}, {40019, "System Requirements"},
          {40020, "Log Files"}, {40022, "Packages"}, {40023, "Languages"}}},
        {40024, "Screens",
         {{40025, "Project Theme"}, {40026, "Before Installing"}, {40027, "While Installing"},
          {40028, "After Installing"}}},
        {40029, "Actions",
         {{40030, "On Startup"}, {40031, "On Pre Install"}, {111, "On Install Error"}, {40032, "On Post Install"},
          {40033, "On Shutdown"}}},
        {40034, "Resources",
         {{40035, "Dependencies"}, {40036, "Primer Files"}, {40037, "Global Functions"}, {40038, "Script Files"},
          {40039, "Plugins"}}},
        {40040, "Uninstall",
         {{40041, "Settings"}, {40047, "Background Window"}, {40042, "Control Panel"}, {40043, "Shortcuts"},
          {40044, "Log Files"}, {40045, "Screens"}, {40046, "Actions"}}},
    };
    return groups;
}

std::string HexOf(const QByteArray& bytes) {
    return bytes.toHex().toStdString();
}

QByteArray BytesOfHex(const std::string& hex) {
    return QByteArray::fromHex(QByteArray::fromStdString(hex));
}

std::string Printf(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

const std::vector<int>& CMainFrame::ViewCommands() {
    static const std::vector<int> ids = {32773, 32952, 32774, 32775, 57634, 57635, 57637, 32809, 32953, 32892, 32947};
    return ids;
}

CMainFrame::CMainFrame(CDesignDoc& document, CFileViewProvider* files, QWidget* parent)
    : QMainWindow(parent), m_doc(document), m_files(files) {
    setWindowTitle("Varkona");
    setObjectName("MainFrame");
    CreateStatusBar();
    CreateCommandBars();
    CreateTaskPanel();

    m_output = new CHistoryEdit;
    m_output->setObjectName("Output");
    m_output->m_bAcceptFocus = true;
    m_outputPane = new QDockWidget(tr("Output"), this);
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
    const QByteArray state = BytesOfHex(GetProfileString(kLayoutSection, kLayoutEntry));
    if (!state.isEmpty())
        restoreState(state, kLayoutVersion);
    LoadTaskPanelState();
    UpdateStatusPanes();
    UpdateCommands();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateStatusBar() {
    m_selectionPane = new QLabel;
    m_selectionPane->setObjectName("SELECTED");
    m_selectionPane->setFixedWidth(130);
    m_itemsPane = new QLabel;
    m_itemsPane->setObjectName("ITEMS");
    m_itemsPane->setFixedWidth(100);
    auto* spare = new QLabel;
    spare->setObjectName("Pane59142");
    spare->setFixedWidth(200);
    statusBar()->addPermanentWidget(m_selectionPane);
    statusBar()->addPermanentWidget(m_itemsPane);
    statusBar()->addPermanentWidget(spare);
}

QAction* CMainFrame::Command(int id) const {
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

QAction* CMainFrame::MakeCommand(int id) {
    QAction* action = Command(id);
    if (!action) {
        auto text = CommandTexts().find(id);
        action = new QAction(text == CommandTexts().end() ? QString::number(id) : tr(text->second), this);
        action->setObjectName(QString::number(id));
        if (m_files)
            action->setIcon(m_files->CommandIcon(id));
        // Commands that belong to other windows stay disabled until those windows exist.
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

void CMainFrame::CreateMenus() {
    const auto shortcut = [this](int id, QKeySequence keys) { MakeCommand(id)->setShortcut(keys); };
    shortcut(57643, QKeySequence(Qt::CTRL | Qt::Key_Z));
    shortcut(57644, QKeySequence(Qt::CTRL | Qt::Key_Y));
    shortcut(57635, QKeySequence(Qt::CTRL | Qt::Key_X));
    shortcut(57634, QKeySequence(Qt::CTRL | Qt::Key_C));
    shortcut(57637, QKeySequence(Qt::CTRL | Qt::Key_V));
    shortcut(32809, QKeySequence(Qt::CTRL | Qt::Key_A));
    shortcut(32953, QKeySequence(Qt::CTRL | Qt::Key_I));
    shortcut(32773, QKeySequence(Qt::Key_Insert));
    shortcut(32952, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    shortcut(32774, QKeySequence(Qt::Key_Delete));
    shortcut(32775, QKeySequence(Qt::CTRL | Qt::Key_Return));
    shortcut(32892, QKeySequence(Qt::CTRL | Qt::Key_D));
    shortcut(32838, QKeySequence(Qt::CTRL | Qt::Key_1));
    shortcut(32839, QKeySequence(Qt::CTRL | Qt::Key_2));
    shortcut(32837, QKeySequence(Qt::Key_F5));

    QAction* publish = menuBar()->actions().value(0);
    const auto menu = [&](const char* title, std::vector<int> ids) {
        QMenu* menu = new QMenu(tr(title), this);
        menuBar()->insertMenu(publish, menu);
        for (int id : ids)
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(MakeCommand(id));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
        return menu;
    };
    menu("&Edit", {57643, 57644, 0, 57635, 57634, 57637, 0, 32809, 32953, 0, 32785});
    menu("&View", {ID_VIEW_ARCHIVE_TAB, ID_VIEW_EXTERNAL_TAB, 0, ID_VIEW_COLUMNS, ID_VIEW_REFRESH});
    menu("&Project", {32773, 32952, 32774, 32775});
    menuBar()->addMenu(tr("&Tools"))->addActions({MakeCommand(32947), MakeCommand(32892)});

    for (int id : ViewCommands())
        connect(MakeCommand(id), &QAction::triggered, this, [this, id] {
            CFileListView* view = m_view->ActiveView();
            const std::vector<int> commands = view ? view->Commands() : std::vector<int>();
            if (std::find(commands.begin(), commands.end(), id) != commands.end() && view->IsCommandEnabled(id))
                view->OnCommand(id);
            UpdateCommands();
        });
    connect(Command(ID_EDIT_UNDO), &QAction::triggered, this, &CMainFrame::OnEditUndo);
    connect(Command(ID_EDIT_REDO), &QAction::triggered, this, &CMainFrame::OnEditRedo);
    QAction* toggle = Command(ID_TOGGLE_FILTER);
    toggle->setCheckable(true);
    connect(toggle, &QAction::triggered, this, &CMainFrame::OnToggleFilter);
    connect(Command(ID_FILTERS), &QAction::triggered, this, &CMainFrame::OnEditFilters);
    connect(m_filtersCombo, &CFiltersComboBox::filterChosen, this, &CMainFrame::OnFilterSelected);
    connect(MakeCommand(ID_VIEW_COLUMNS), &QAction::triggered, this, &CMainFrame::OnViewColumns);
    connect(MakeCommand(ID_VIEW_REFRESH), &QAction::triggered, this, &CMainFrame::OnViewRefresh);
    connect(MakeCommand(ID_VIEW_ARCHIVE_TAB), &QAction::triggered, this,
            [this] { m_view->setCurrentIndex(CMainTabbedView::archiveFiles); });
    connect(MakeCommand(ID_VIEW_EXTERNAL_TAB), &QAction::triggered, this,
            [this] { m_view->setCurrentIndex(CMainTabbedView::externalFiles); });
    for (int id : {ID_VIEW_COLUMNS, ID_VIEW_REFRESH, ID_VIEW_ARCHIVE_TAB, ID_VIEW_EXTERNAL_TAB})
        Command(id)->setEnabled(true);
}

void CMainFrame::ConnectViews() {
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

void CMainFrame::UpdateCommands() {
    const bool idle = !m_doc.m_nBuildRunning;
    CFileListView* view = m_view->ActiveView();
    const std::vector<int> commands = view ? view->Commands() : std::vector<int>();
    for (int id : ViewCommands())
        Command(id)->setEnabled(std::find(commands.begin(), commands.end(), id) != commands.end() &&
                                view->IsCommandEnabled(id));
    Command(ID_EDIT_UNDO)->setEnabled(idle && m_doc.CanUndo());
    Command(ID_EDIT_REDO)->setEnabled(idle && m_doc.CanRedo());
    Command(ID_TOGGLE_FILTER)->setEnabled(idle);
    Command(ID_TOGGLE_FILTER)->setChecked(m_doc.m_nFilterOn != 0);
    Command(ID_FILTERS)->setEnabled(idle && m_files);
    m_filtersCombo->setEnabled(idle);
}

void CMainFrame::OnEditUndo() {
    if (m_doc.m_nBuildRunning || !m_doc.CanUndo())
        return;
    m_doc.Undo();
    m_view->UpdateAllViews(0);
    m_doc.SetModifiedFlag();
    UpdateCommands();
}

void CMainFrame::OnEditRedo() {
    if (m_doc.m_nBuildRunning || !m_doc.CanRedo())
        return;
    m_doc.Redo();
    m_view->UpdateAllViews(0);
    m_doc.SetModifiedFlag();
    UpdateCommands();
}

void CMainFrame::OnToggleFilter() {
    if (m_doc.m_nBuildRunning)
        return;
    m_doc.m_nFilterOn = m_doc.m_nFilterOn ? 0 : 1;
    m_view->UpdateAllViews(0);
    UpdateCommands();
}

void CMainFrame::OnFilterSelected() {
    if (m_doc.m_nFilterOn)
        m_view->UpdateAllViews(0);
}

void CMainFrame::OnEditFilters() {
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
    QMenu* publish = menuBar()->addMenu(tr("&Publish"));
    for (const ToolbarSpec& spec : Toolbars()) {
        auto* bar = new QToolBar(tr(spec.title), this);
        bar->setObjectName(spec.title);
        m_toolbars[spec.title] = bar;
        for (int id : spec.commands) {
            if (id == 0) {
                bar->addSeparator();
            } else if (id == ID_FILTER_COMBO) {
                bar->addWidget(new QLabel(tr("Filter:")));
                m_filtersCombo = new CFiltersComboBox(m_doc);
                m_filtersCombo->setObjectName("FiltersCombo");
                m_filtersCombo->setFixedWidth(300);
                bar->addWidget(m_filtersCombo);
            } else {
                AddCommand(bar, id);
            }
        }
        addToolBar(Qt::TopToolBarArea, bar);
        // A fresh start shows only Standard and, beside it, Filters.
        if (std::string(spec.title) != "Standard" && std::string(spec.title) != "Filters")
            bar->hide();
    }
    if (auto* filters = qobject_cast<QToolButton*>(ToolBar("Filters")->widgetForAction(Command(ID_FILTERS))))
        filters->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QAction* build = Command(ID_PUBLISH_BUILD);
    build->setShortcut(QKeySequence(Qt::Key_F7));
    build->setShortcutContext(Qt::ApplicationShortcut);
    build->setEnabled(true);
    connect(build, &QAction::triggered, this, &CMainFrame::OnBuild);
    QAction* stop = Command(ID_PUBLISH_STOPBUILD);
    stop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
    stop->setShortcutContext(Qt::ApplicationShortcut);
    connect(stop, &QAction::triggered, this, &CMainFrame::OnStopBuild);
    publish->addAction(build);
    publish->addAction(stop);
    FillFiltersCombo();
}

QToolBar* CMainFrame::ToolBar(const std::string& title) const {
    auto it = m_toolbars.find(title);
    return it == m_toolbars.end() ? nullptr : it->second;
}

void CMainFrame::CreateTaskPanel() {
    m_taskPanel = new QTreeWidget;
    m_taskPanel->setObjectName("TaskPanel");
    m_taskPanel->setHeaderHidden(true);
    for (const TaskGroup& group : TaskGroups()) {
        auto* groupItem = new QTreeWidgetItem(m_taskPanel, QStringList(tr(group.caption)));
        groupItem->setData(0, Qt::UserRole, group.id);
        for (const auto& [id, caption] : group.items) {
            auto* item = new QTreeWidgetItem(groupItem, QStringList(tr(caption)));
            item->setData(0, Qt::UserRole, id);
        }
        groupItem->setExpanded(true);
    }
    m_tasksPane = new QDockWidget(tr("Tasks"), this);
    m_tasksPane->setObjectName("Pane40010");
    m_tasksPane->setWidget(m_taskPanel);
    addDockWidget(Qt::LeftDockWidgetArea, m_tasksPane);
}

void CMainFrame::LoadTaskPanelState() {
    for (int i = 0; i < m_taskPanel->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_taskPanel->topLevelItem(i);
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
    const QSignalBlocker quiet(m_filtersCombo);
    m_filtersCombo->clear();
    int selection = 0;
    auto& filters = m_doc.m_Filters.GetFilters();
    for (size_t i = 0; i < filters.GetCount(); ++i) {
        m_filtersCombo->addItem(ToQt(filters[i]->m_strName));
        if (filters[i]->m_strName == m_doc.m_strCurrentFilter)
            selection = int(i);
    }
    m_filtersCombo->setCurrentIndex(m_filtersCombo->count() ? selection : -1);
}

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
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    show();
}

void CMainFrame::SaveLayout() {
    WriteProfileString(kLayoutSection, kLayoutEntry, HexOf(saveState(kLayoutVersion)));
    WriteProfileString(kLayoutSection, kPlacementEntry, HexOf(saveGeometry()));
}

void CMainFrame::OnStartup(int newProject) {
    if (m_bCommandLineBuild) {
        QMetaObject::invokeMethod(this, &CMainFrame::OnBuild, Qt::QueuedConnection);
        return;
    }
    if (m_bOpenedWithFile) {
        m_bOpenedWithFile = false;
        return;
    }
    const CPreferences& prefs = m_doc.m_Preferences;
    if (prefs.AutoSaveEnabled)
        SetAutoSaveTimer(prefs.AutoSaveInterval);
    if (prefs.StartupOption == 0 || newProject == 1) {
        const int startOption = newProject == 1 ? 0 : GetProfileInt("Value", "StartOption", 0);
        CStartupDialog dialog(startOption, prefs.ShowProjWizard, this);
        const int result = m_runStartupDialog ? m_runStartupDialog(dialog) : dialog.DoModal();
        if (result != IDOK)
            return;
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
        const std::string recent = GetProfileString("Recent File List", "File1");
        if (!recent.empty() && m_openProject) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_openProject(recent);
            QApplication::restoreOverrideCursor();
        }
    }
}

int CMainFrame::SetAutoSaveTimer(int minutes) {
    if (m_nAutoSaveTimer != 0) {
        killTimer(m_nAutoSaveTimer);
        m_nAutoSaveTimer = 0;
    }
    if (minutes <= 0)
        return minutes;
    m_nAutoSaveTimer = startTimer(std::chrono::milliseconds(int64_t(minutes) * 60000));
    return m_nAutoSaveTimer;
}

int CMainFrame::AutoSaveIntervalMs() const {
    return m_doc.m_Preferences.AutoSaveInterval * 60000;
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_nAutoSaveTimer && m_nAutoSaveTimer != 0)
        m_doc.AutoSave();
    QMainWindow::timerEvent(event);
}

void CMainFrame::ShowOutputPane() {
    if (m_outputPane->isHidden())
        m_outputPane->show();
    m_outputPane->raise();
    m_output->setFocus();
}

void CMainFrame::OnBuild() {
    if (m_doc.m_nBuildRunning)
        return;
    RunDirectBuild();
}

void CMainFrame::RunDirectBuild() {
    const CPreferences& prefs = m_doc.m_Preferences;
    const bool live = prefs.ReportStatusDuringBuild != 0;
    std::unique_ptr<CSetupBuilderBase> builder =
        m_makeBuilder ? m_makeBuilder(live, m_doc, m_output) : std::unique_ptr<CSetupBuilderBase>();
    ShowOutputPane();
    SetBuilding(true);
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

    auto& configs = m_doc.m_BuildConfigMgr.GetConfigs();
    if (configs.GetCount() == 0) {
        ShowMessage("Invalid project - no build configurations", "Error", MB_OK | MB_ICONERROR);
        return finish();
    }
    // The configuration selection dialog is not built yet: the first configuration is built.
    CBuildConfig* config = configs[0];
    m_doc.SetBuiltInConstants(config);

    const std::string folder = WithoutTrailingSeparators(WithForwardSlashes(m_doc.ExpandVariables(config->OutputFolder)));
    const std::string outputFile = folder + "/" + WithForwardSlashes(m_doc.ExpandVariables(config->Filename));
    std::error_code error;
    if (fs::exists(outputFile, error)) {
        if (ShowMessage("\r\n" + outputFile + "\r\n\r\nThis file already exists. Do you want to overwrite it?",
                        "Output File Exists", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return finish();
        if (!fs::remove(outputFile, error)) {
            ShowMessage("The file \"" + outputFile +
                            "\" could not be deleted. Usually this happens when the setup is already running. Close "
                            "the setup and try re-building.",
                        "Error", MB_OK | MB_ICONERROR);
            return finish();
        }
    }
    m_output->clear();
    m_output->setReadOnly(true);
    if (TotalFileSize() >= 0x80000000ull && config->SegmentSizeMode == CBuildConfig::SEGMENTS_NONE &&
        ShowMessage("Your project size is greater then 2GB. A file this large\r\nwill cause problems on many "
                    "operating systems. Please \r\nconsider altering the 'Segment size' under\r\nPublish > "
                    "Settings.\r\n\r\nWould you like to continue?",
                    "Warning", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return finish();
    if (prefs.AutoSaveEnabled)
        m_doc.AutoSave();

    if (!builder) {
        m_output->AppendLine("The build engine is not complete yet: nothing was built.", true);
        SetBuilding(false);
        return;
    }
    int result;
    {
        CBuildConfigSnapshot snapshot(*config);
        CVRK7BuildSettings settings;
        settings.m_pBuildConfig = config;
        result = builder->Build(&settings);
    }
    if (result == 0 && prefs.OpenFolderAfterBuild)
        QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(folder)));
    finish();
}

uint64_t CMainFrame::TotalFileSize() const {
    uint64_t total = 0;
    for (const CObjectList<CSetupFileData>* list : {&m_doc.m_ArchiveFiles, &m_doc.m_ExternalFiles})
        for (size_t i = 0; i < list->GetCount(); ++i)
            total += (*list)[i]->Size;
    return total;
}

void CMainFrame::SetBuilding(bool building) {
    m_doc.m_nBuildRunning = building ? 1 : 0;
    Command(ID_PUBLISH_BUILD)->setEnabled(!building);
    Command(ID_PUBLISH_STOPBUILD)->setEnabled(building);
    UpdateCommands();
}

void CMainFrame::OnStopBuild() {
    if (ShowMessage("Are you sure that you want to abort the build?", "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_doc.m_nBuildRunning = 0;
}

void CMainFrame::OnEndSession(bool ending) {
    if (ending && m_doc.IsModified())
        m_doc.OnSaveDocument(m_doc.GetPathName());
}

void CMainFrame::RemovePreviewData() {
    const std::string folder =
        WithoutTrailingSeparators(WithForwardSlashes(m_doc.m_Preferences.TempFilesFolder)) + "/vrkscrn_preview_data";
    std::error_code error;
    if (!m_doc.m_Preferences.TempFilesFolder.empty())
        fs::remove_all(folder, error);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_doc.m_nBuildRunning) {
        ShowMessage("You cannot exit while your setup is being generated.\nSelect Publish | Stop Build to stop the "
                    "build first.",
                    "Notice", MB_OK | MB_ICONEXCLAMATION);
        event->ignore();
        return;
    }
    SaveTaskPanelState();
    SaveLayout();
    RemovePreviewData();
    event->accept();
}
