/*
 * Runs the main window: a tabbed area of script windows, with menus, toolbar and shortcuts sharing
 * the actions in m_commands. A command's handler looks up the current script with ActiveFrame when
 * it runs and hands the work to that script's document or editor. AddFrame wires a new script's
 * signals back to UpdateMenus, so the title and the enabled states follow it. Closing the program
 * asks about the scripts first and closes none until SaveAllModified succeeds. The constructor's
 * order matters: commands and menus, then the toolbar, then the saved layout on top of them.
 */
#include "scripteditor/ui/MainFrame.h"

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/FileStamp.h"
#include "platform/FullPath.h"
#include "platform/Prompt.h"
#include "platform/RecentFileList.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/MenuText.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RefusedNames.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/HelpHandler.h"
#include "scripteditor/LayoutFile.h"
#include "scripteditor/ui/AboutDlg.h"
#include "scripteditor/ui/ChildFrame.h"
#include "scripteditor/ui/HotKeySynchonizer.h"
#include "scripteditor/ui/QuickScriptsMenu.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorView.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

namespace qnse {

namespace {

constexpr const char* kPlacementSection = "Settings";
constexpr const char* kPlacementEntry = "Window Position";

// Editor commands of the Edit menu: frame command, menu text, default keys. The keys are those
// of the code editor's own hot-key table, so that its settings dialog, which copies that table
// into the menus, changes nothing the user did not change; no two items of a menu share a letter.
struct MenuCommand {
    // An id of 0 stands for a separator; its text and keys are not read.
    int id;
    const char* text;
    // Null gives the item no default shortcut.
    const char* keys;
};

// The ids here, named or numeric, are frame commands of HotKeyCommandPairs, and CreateCommands
// gives them their handlers by walking that table. A new entry needs a pair there as well as a row
// here.
const MenuCommand kEditCommands[] = {
    {ID_EDIT_UNDO, "&Undo", "Ctrl+Z"},
    {ID_EDIT_REDO, "&Redo", "Ctrl+Y"},
    {0, nullptr, nullptr},
    {ID_EDIT_CUT, "Cu&t", "Ctrl+X"},
    {ID_EDIT_COPY, "&Copy", "Ctrl+C"},
    {ID_EDIT_PASTE, "&Paste", "Ctrl+V"},
    {32774, "&Delete", nullptr},
    {32775, "Select &All", "Ctrl+A"},
    {0, nullptr, nullptr},
    {57636, "&Find...", "Ctrl+F"},
    {57641, "R&eplace...", "Ctrl+H"},
    {0, nullptr, nullptr},
    {32771, "Action Wi&zard...", nullptr},
    {32772, "Edit Actio&n...", "Ctrl+E"},
};

const MenuCommand kInsertCommands[] = {
    {32840, "Insert &Variable...", "Ctrl+B"},
    {32841, "Insert File Pat&h...", "Ctrl+L"},
    {32842, "Insert F&older Path...", "Ctrl+D"},
};

const MenuCommand kBookmarkCommands[] = {
    {32816, "&Toggle Bookmark", "Ctrl+F2"}, {32817, "&Clear All Bookmarks", "Ctrl+Shift+F2"},
    {32818, "&First Bookmark", nullptr},    {32819, "&Previous Bookmark", "Shift+F2"},
    {32820, "&Next Bookmark", "F2"},        {32821, "&Last Bookmark", nullptr},
};

const MenuCommand kToolCommands[] = {
    {32835, "Show &Whitespace", "Ctrl+Alt+T"},
    {32833, "S&yntax Check", "Ctrl+F7"},
    {32834, "Double-clic&k Edit", nullptr},
    {0, nullptr, nullptr},
    {32836, "Import Re&gistry Values...", nullptr},
    {32837, "Import .REG Fi&le...", nullptr},
    {32838, "&Import...", nullptr},
    {32839, "E&xport...", nullptr},
};

// Both numbers must agree with HotKeyCommandPairs, where the ten play commands follow the record
// command directly.
constexpr int kRecordMacro = 32822;
constexpr int kFirstPlayMacro = 32823;

// Centres the default size in the work area and shrinks it where the area is smaller. With a width
// of 1000 in an area 1400 wide starting at 0, the left edge is 200; in an area 800 wide the window
// takes all 800 and starts at the area's own edge.
QRect DefaultGeometry(const QWidget* window) {
    const QRect area = GetWorkArea(window);
    const int width = std::min(CMainFrame::kDefaultWidth, area.width());
    const int height = std::min(CMainFrame::kDefaultHeight, area.height());
    const int left = area.width() > width ? area.left() + (area.width() - width) / 2 : area.left();
    const int top = area.height() > height ? area.top() + (area.height() - height) / 2 : area.top();
    return QRect(left, top, width, height);
}

std::string FullPathOf(const std::string& path) { return FullPathOrAsGiven(ResolveCase(path)); }

// Whether FRAME holds the file FULL names, whatever name reached it (a link, "./a.lua").
bool HoldsFile(CChildFrame& frame, const std::string& full, const std::optional<CFileStamp>& file) {
    // An untitled script has no path and so matches no file.
    const std::string& path = frame.Document().GetPathName();
    if (path.empty())
        return false;
    if (path == full)
        return true;
    // Equal names were settled above, so this compares the files themselves. Without a stamp for
    // the wanted file there is nothing to compare, and a script whose file has since vanished can
    // still be found by its name alone.
    const std::optional<CFileStamp> open = file ? FileStampOf(path) : std::nullopt;
    return open && open->IsSameFile(*file);
}

}  // namespace

CMainFrame::CMainFrame() : m_mdi(new QMdiArea(this)) {
    setObjectName("QNScriptEditorMainFrame");
    setWindowTitle("QNScriptEditor");
    setGeometry(DefaultGeometry(this));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    setCentralWidget(m_mdi);
    statusBar()->showMessage(tr("Ready"));
    // These three depend on their order: CreateToolBar reuses the actions that CreateMenus has
    // given their texts, and it looks for the View menu to add its own toggle.
    CreateCommands();
    CreateMenus();
    CreateToolBar();
    setAcceptDrops(true);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // The signal also comes with a null window, when no script is active; m_current then keeps
        // the script activated last, which ActiveFrame falls back on.
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            m_current = frame;
        UpdateMenus();
    });
    // Comes after the menus and toolbar, because it overwrites their default shortcuts and
    // restores the position of a toolbar that must already exist.
    LoadLayout();
    UpdateMenus();
}

// The child widgets are deleted by the QWidget base, after this class's own members are gone. A
// destroyed or subWindowActivated signal arriving then would run UpdateMenus on dead members, so
// the connections are cut while everything still exists.
CMainFrame::~CMainFrame() {
    // The scripts go with the frame's widgets; their going must not reach the frame itself.
    disconnect(m_mdi, nullptr, this, nullptr);
    for (CChildFrame* frame : findChildren<CChildFrame*>())
        frame->disconnect(this);
}

// Sets the action's text and default keys and puts it both in the menu and on the frame itself.
// The frame's own action list matters twice: it makes the shortcut work window-wide, and
// SaveLayout walks it to find the shortcuts to store.
void CMainFrame::AddCommand(QMenu* menu, int id, const char* text, const char* keys) {
    QAction* action = m_commands.Action(id, text);
    action->setText(tr(text));
    if (keys)
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    menu->addAction(action);
    // Shortcuts work in every child window of the frame, whatever has the focus.
    addAction(action);
}

void CMainFrame::CreateCommands() {
    m_commands.OnCommand(ID_FILE_NEW, [this] { NewDocument(); });
    m_commands.OnCommand(ID_FILE_OPEN, [this] {
        std::string path;
        if (m_docManager.DoPromptFileName(path, "Open", true))
            OpenDocumentFile(path);
    });
    // The handlers below call this each time they run instead of keeping a script, as the current
    // script changes and can be closed between two commands.
    auto active = [this] { return ActiveFrame(); };
    auto needsScript = [active](CCmdUI& ui) { ui.Enable(active() != nullptr); };
    m_commands.OnCommand(ID_FILE_CLOSE, [active] {
        if (CChildFrame* frame = active())
            frame->close();
    });
    m_commands.OnUpdate(ID_FILE_CLOSE, needsScript);
    m_commands.OnCommand(ID_FILE_CLOSE_ALL, [this] { CloseAllDocuments(); });
    m_commands.OnUpdate(ID_FILE_CLOSE_ALL, needsScript);
    m_commands.OnCommand(ID_FILE_SAVE, [active] {
        if (CChildFrame* frame = active())
            frame->Document().DoFileSave();
    });
    // Save needs a modified script, unlike Save As, which is offered for any script.
    m_commands.OnUpdate(ID_FILE_SAVE, [active](CCmdUI& ui) { ui.Enable(active() && active()->Document().IsModified()); });
    m_commands.OnCommand(ID_FILE_SAVE_AS, [active] {
        if (CChildFrame* frame = active())
            frame->Document().DoSave("");
    });
    m_commands.OnUpdate(ID_FILE_SAVE_AS, needsScript);
    m_commands.OnCommand(ID_FILE_SAVE_ALL, [this] { SaveAll(); });
    m_commands.OnUpdate(ID_FILE_SAVE_ALL, needsScript);
    m_commands.OnCommand(ID_FILE_PRINT, [active] {
        if (CChildFrame* frame = active())
            frame->View().Editor()->OnCommand(ID_CODE_PRINT);
    });
    m_commands.OnUpdate(ID_FILE_PRINT, needsScript);
    m_commands.OnCommand(ID_APP_EXIT, [this] { close(); });
    m_commands.OnCommand(ID_APP_ABOUT, [this] { ShowAbout(); });
    m_commands.OnCommand(ID_HELP_FINDER, [] { ShowHelpTopic(CHelpHandler::kContentsTopic); });
    m_commands.OnCommand(ID_WINDOW_LIST, [this] { ShowWindowList(); });
    m_commands.OnUpdate(ID_WINDOW_LIST, needsScript);
    m_commands.OnCommand(ID_EDITOR_SETTINGS, [active] {
        if (CChildFrame* frame = active())
            frame->View().Editor()->OnCommand(ID_CODE_EDITORSETTINGS);
    });
    m_commands.OnUpdate(ID_EDITOR_SETTINGS, needsScript);

    for (const CCommandPair& pair : HotKeyCommandPairs()) {
        // Print already has its handler above, which sends ID_CODE_PRINT to the editor;
        // registering it again here would set up a second one for the same command.
        if (pair.frameCommand == ID_FILE_PRINT)
            continue;
        // The id is copied into the handler, so that each action runs its own command after the
        // loop has moved on.
        m_commands.OnCommand(pair.frameCommand, [this, id = pair.frameCommand] { RunEditorCommand(id); });
        m_commands.OnUpdate(pair.frameCommand, [active, id = pair.frameCommand](CCmdUI& ui) {
            CChildFrame* frame = active();
            if (!frame) {
                ui.Enable(false);
                return;
            }
            const CScriptEditorWnd* editor = frame->View().Editor();
            switch (id) {
            case ID_EDIT_UNDO: ui.Enable(editor->CanUndo()); break;
            case ID_EDIT_REDO: ui.Enable(editor->CanRedo()); break;
            case ID_EDIT_CUT: ui.Enable(editor->CanCut()); break;
            case ID_EDIT_COPY: ui.Enable(editor->CanCopy()); break;
            case ID_EDIT_PASTE: ui.Enable(editor->CanPaste()); break;
            case 32834: ui.SetCheck(editor->IsDoubleClickEdit() ? 1 : 0); break;
            case 32835: ui.SetCheck(editor->IsWhitespaceDisplayEnabled() ? 1 : 0); break;
            default: break;
            }
        });
    }
}

// Runs a menu command on the current script, and does nothing without one. Undo, redo and the
// clipboard commands call the editor's own slots; the rest are translated to the paired editor
// command, so 32816 reaches ExecuteCmd as CMD_BOOKMARKTOGGLE.
void CMainFrame::RunEditorCommand(int frameCommand) {
    CChildFrame* frame = ActiveFrame();
    if (!frame)
        return;
    CScriptEditorWnd* editor = frame->View().Editor();
    switch (frameCommand) {
    case ID_EDIT_UNDO: editor->undo(); break;
    case ID_EDIT_REDO: editor->redo(); break;
    case ID_EDIT_CUT: editor->cut(); break;
    case ID_EDIT_COPY: editor->copy(); break;
    case ID_EDIT_PASTE: editor->paste(); break;
    default: editor->ExecuteCmd(EditorCommandOf(frameCommand)); break;
    }
}

// Builds the menu bar left to right and registers the commands on the way. The order of the
// top-level menus is relied on elsewhere: CreateToolBar takes the third one as View. The File,
// Edit and Window menus are kept in members because they are refilled or hidden later.
void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    AddCommand(file, ID_FILE_NEW, "&New", "Ctrl+N");
    AddCommand(file, ID_FILE_OPEN, "&Open...", "Ctrl+O");
    AddCommand(file, ID_FILE_CLOSE, "&Close");
    AddCommand(file, ID_FILE_CLOSE_ALL, "Clos&e All Documents");
    file->addSeparator();
    AddCommand(file, ID_FILE_SAVE, "&Save", "Ctrl+S");
    AddCommand(file, ID_FILE_SAVE_AS, "Save &As...");
    AddCommand(file, ID_FILE_SAVE_ALL, "Save A&ll", "Ctrl+Shift+S");
    file->addSeparator();
    AddCommand(file, ID_FILE_PRINT, "&Print...", "Ctrl+P");
    file->addSeparator();
    // The recent files come between Print and Exit, filled each time the menu opens.
    m_recentSeparator = file->addSeparator();
    AddCommand(file, ID_APP_EXIT, "E&xit");
    m_commands.WatchMenu(file);
    m_fileMenu = file;
    connect(file, &QMenu::aboutToShow, this, [this] { FillRecentFiles(); });

    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    for (const MenuCommand& command : kEditCommands) {
        if (command.id == 0)
            m_editMenu->addSeparator();
        else
            AddCommand(m_editMenu, command.id, command.text, command.keys);
    }
    m_quickScriptsPopup = m_editMenu->addMenu(tr("&Quick Scripts"));
    QAction* placeholder = m_commands.Action(CQuickScriptsMenu::kPlaceholderId, "(No quick scripts)");
    // The placeholder is a plain disabled item, added without AddCommand, so it is not on the
    // frame's action list.
    placeholder->setEnabled(false);
    m_quickScriptsPopup->addAction(placeholder);
    m_quickScripts = std::make_unique<CQuickScriptsMenu>(
        placeholder, &CActionTemplateManager::GetInstance()->GetCodeTemplates(), [this](int id) {
            if (CChildFrame* frame = ActiveFrame())
                frame->View().InsertQuickScript(id);
        });
    m_quickScripts->Watch(m_quickScriptsPopup);
    for (const MenuCommand& command : kInsertCommands)
        AddCommand(m_editMenu, command.id, command.text, command.keys);
    m_editMenu->addSeparator();
    QMenu* bookmarks = m_editMenu->addMenu(tr("&Bookmarks"));
    for (const MenuCommand& command : kBookmarkCommands)
        AddCommand(bookmarks, command.id, command.text, command.keys);
    m_commands.WatchMenu(bookmarks);
    QMenu* macros = m_editMenu->addMenu(tr("&Macros"));
    AddCommand(macros, kRecordMacro, "&Record Macro", "Ctrl+Shift+R");
    macros->addSeparator();
    // Ctrl+M and then the macro's digit, 0 for the tenth.
    for (int i = 0; i < 10; ++i) {
        // The mnemonic goes before the last digit: i = 0 gives "Play Macro &1" with "Ctrl+M, 1",
        // and i = 9 gives "Play Macro 1&0" with "Ctrl+M, 0", since 10 % 10 is 0.
        const std::string number = std::to_string(i + 1);
        const std::string text = "Play Macro " + number.substr(0, number.size() - 1) + "&" + number.back();
        const std::string keys = "Ctrl+M, " + std::to_string((i + 1) % 10);
        AddCommand(macros, kFirstPlayMacro + i, text.c_str(), keys.c_str());
    }
    m_commands.WatchMenu(macros);
    m_editMenu->addSeparator();
    for (const MenuCommand& command : kToolCommands) {
        if (command.id == 0)
            m_editMenu->addSeparator();
        else
            AddCommand(m_editMenu, command.id, command.text, command.keys);
    }
    m_editMenu->addSeparator();
    AddCommand(m_editMenu, ID_EDITOR_SETTINGS, "Editor &Settings...");
    m_commands.WatchMenu(m_editMenu);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* statusBarToggle = view->addAction(tr("&Status Bar"));
    statusBarToggle->setCheckable(true);
    statusBarToggle->setChecked(true);
    connect(statusBarToggle, &QAction::toggled, statusBar(), &QWidget::setVisible);

    m_windowMenu = menuBar()->addMenu(tr("&Window"));
    AddCommand(m_windowMenu, ID_WINDOW_LIST, "&Windows...");
    m_commands.WatchMenu(m_windowMenu);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    // F1 stays the editor's help on the action at the caret.
    AddCommand(help, ID_HELP_FINDER, "&Help Topics");
    help->addSeparator();
    AddCommand(help, ID_APP_ABOUT, "&About QNScriptEditor...");
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(tr("Standard"));
    // Qt's saveState and restoreState recognise a toolbar by its object name, so changing this
    // name loses the toolbar's saved position.
    m_toolBar->setObjectName("StandardToolBar");
    const int buttons[] = {ID_FILE_NEW,  ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT,   ID_EDIT_COPY, ID_EDIT_PASTE,
                           0,            ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_FILE_PRINT, ID_APP_ABOUT};
    for (int id : buttons) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_commands.Action(id));
    }
    // Index 2 is the View menu, after File and Edit. The toolbar's toggle goes in front of its
    // first entry; with fewer than three menus the step is skipped.
    if (QMenu* view = menuBar()->actions().size() > 2 ? menuBar()->actions()[2]->menu() : nullptr)
        view->insertAction(view->actions().value(0), m_toolBar->toggleViewAction());
}

// Creates an empty script window and connects it, but neither loads nor shows it; NewDocument and
// OpenDocumentFile do that next. The connections are made first, so that a title set afterwards
// already reaches UpdateMenus.
CChildFrame* CMainFrame::AddFrame() {
    auto* frame = new CChildFrame(m_docManager);
    m_mdi->addSubWindow(frame);
    m_current = frame;
    CQNScriptEditorView& view = frame->View();
    view.SetStatusHint([this](const std::string& text) { statusBar()->showMessage(ToQt(text)); });
    view.Editor()->SetSettingsDone([this] { SynchronizeHotKeys(); });
    auto update = [this] { m_commands.UpdateAll(); };
    // The window's title and Save follow the script's modified mark at once.
    connect(&frame->Document(), &CQNScriptEditorDoc::titleChanged, this, [this] { UpdateMenus(); });
    // A changed selection affects commands such as Cut and Copy but not the window title, so the
    // command states alone are refreshed.
    connect(view.Editor(), &QsciScintilla::selectionChanged, this, update);
    connect(frame, &QObject::destroyed, this, [this] { UpdateMenus(); });
    return frame;
}

CChildFrame* CMainFrame::NewDocument() {
    CChildFrame* frame = AddFrame();
    // The counter is raised before use, so the first script is "Script1", and closing a script
    // does not free its number.
    frame->Document().SetTitle("Script" + std::to_string(++m_untitledCount));
    frame->View().OnInitialUpdate();
    frame->showMaximized();
    UpdateMenus();
    return frame;
}

// Opens the file, or activates the script that already holds it, and returns its window; null
// means that the user has been told why it failed. The path is made full and its case resolved
// first, so that different spellings of one name compare equal.
CChildFrame* CMainFrame::OpenDocumentFile(const std::string& path) {
    const std::string full = FullPathOf(path);
    const std::optional<CFileStamp> file = FileStampOf(full);
    for (CChildFrame* frame : Frames()) {
        if (HoldsFile(*frame, full, file)) {
            m_mdi->setActiveSubWindow(frame);
            return frame;
        }
    }
    // Checked after the search above, so a script still open is activated even when its file has
    // been deleted.
    if (!PathExists(full)) {
        ShowMessage(full + "\r\nFile not found.", "QNScriptEditor", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // Folders, devices and the like are refused by kind before any window is made or a byte is
    // read.
    if (const std::string kind = NonRegularFileKind(full); !kind.empty()) {
        ShowMessage("Cannot open \"" + full + "\": it is " + kind + ", not a script file.", "QNScriptEditor",
                    MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    CChildFrame* frame = AddFrame();
    // Must precede OnInitialUpdate, which takes an empty path for a new script and loads nothing.
    frame->Document().SetPathName(full);
    if (!frame->View().OnInitialUpdate()) {
        ShowMessage("Failed to open document.\r\n\r\n" + full + "\r\n\r\n" +
                        frame->View().LoadFailure(),
                    "QNScriptEditor", MB_OK | MB_ICONEXCLAMATION);
        // The window made for the failed load goes at once; a question about saving it would make
        // no sense.
        frame->CloseWithoutAsking();
        return nullptr;
    }
    frame->showMaximized();
    // Reached after a successful load, so a file that failed to open does not enter the list here.
    AddToRecentFiles(full);
    UpdateMenus();
    return frame;
}

void CMainFrame::FillRecentFiles() {
    // The entries of the last opening are taken out first, or the list would grow each time the
    // menu is shown.
    for (QAction* entry : m_recentEntries) {
        m_fileMenu->removeAction(entry);
        entry->deleteLater();
    }
    m_recentEntries.clear();
    const std::vector<std::string> files = ReadRecentFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        // "&1" to "&9" and "1&0" give the first ten a key; the entries name their files whole.
        const QString number = QString::number(i + 1);
        const QString label = i < 10 ? number.left(number.size() - 1) + "&" + number.right(1) : number;
        auto* entry = new QAction(label + " " + ToQtMenuText(files[i]), m_fileMenu);
        connect(entry, &QAction::triggered, this, [this, i] { OpenRecentFile(i); });
        m_fileMenu->insertAction(m_recentSeparator, entry);
        m_recentEntries.push_back(entry);
    }
    // This separator closes the group of recent files. With none to show it is hidden, which
    // leaves the single separator before Exit.
    m_recentSeparator->setVisible(!files.empty());
}

void CMainFrame::OpenRecentFile(size_t index) {
    std::vector<std::string> files = ReadRecentFiles();
    // The list is read afresh rather than kept from when the menu was filled, so the index may lie
    // past its end by now.
    if (index >= files.size())
        return;
    // A file that cannot be opened any more was reported by the open; it leaves the list.
    if (!OpenDocumentFile(files[index])) {
        files.erase(files.begin() + std::ptrdiff_t(index));
        WriteRecentFiles(files);
    }
}

std::vector<CChildFrame*> CMainFrame::Frames() const {
    std::vector<CChildFrame*> frames;
    for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            frames.push_back(frame);
    return frames;
}

// Tries the active window, then the script activated last, then the newest one, since Frames lists
// them in order of creation. Null means no script is open, and callers have to test for it.
CChildFrame* CMainFrame::ActiveFrame() const {
    if (auto* frame = qobject_cast<CChildFrame*>(m_mdi->activeSubWindow()))
        return frame;
    // While another window is active the script last activated still counts.
    if (auto* frame = qobject_cast<CChildFrame*>(m_current.data()))
        return frame;
    const std::vector<CChildFrame*> frames = Frames();
    return frames.empty() ? nullptr : frames.back();
}

// Saves the modified scripts in order of creation and stops at the first save that fails or is
// cancelled; scripts saved before that stay saved.
bool CMainFrame::SaveAll() {
    for (CChildFrame* frame : Frames())
        if (frame->Document().IsModified() && !frame->Document().DoFileSave())
            return false;
    return true;
}

// Gives each script the chance to be saved and stops at the first refusal. It closes nothing, so a
// caller that gets false can leave all the windows as they are.
bool CMainFrame::SaveAllModified() {
    for (CChildFrame* frame : Frames())
        if (!frame->Document().SaveModified())
            return false;
    return true;
}

bool CMainFrame::CloseAllDocuments() {
    // Each modified script is asked about first, as closing it alone would.
    if (!SaveAllModified())
        return false;
    for (CChildFrame* frame : Frames())
        frame->CloseWithoutAsking();
    UpdateMenus();
    return true;
}

// Brings the window into line with the open scripts: Edit and Window are hidden when there are
// none, and the title names the current one. It uses the menus made by CreateMenus, so it must not
// run before them.
void CMainFrame::UpdateMenus() {
    const bool scripts = !Frames().empty();
    m_editMenu->menuAction()->setVisible(scripts);
    m_windowMenu->menuAction()->setVisible(scripts);
    if (CChildFrame* frame = ActiveFrame())
        setWindowTitle(ToQt(frame->Document().GetTitle()) + " - QNScriptEditor");
    else
        setWindowTitle("QNScriptEditor");
    m_commands.UpdateAll();
}

void CMainFrame::ShowWindowList() {
    const std::vector<CChildFrame*> frames = Frames();
    QStringList titles;
    for (CChildFrame* frame : frames)
        titles << frame->windowTitle();
    bool ok = false;
    // When the current script is not in the list, the position equals the list's size and the
    // dialog starts at the first entry instead.
    const int current = int(std::find(frames.begin(), frames.end(), ActiveFrame()) - frames.begin());
    const QString chosen = QInputDialog::getItem(this, tr("Windows"), tr("Select &window:"), titles,
                                                 current < int(frames.size()) ? current : 0, false, &ok);
    if (ok && titles.indexOf(chosen) >= 0)
        m_mdi->setActiveSubWindow(frames[size_t(titles.indexOf(chosen))]);
}

void CMainFrame::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

// Runs after the settings dialog of any script's editor and replaces the shortcuts of all the
// paired commands, not just those changed there. SaveLayout later stores the result.
void CMainFrame::SynchronizeHotKeys() {
    CHotKeySynchonizer synchronizer(m_commands);
    synchronizer.Synchronize();
}

void CMainFrame::LoadLayout() {
    CFrameLayout layout;
    // Without a readable layout the defaults from CreateMenus and CreateToolBar stay.
    if (!LoadFrameLayout(GetFile(1), layout))
        return;
    // Qt rejects a state saved under another version number and leaves the bars alone, so
    // kLayoutVersion has to match the one used by SaveLayout.
    restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout.commandBars)), kLayoutVersion);
    for (const auto& [command, keys] : layout.shortcuts) {
        QList<QKeySequence> sequences;
        for (const std::string& key : keys)
            sequences.push_back(QKeySequence(ToQt(key), QKeySequence::PortableText));
        // Replaces the default keys, and an empty list takes them away, so a command that was
        // stored without a shortcut stays without one.
        m_commands.Action(command)->setShortcuts(sequences);
    }
    // A size of 0 or less keeps the toolbar's own icon size.
    if (layout.iconSize > 0)
        m_toolBar->setIconSize(QSize(layout.iconSize, layout.iconSize));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonStyle(layout.toolButtonStyle));
}

void CMainFrame::SaveLayout() {
    CFrameLayout layout;
    layout.commandBars = saveState(kLayoutVersion).toBase64().toStdString();
    for (QAction* action : actions()) {
        bool ok = false;
        const int command = action->data().toInt(&ok);
        // Actions whose data is not a command number are passed over, as LoadLayout could not find
        // them again.
        if (!ok)
            continue;
        std::vector<std::string> keys;
        // The portable form does not depend on the user's language; LoadLayout parses the same
        // form.
        for (const QKeySequence& key : action->shortcuts())
            keys.push_back(FromQt(key.toString(QKeySequence::PortableText)));
        layout.shortcuts.emplace_back(command, std::move(keys));
    }
    layout.toolButtonStyle = int(m_toolBar->toolButtonStyle());
    // Only the width is kept, because LoadLayout uses one number for both sides of the icon.
    layout.iconSize = m_toolBar->iconSize().width();
    SaveFrameLayout(GetFile(1), layout);
    SaveWindowPlacement(kPlacementSection, CaptureWindowPlacement(this), kPlacementEntry);
}

// Shows the window where it was last left, or centred at the default size when no placement is
// stored. The placement is applied before showing, and any stored state other than maximised,
// minimised included, comes up as a normal window.
void CMainFrame::ShowWithSavedPlacement() {
    if (const std::optional<CWindowPlacement> placement = LoadWindowPlacement(kPlacementSection, kPlacementEntry)) {
        ApplyWindowPlacement(this, *placement);
        if (placement->showCmd == CWindowPlacement::SW_SHOWMAXIMIZED)
            showMaximized();
        else
            showNormal();
        return;
    }
    setGeometry(DefaultGeometry(this));
    showNormal();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The layout and position are kept even when the user then cancels the close.
    SaveLayout();
    // A refusal for one script cancels the whole close before any window has gone. Past this point
    // the scripts have been dealt with, so they close without being asked about a second time.
    if (!SaveAllModified()) {
        event->ignore();
        return;
    }
    for (CChildFrame* frame : Frames())
        frame->CloseWithoutAsking();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only after the drag was accepted here, so plain text without URLs never
    // reaches dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> refused;
    // Each name is opened by itself: a file that fails shows its own message and the rest still
    // open. Names that could not be used are gathered in refused and reported together at the end.
    for (const std::string& path : DroppedFileNames(*event->mimeData(), refused))
        OpenDocumentFile(path);
    event->acceptProposedAction();
    ShowRefusedNames(refused, "Files not opened");
}

}  // namespace qnse
