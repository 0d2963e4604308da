/*
 * Joins the code control to its host: it registers the Lua language, loads and saves the editor's
 * look and hot keys, and turns menu choices, keys, drops and the control's notifications into
 * edits. Menu entries run through OnCommand and registered commands through OnNotify and
 * OnRegisteredCommand, and both lead to the same handlers. The insert handlers ask a chooser for a
 * value and pass it to PutTextInPlace; no value means no edit. Key presses try the shortcuts, then
 * completion, then the base control, after which OnCharTyped sees the changed text. m_host decides
 * where the script editor and the design environment differ.
 */
#include "codeedit/ui/QNCodeEditorWnd.h"

#include "codeedit/CodeCommands.h"
#include "codeedit/CodePreferences.h"
#include "codeedit/LuaSyntaxCheck.h"
#include "common/LuaStringEscape.h"
#include "common/QNTextFile.h"
#include "common/ui/FileDialogFilter.h"
#include "common/ui/VarListDlg.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RefusedNames.h"
#include "shell/ui/ShellFolderDialog.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

constexpr const char* kLuaFilter = "Lua Files (*.lua)|*.lua|All files (*.*)|*.*||";
constexpr size_t kMaxDroppedPath = 260;
const CCodeHotKey kCtrlA{HOTKEYF_CONTROL, 'A'};
const CCodeHotKey kCtrlZ{HOTKEYF_CONTROL, 'Z'};
const CCodeHotKey kCtrlShiftSpace{HOTKEYF_CONTROL | HOTKEYF_SHIFT, VK_SPACE};
const CCodeHotKey kCtrlShiftF{HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'F'};

// RegisterLuaLanguage unpacks a row by position, so the order of the fields matters.
struct RegisteredCommand {
    int id;
    const char* name;
    const char* description;
};
const RegisteredCommand kScriptEditorCommands[] = {
    {SE_CMD_EDITACTION, "Edit Action", "Edit the currently selected action"},
    {SE_CMD_SYNTAXCHECK, "Syntax Check", "Perform a syntax check on the script"},
    {SE_CMD_TOGGLEDOUBLECLICKEDIT, "Toggle Double-click Edit",
     "Toggle whether double-clicking an action opens the action editor"},
    {SE_CMD_IMPORTREGISTRYVALUES, "Import Registry Values", "Import Registry values to actions"},
    {SE_CMD_IMPORTREGFILE, "Import .REG File", "Import a .REG file to actions"},
    {SE_CMD_IMPORTSCRIPT, "Import Script", "Import script from a file"},
    {SE_CMD_EXPORTSCRIPT, "Export Script", "Export script to a file"},
    {SE_CMD_PRINT, "Print", "Print the script"},
    {SE_CMD_INSERTVARIABLE, "Insert Variable", "Insert a variable into the script"},
    {SE_CMD_INSERTFILEPATH, "Insert File Path", "Insert a file path into the script"},
    {SE_CMD_INSERTFOLDERPATH, "Insert Folder Path", "Insert a folder reference into the script"},
    {SE_CMD_ACTIONWIZARD, "Action Wizard", "Insert a new action using the Action Wizard"},
};

struct MenuEntry {
    const char* text;
    int id;  // 0: separator
};

// The id travels in the action's data: CreateContextMenu connects only actions that have data, and
// UpdateMenuItems switches on it.
QAction* AddEntry(QMenu* menu, const char* text, int id) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    return action;
}

void AddEntries(QMenu* menu, std::initializer_list<MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0)
            menu->addSeparator();
        else
            AddEntry(menu, entry.text, entry.id);
    }
}

// Only a period after the last slash or backslash starts an extension: in "dir.lua/readme" the
// period at 3 lies before the slash at 7, so the answer is false, while "A.LUA" passes.
bool HasExtensionLua(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return AsciiEqualNoCase(path.substr(dot + 1), "lua");
}

}  // namespace

// Only drops and completion are set up here; colouring and hot keys come with RegisterLuaLanguage
// and LoadPreferences.
CQNCodeEditorWnd::CQNCodeEditorWnd(QWidget* parent, CodeEditorHost host) : CCodeSenseCtrl(parent), m_host(host) {
    AcceptDroppedFiles();
    SetUpCompletion();
}

void CQNCodeEditorWnd::AcceptDroppedFiles() {
    // Drops arrive at the text area, the scroll area's viewport.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// LoadPreferences overrides these values where its file has them, so it has to run after this
// method; called later, this would put the starting values back over the loaded ones.
void CQNCodeEditorWnd::RegisterLuaLanguage() {
    AcceptDroppedFiles();
    SetSetting(CS_HSCROLLBAR, 1);
    SetSetting(CS_VSCROLLBAR, 1);
    SetSetting(CS_COLORSYNTAX, 1);
    SetSetting(CS_HSPLITTER, 1);
    SetSetting(CS_VSPLITTER, 1);
    SetSetting(CS_SELBOUNDS, 1);
    // No margin at first; UpdateBookmarkMargin turns it on once there is a bookmark.
    SetSetting(CS_LEFTMARGIN, 0);
    SetLineNumbering({1, 1, 10});
    const bool scriptEditor = m_host == CodeEditorHost::ScriptEditor;
    RegisterLanguage(kLuaLanguageName, LuaLanguageDefinition(scriptEditor));
    SetLanguage(kLuaLanguageName);
    // The script editor gets the table's commands, which come back through OnNotify; the other
    // host gets no commands, just a hot key for the code tip.
    if (scriptEditor) {
        for (const auto& [id, name, description] : kScriptEditorCommands)
            RegisterCommand(id, name, description);
    } else {
        RegisterHotKey(kCtrlShiftSpace, CMD_CODETIP);
    }
    SetCodeFont(CCodeFont());
}

void CQNCodeEditorWnd::SetDoubleClickEdit(bool on) {
    // When a shared flag is given, it holds the state and m_doubleClickEdit stays untouched, so
    // the flag must outlive this window.
    if (m_doubleClickFlag)
        *m_doubleClickFlag = on;
    else
        m_doubleClickEdit = on;
}

// Applies just the values the file holds; whatever is absent keeps its present value. The result
// is 1 on every path, a file that can't be read included.
int CQNCodeEditorWnd::LoadPreferences() {
    CCodePreferences prefs;
    if (!ReadCodePreferences(m_prefsPath, prefs)) {
        ResetDefaultHotKeys();
        // Select all is to have Ctrl+A: its first default key is taken off, then whatever Ctrl+A
        // was bound to, and only then is the new binding made.
        const std::vector<CCodeHotKey> selectAll = GetHotKeysForCmd(CMD_SELECTALL);
        if (!selectAll.empty())
            UnregisterHotKey(selectAll.front());
        UnregisterHotKey(kCtrlA);
        RegisterHotKey(kCtrlA, CMD_SELECTALL);
        RegisterHotKey(kCtrlZ, CMD_UNDO);
        if (m_host == CodeEditorHost::ScriptEditor) {
            RegisterHotKey(kCtrlShiftSpace, CMD_CODETIP);
            RegisterHotKey(kCtrlShiftF, CMD_FINDNEXT);
        }
        return 1;
    }
    // A file without its root is no preferences file: the editor keeps its set-up, hot keys too.
    if (!prefs.hasRoot)
        return 1;
    // The test is for presence, not for the value, so a setting saved as 0 is still applied.
    for (int i = 0; i < CS_COUNT; ++i)
        if (prefs.window[i])
            SetSetting(CodeSetting(i), *prefs.window[i]);
    if (prefs.language)
        SetLanguage(*prefs.language);
    if (prefs.hasColors) {
        // Starts from the present colours because SetColors takes the whole set: entries the file
        // leaves out must stay as they are.
        CodeColorSet colors = GetColors();
        for (int i = 0; i < CC_COUNT; ++i)
            if (prefs.colors[i])
                colors[i] = *prefs.colors[i];
        SetColors(colors);
    }
    if (prefs.hasFontStyles) {
        CodeFontStyleSet styles = GetFontStyles();
        for (int i = 0; i < CF_COUNT; ++i)
            if (prefs.fontStyles[i])
                styles[i] = uint8_t(*prefs.fontStyles[i]);
        SetFontStyles(styles);
    }
    if (prefs.font)
        SetCodeFont(*prefs.font);
    if (prefs.hasLineNumbering) {
        CLineNumbering numbering = GetLineNumbering();
        numbering.Enabled = prefs.lineNumbersEnabled.value_or(numbering.Enabled);
        numbering.StartAt = prefs.lineNumbersStartAt.value_or(numbering.StartAt);
        numbering.Style = prefs.lineNumbersStyle.value_or(numbering.Style);
        SetLineNumbering(numbering);
    }
    if (prefs.undoLimit)
        SetUndoLimit(*prefs.undoLimit);
    for (int i = 0; i < CCodePreferences::kMacroCount; ++i)
        if (prefs.macros[i])
            SetMacro(i, *prefs.macros[i]);
    // Three cases: without a hot key section the script editor keeps its keys, while the other
    // host goes back to the defaults plus Ctrl+A; a section with keys replaces the whole set; a
    // section whose keys are absent changes nothing.
    if (!prefs.hasHotKeys) {
        if (m_host == CodeEditorHost::ScriptEditor)
            return 1;
        ResetDefaultHotKeys();
        RegisterHotKey(kCtrlA, CMD_SELECTALL);
    } else if (prefs.hotKeys) {
        SetHotKeys(*prefs.hotKeys);
    }
    return 1;
}

// Collects the editor's present state in full, where loading takes in only what it finds. OnNotify
// runs it when the control's properties change; the result is 1 when the file was written and 0
// when not.
int CQNCodeEditorWnd::SavePreferences() {
    CCodePreferences prefs;
    for (int i = 0; i < CS_COUNT; ++i)
        prefs.window[i] = GetSetting(CodeSetting(i));
    // For the script editor no language is stored, so a later load finds none to switch to and
    // keeps the one RegisterLuaLanguage set.
    if (m_host == CodeEditorHost::DesignEnvironment)
        prefs.language = GetLanguage();
    // LoadPreferences skips a whole group whose has flag is off, so each flag is set along with
    // its values.
    prefs.hasColors = true;
    for (int i = 0; i < CC_COUNT; ++i)
        prefs.colors[i] = GetColors()[i];
    prefs.hasFontStyles = true;
    for (int i = 0; i < CF_COUNT; ++i)
        prefs.fontStyles[i] = GetFontStyles()[i];
    prefs.font = GetCodeFont();
    prefs.hasLineNumbering = true;
    prefs.lineNumbersEnabled = GetLineNumbering().Enabled;
    prefs.lineNumbersStartAt = GetLineNumbering().StartAt;
    prefs.lineNumbersStyle = GetLineNumbering().Style;
    prefs.undoLimit = GetUndoLimit();
    for (int i = 0; i < CCodePreferences::kMacroCount; ++i) {
        const std::string macro = GetMacro(i);
        if (!macro.empty())
            prefs.macros[i] = macro;
    }
    prefs.hasHotKeys = true;
    prefs.hotKeys = GetHotKeys();
    return WriteCodePreferences(m_prefsPath, prefs) ? 1 : 0;
}

void CQNCodeEditorWnd::RestoreBookmarks(const std::vector<int>& lines) {
    SetBookmarks(lines);
    UpdateBookmarkMargin();
}

void CQNCodeEditorWnd::UpdateBookmarkMargin() { SetSetting(CS_LEFTMARGIN, GetBookmarkCount() > 0 ? 1 : 0); }

// Answers false for an id it doesn't know and otherwise true or, for commands passed on, what
// ExecuteCmd says.
bool CQNCodeEditorWnd::OnCommand(int id) {
    // The macro ids and the control's commands both have to run in unbroken order: the third play
    // id is 2 above the first, so it plays CMD_PLAYMACRO1 + 2.
    if (id >= ID_CODE_PLAYMACRO1 && id <= ID_CODE_PLAYMACRO10)
        return ExecuteCmd(CMD_PLAYMACRO1 + (id - ID_CODE_PLAYMACRO1));
    switch (id) {
    case ID_CODE_ADDACTION: AddAction(); return true;
    case ID_CODE_EDITACTION: EditAction(); return true;
    case ID_CODE_INSERTVARIABLE: InsertVariable(); return true;
    case ID_CODE_INSERTFILEPATH: InsertFilePath(); return true;
    case ID_CODE_INSERTFOLDERPATH: InsertFolderPath(); return true;
    case ID_CODE_INSERTFILEREFERENCE: InsertFileReference(); return true;
    case ID_CODE_CUT: cut(); return true;
    case ID_CODE_COPY: copy(); return true;
    case ID_CODE_PASTE: paste(); return true;
    case ID_CODE_UNDO: undo(); return true;
    case ID_CODE_REDO: redo(); return true;
    case ID_CODE_BOOKMARKTOGGLE:
        ExecuteCmd(CMD_BOOKMARKTOGGLE);
        // Toggling a bookmark counts as a change to the script, and the margin is updated only
        // after the toggle because it depends on the new count.
        SetModified(true);
        UpdateBookmarkMargin();
        return true;
    case ID_CODE_BOOKMARKCLEARALL:
        ExecuteCmd(CMD_BOOKMARKCLEARALL);
        SetSetting(CS_LEFTMARGIN, 0);
        return true;
    case ID_CODE_BOOKMARKPREV: return ExecuteCmd(CMD_BOOKMARKPREV);
    case ID_CODE_BOOKMARKNEXT: return ExecuteCmd(CMD_BOOKMARKNEXT);
    case ID_CODE_BOOKMARKFIRST: return ExecuteCmd(CMD_BOOKMARKJUMPTOFIRST);
    case ID_CODE_BOOKMARKLAST: return ExecuteCmd(CMD_BOOKMARKJUMPTOLAST);
    case ID_CODE_RECORDMACRO: return ExecuteCmd(CMD_RECORDMACRO);
    case ID_CODE_FIND:
        ExecuteCmd(CMD_FIND);
        setFocus();
        return true;
    case ID_CODE_REPLACE: return ExecuteCmd(CMD_REPLACE);
    case ID_CODE_SHOWWHITESPACE: return ExecuteCmd(CMD_TOGGLEWHITESPACEDISPLAY);
    case ID_CODE_UPPERCASE: return ExecuteCmd(CMD_UPPERCASESELECTION);
    case ID_CODE_LOWERCASE: return ExecuteCmd(CMD_LOWERCASESELECTION);
    case ID_CODE_OPEN: OpenScript("Failed to load text file:\n\n", "Export Error"); return true;
    case ID_CODE_SAVE: SaveScript("Save As"); return true;
    case ID_CODE_PRINT:
        Print(60);
        repaint();
        return true;
    case ID_CODE_SYNTAXCHECK: CheckSyntax(true); return true;
    case ID_CODE_DOUBLECLICKEDIT: SetDoubleClickEdit(!IsDoubleClickEdit()); return true;
    case ID_CODE_EDITORSETTINGS: return ExecuteCmd(CMD_PROPERTIES);
    default: return false;
    }
}

// The caller owns the menu. Its entries are enabled and checked once, at the end, for the state at
// that moment, so a new menu is made for each showing.
std::unique_ptr<QMenu> CQNCodeEditorWnd::CreateContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    AddEntry(menu.get(), "Add Action...", ID_CODE_ADDACTION);
    AddEntry(menu.get(), "Edit Action\tCtrl+E", ID_CODE_EDITACTION);
    QMenu* insert = menu->addMenu(tr("Insert"));
    AddEntries(insert, {{"Variable...", ID_CODE_INSERTVARIABLE},
                        {"File Path...", ID_CODE_INSERTFILEPATH},
                        {"Folder Path...", ID_CODE_INSERTFOLDERPATH},
                        {"File Reference...", ID_CODE_INSERTFILEREFERENCE}});
    AddEntries(menu.get(), {{"", 0},
                            {"Cut", ID_CODE_CUT},
                            {"Copy", ID_CODE_COPY},
                            {"Paste", ID_CODE_PASTE},
                            {"", 0},
                            {"Undo", ID_CODE_UNDO},
                            {"Redo", ID_CODE_REDO},
                            {"", 0}});
    QMenu* bookmarks = menu->addMenu(tr("Bookmarks"));
    AddEntries(bookmarks, {{"Toggle Bookmark", ID_CODE_BOOKMARKTOGGLE},
                           {"Clear All", ID_CODE_BOOKMARKCLEARALL},
                           {"", 0},
                           {"Previous", ID_CODE_BOOKMARKPREV},
                           {"Next", ID_CODE_BOOKMARKNEXT},
                           {"First", ID_CODE_BOOKMARKFIRST},
                           {"Last", ID_CODE_BOOKMARKLAST}});
    QMenu* macros = menu->addMenu(tr("Macros"));
    AddEntry(macros, "Record", ID_CODE_RECORDMACRO);
    macros->addSeparator();
    // The label counts from 1 and the id offset from 0, so "Play Macro 3" carries
    // ID_CODE_PLAYMACRO1 + 2.
    for (int i = 0; i < kMacroCount; ++i)
        AddEntry(macros, ("Play Macro " + std::to_string(i + 1)).c_str(), ID_CODE_PLAYMACRO1 + i);
    QMenu* advanced = menu->addMenu(tr("Advanced"));
    AddEntries(advanced, {{"Find...", ID_CODE_FIND},
                          {"Replace...", ID_CODE_REPLACE},
                          {"Show Whitespace", ID_CODE_SHOWWHITESPACE},
                          {"Make Uppercase", ID_CODE_UPPERCASE},
                          {"Make Lowercase", ID_CODE_LOWERCASE},
                          {"", 0},
                          {"Open...", ID_CODE_OPEN},
                          {"Save...", ID_CODE_SAVE},
                          {"Print...", ID_CODE_PRINT},
                          {"", 0},
                          {"Syntax Check\tCtrl+F7", ID_CODE_SYNTAXCHECK},
                          {"Double-click Edit", ID_CODE_DOUBLECLICKEDIT}});
    menu->addSeparator();
    AddEntry(menu.get(), "Editor Settings...", ID_CODE_EDITORSETTINGS);
    // The search is recursive and so reaches the submenus too. Separators and submenu titles carry
    // no data and are not connected. The connection lives as long as the action, so the captured
    // pointer stays valid.
    for (QAction* action : menu->findChildren<QAction*>())
        if (action->data().isValid())
            connect(action, &QAction::triggered, this, [this, action] { OnCommand(action->data().toInt()); });
    UpdateMenuItems(menu.get());
    return menu;
}

// Calls itself for each submenu. Entries without data read as id 0 and fall through to the
// default.
void CQNCodeEditorWnd::UpdateMenuItems(QMenu* menu) {
    const bool hasText = GetTextLength() > 0;
    const bool hasSelection = !GetSel(true).IsEmpty();
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            UpdateMenuItems(sub);
            continue;
        }
        switch (action->data().toInt()) {
        case ID_CODE_CUT: action->setEnabled(CanCut()); break;
        case ID_CODE_COPY: action->setEnabled(CanCopy()); break;
        case ID_CODE_PASTE: action->setEnabled(CanPaste()); break;
        case ID_CODE_UNDO: action->setEnabled(CanUndo()); break;
        case ID_CODE_REDO: action->setEnabled(CanRedo()); break;
        case ID_CODE_FIND:
        case ID_CODE_REPLACE: action->setEnabled(hasText); break;
        case ID_CODE_UPPERCASE:
        case ID_CODE_LOWERCASE: action->setEnabled(hasSelection); break;
        case ID_CODE_SHOWWHITESPACE:
            action->setCheckable(true);
            action->setChecked(IsWhitespaceDisplayEnabled());
            break;
        case ID_CODE_EDITACTION: action->setEnabled(!GetActionNameAtCaret().empty()); break;
        case ID_CODE_DOUBLECLICKEDIT:
            action->setCheckable(true);
            action->setChecked(IsDoubleClickEdit());
            break;
        default: break;
        }
    }
}

void CQNCodeEditorWnd::ShowContextMenu(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec returns only when the menu has closed, by which time the chosen entry's command has
    // run; m_menuOpen is true for that whole stretch.
    m_menuOpen = true;
    menu->exec(globalPos);
    m_menuOpen = false;
    update();
    setFocus();
}

// Errors are shown whatever report says; the flag decides only about the message for a correct
// script. The result is 1 for a correct script and 0 otherwise.
int CQNCodeEditorWnd::CheckSyntax(bool report) {
    // The script editor's text goes into a setup as its file's bytes (a build packs an include
    // script as it is on disk), so those are what a setup's Lua loader is given: a UTF-8 file's
    // byte-order mark is an error of line 1 there, and so it is here. A project's script is
    // program text.
    const CLuaSyntaxResult result =
        CheckLuaSyntax(m_host == CodeEditorHost::ScriptEditor ? GetScriptBytes() : GetText());
    if (!result.ok) {
        ShowMessage("Line=" + std::to_string(result.line) + ": " + result.message, "Syntax Error",
                    MB_OK | MB_ICONERROR);
        if (result.line > 0)
            GoToLine(result.line - 1, true);
        return 0;
    }
    if (report)
        ShowMessage("Script OK - No syntax errors were found.", "Status", MB_OK | MB_ICONEXCLAMATION);
    return 1;
}

void CQNCodeEditorWnd::PutTextInPlace(const std::string& text) {
    const CCodeRange sel = GetSel(true);
    ReplaceSel(text);
    // The caret moves by the length of the Qt string, not by bytes: a character of two bytes that
    // is one QChar moves it one column.
    const CTextPosition caret{sel.start.line, sel.start.column + int(ToQt(text).size())};
    SetSel({caret, caret});
}

void CQNCodeEditorWnd::InsertVariable() {
    const std::vector<std::string> names = m_variableNames ? m_variableNames() : std::vector<std::string>();
    if (auto name = ChooseVariable(names))
        PutTextInPlace(*name);
}

void CQNCodeEditorWnd::InsertFilePath() {
    // In Lua text a backslash starts an escape sequence, so the path is escaped before it goes in.
    if (auto path = ChooseFilePath())
        PutTextInPlace(EscapeLuaString(*path));
}

void CQNCodeEditorWnd::InsertFolderPath() {
    if (auto path = ChooseFolderPath())
        PutTextInPlace(EscapeLuaString(*path));
}

void CQNCodeEditorWnd::InsertFileReference() {
    if (!m_fileReferenceChooser)
        return;
    if (auto reference = m_fileReferenceChooser())
        PutTextInPlace(FileReferenceCall(*reference));
}

std::optional<std::string> CQNCodeEditorWnd::ChooseVariable(const std::vector<std::string>& names) {
    CVarListDlg dialog(this);
    dialog.m_strCaption = "Insert Variable";
    // The dialog gets a pointer, not a copy, so names must live until DoModal returns.
    dialog.m_pNames = &names;
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.m_strValue;
}

std::optional<std::string> CQNCodeEditorWnd::ChooseFilePath() {
    QFileDialog dialog(this, tr("Open"), QString(), NameFiltersFromFilter("All Files (*.*)|*.*||").join(";;"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    PrepareFileDialog(dialog);
    std::string chosen = ChosenFileName(dialog);
    // An empty name stands for a cancelled dialog and becomes nullopt, which callers take as
    // nothing to do.
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

std::optional<std::string> CQNCodeEditorWnd::ChooseFolderPath() {
    CShellFolderDialog dialog("Select Folder", nullptr, this, BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.GetFolderPath();
}

std::optional<std::string> CQNCodeEditorWnd::ChooseOpenPath() {
    QFileDialog dialog(this, tr("Open"), QString(), NameFiltersFromFilter(kLuaFilter).join(";;"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("lua");
    PrepareFileDialog(dialog);
    std::string chosen = ChosenFileName(dialog);
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

std::optional<std::string> CQNCodeEditorWnd::ChooseSavePath(const std::string& title) {
    QFileDialog dialog(this, ToQt(title), QString(), NameFiltersFromFilter(kLuaFilter).join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Adds the extension to a name typed without one: "setup" becomes "setup.lua".
    dialog.setDefaultSuffix("lua");
    PrepareFileDialog(dialog);
    std::string chosen = ChosenFileName(dialog);
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

void CQNCodeEditorWnd::OpenScript(const std::string& failure, const std::string& caption) {
    const auto path = ChooseOpenPath();
    if (!path)
        return;
    std::string text, reason;
    ScriptEncoding encoding;
    // The file is read before the question about unsaved changes, so a file that can't be read
    // never leads to that question and leaves the text alone.
    if (!ReadScriptFile(*path, text, encoding, &reason)) {
        ShowMessage(failure + *path + "\n\n" + reason, caption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Changes not yet saved are only replaced when the user agrees; Undo still brings them back.
    if (IsModified() &&
        ShowMessage("The script has changes that are not saved. Replace the whole script with the "
                    "text of this file?\r\n\r\n" +
                        *path + "\r\n\r\nUndo brings the present text back.",
                    "Import", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ImportText(text, encoding);
}

void CQNCodeEditorWnd::SaveScript(const std::string& title) {
    const auto path = ChooseSavePath(title);
    if (!path)
        return;
    std::string reason;
    // The text is written to a file of the user's choice, a copy: what the text belongs to
    // (the script editor's document, a project's script) keeps its modified state and encoding.
    if (!SaveCopy(*path, &reason)) {
        ShowMessage("Failed to save text file:\n\n" + *path + "\n\n" + reason, "Export Error",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Told only after the copy has been written; a cancelled dialog or a failed write returns
    // earlier.
    if (m_copyWritten)
        m_copyWritten(*path);
}

// Files whose path is too long, that lack the extension, or that can't be read or decoded are
// skipped without a message; the rest are added in the order given.
void CQNCodeEditorWnd::DropFiles(const std::vector<std::string>& paths) {
    std::string text = GetUtf8Text();
    bool changed = false;
    for (const std::string& path : paths) {
        if (path.size() > kMaxDroppedPath || !HasExtensionLua(path))
            continue;
        std::string fileBytes;
        if (ReadTextFileToString(path, fileBytes) != 0)
            continue;
        // Each file's characters, whatever encoding it is written in.
        std::string fileText;
        if (!ScriptBytesToUtf8(fileBytes, EncodingOfScript(fileBytes), fileText))
            continue;
        // The break goes only between parts: "a" and "b" dropped on an empty script give "a\r\nb".
        text = text.empty() ? fileText : text + "\r\n" + fileText;
        changed = true;
    }
    if (!changed)
        return;
    // The text is set once, after all files, and not at all when none was taken, so a drop without
    // usable files leaves the modified state alone.
    SetUtf8Text(text);
    SetModified(true);
    const int last = GetLineCount() - 1;
    const CTextPosition end{last, GetLineLength(last)};
    SetSel({end, end});
    ExecuteCmd(CMD_SCROLLTOCARET);
}

// The general topic is shown only when no call is at the caret, and neither it nor action help
// appears while m_helpCallback is unset.
void CQNCodeEditorWnd::OnHelp() {
    if (!m_helpCallback)
        return;
    const std::string action = GetActionNameAtCaret();
    if (!action.empty())
        m_helpCallback(action);
    else if (m_showTopic)
        m_showTopic("ACTION_EDITOR_GENERAL");
}

int CQNCodeEditorWnd::OnNotify(CCodeNotify& notify) {
    switch (notify.code) {
    case CMN_RCLICK: ShowContextMenu(notify.point); return 1;
    case CMN_PROPSCHANGE: SavePreferences(); return 1;
    case CMN_KEYDOWN: return 1;
    case CMN_SELCHANGE:
        UpdateCodeTip();
        UpdateHelpLine();
        return 0;
    case CMN_CODELIST: return ShowCodeList();
    case CMN_CODETIP: ShowCodeTip(); return 1;
    case CMN_REGISTEREDCMD: return OnRegisteredCommand(notify.command) ? 1 : 0;
    default: return 0;
    }
}

bool CQNCodeEditorWnd::OnRegisteredCommand(int command) {
    switch (command) {
    case SE_CMD_EDITACTION: EditAction(); return true;
    case SE_CMD_SYNTAXCHECK: CheckSyntax(true); return true;
    case SE_CMD_TOGGLEDOUBLECLICKEDIT: SetDoubleClickEdit(!IsDoubleClickEdit()); return true;
    case SE_CMD_IMPORTREGISTRYVALUES:
    case SE_CMD_IMPORTREGFILE:
        // Both import commands go to the one handler, which gets the command id to tell them
        // apart; without a handler the command counts as not handled.
        if (!m_registryImport)
            return false;
        m_registryImport(command);
        return true;
    case SE_CMD_IMPORTSCRIPT: OpenScript("Failed to open text file:\n\n", "Import Error"); return true;
    // Export writes a copy and leaves the script under its own name: a dialog titled Save As
    // would say the script's name changes, as File > Save As does.
    case SE_CMD_EXPORTSCRIPT: SaveScript("Export Script"); return true;
    // Goes through OnCommand so that printing from either side repaints the editor afterwards.
    case SE_CMD_PRINT: return OnCommand(ID_CODE_PRINT);
    case SE_CMD_INSERTVARIABLE: InsertVariable(); return true;
    case SE_CMD_INSERTFILEPATH: InsertFilePath(); return true;
    case SE_CMD_INSERTFOLDERPATH: InsertFolderPath(); return true;
    case SE_CMD_ACTIONWIZARD: AddAction(); return true;
    default: return false;
    }
}

// A key passes in turn through F1, the Ctrl shortcuts and completion; the first to use it ends the
// matter, and only an unused key reaches the control.
void CQNCodeEditorWnd::keyPressEvent(QKeyEvent* event) {
    const int virtKey = VirtualKeyOf(event->key());
    if (virtKey != 0 && !event->isAutoRepeat())
        m_heldKeys.insert(virtKey);
    if (virtKey == VK_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelp();
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // The test is for held keys, not for this event's key: with Ctrl down, a held E counts
        // whichever key sent the event.
        auto held = [this](int key) { return m_heldKeys.count(key) != 0; };
        bool handled = false;
        // Ctrl+E and Ctrl+F7 are both looked at, whatever the other did.
        if (held('E')) {
            EditAction();
            handled = true;
        }
        if (held(VK_F7)) {
            CheckSyntax(true);
            handled = true;
        }
        // Of these four just the first that is held runs, in the order B, L, D, R.
        if (held('B')) {
            InsertVariable();
            handled = true;
        } else if (held('L')) {
            InsertFilePath();
            handled = true;
        } else if (held('D')) {
            InsertFolderPath();
            handled = true;
        } else if (held('R')) {
            InsertFileReference();
            handled = true;
        }
        if (handled) {
            event->accept();
            return;
        }
    }
    // Completion comes before the base class, which would otherwise put a Tab into the text.
    if (OnCompletionKey(event)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    const int lengthBefore = GetTextLength();
    CCodeSenseCtrl::keyPressEvent(event);
    // Only a single character that changed the text's length is reported. The range keeps it in
    // one byte and leaves out Tab (0x09) and Enter (0x0D).
    if (typed.size() == 1 && typed[0].unicode() >= 0x20 && typed[0].unicode() <= 0xFF && GetTextLength() != lengthBefore)
        OnCharTyped(char(typed[0].unicode()));
}

void CQNCodeEditorWnd::keyReleaseEvent(QKeyEvent* event) {
    const int virtKey = VirtualKeyOf(event->key());
    // Auto-repeat can send releases while the key is still down; those must not take it out of the
    // set.
    if (!event->isAutoRepeat())
        m_heldKeys.erase(virtKey);
    // A bookmark toggled with the control's own key keeps the margin right.
    const std::vector<CCodeHotKey> toggle = GetHotKeysForCmd(CMD_BOOKMARKTOGGLE);
    if (!toggle.empty() && !toggle.front().IsChord() && toggle.front().nVirtKey1 == virtKey) {
        const uint8_t modifiers = HotKeyModifiersOf(event->modifiers());
        const uint8_t wanted = toggle.front().byModifiers1;
        // One of the wanted modifiers is enough, as others may already be up when the key is
        // released. A needless call just recomputes the margin from the count.
        if (wanted == 0 ? modifiers == 0 : (modifiers & wanted) != 0)
            UpdateBookmarkMargin();
    }
    CCodeSenseCtrl::keyReleaseEvent(event);
}

void CQNCodeEditorWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class goes first so that the selection it makes is the one EditAction works from.
    // Ctrl opens the action editor even when double-click editing is off.
    CCodeSenseCtrl::mouseDoubleClickEvent(event);
    if ((event->modifiers() & Qt::ControlModifier) || IsDoubleClickEdit())
        EditAction();
}

void CQNCodeEditorWnd::focusOutEvent(QFocusEvent* event) {
    // Keys let go while another window had the focus send no release here.
    m_heldKeys.clear();
    CCodeSenseCtrl::focusOutEvent(event);
}

void CQNCodeEditorWnd::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        CCodeSenseCtrl::dragEnterEvent(event);
}

void CQNCodeEditorWnd::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        CCodeSenseCtrl::dragMoveEvent(event);
}

void CQNCodeEditorWnd::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        CCodeSenseCtrl::dropEvent(event);
        return;
    }
    std::vector<std::string> refused;
    const std::vector<std::string> paths = DroppedFileNames(*event->mimeData(), refused);
    // Names that can't be used are reported before the others are added, so one bad name doesn't
    // stop the rest.
    ShowRefusedNames(refused, "Files not added");
    DropFiles(paths);
    event->acceptProposedAction();
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_QNCodeEditorWnd.cpp"
