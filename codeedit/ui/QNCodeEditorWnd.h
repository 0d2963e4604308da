// The Lua script editor of both programs: the code editor control with the LUA language, the
// shared editor preferences, the context menu and keys, bookmarks, macros, file import and
// export, printing, dropped files and the syntax check, and the four insert commands.
//
// The editor knows the action definitions, constants and global variables its host gives it:
// it finds the action call on the caret's line (Edit Action rewrites it through the action
// editor, Add Action inserts a new one through the action wizard, the help line shows its
// prototype) and offers the code list, member lists, argument tips and one-word suggestions
// while the user types.
//
// Dialogs the editor opens are virtual choosers, so a host or a test can put its own in place.
#pragma once

#include "codeedit/CodeCommands.h"
#include "codeedit/CodeCompletion.h"
#include "codeedit/ui/CodeSenseCtrl.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CActionTemplate;
class CVRKAction;
class QMenu;

// The tip the editor shows: none, a suggestion (white on black) or an action's prototype with
// the argument at the caret highlighted (bytes [highlightStart, highlightEnd)).
struct CCodeTip {
    enum Kind { none = 0, plain = 1, function = 4 };
    Kind kind = none;
    std::string text;
    int highlightStart = 0;
    int highlightEnd = 0;
};

// Command ids of the editor's menu.
enum CodeEditorCommand : int {
    ID_CODE_ADDACTION = 33218,
    ID_CODE_EDITACTION = 33200,
    ID_CODE_INSERTVARIABLE = 32834,
    ID_CODE_INSERTFILEPATH = 33240,
    ID_CODE_INSERTFOLDERPATH = 33241,
    ID_CODE_INSERTFILEREFERENCE = 32885,
    ID_CODE_CUT = 33163,
    ID_CODE_COPY = 33164,
    ID_CODE_PASTE = 33165,
    ID_CODE_UNDO = 33171,
    ID_CODE_REDO = 33172,
    ID_CODE_BOOKMARKTOGGLE = 32989,
    ID_CODE_BOOKMARKPREV = 32990,
    ID_CODE_BOOKMARKNEXT = 32991,
    ID_CODE_BOOKMARKCLEARALL = 32992,
    ID_CODE_BOOKMARKFIRST = 32993,
    ID_CODE_BOOKMARKLAST = 32994,
    ID_CODE_RECORDMACRO = 32995,
    ID_CODE_PLAYMACRO1 = 32996,
    ID_CODE_PLAYMACRO9 = 33004,
    ID_CODE_PLAYMACRO10 = 33005,
    ID_CODE_FIND = 33166,
    ID_CODE_REPLACE = 33167,
    ID_CODE_SHOWWHITESPACE = 33168,
    ID_CODE_UPPERCASE = 33169,
    ID_CODE_LOWERCASE = 33170,
    ID_CODE_OPEN = 33219,
    ID_CODE_SAVE = 33220,
    ID_CODE_PRINT = 33221,
    ID_CODE_SYNTAXCHECK = 33088,
    ID_CODE_DOUBLECLICKEDIT = 33239,
    ID_CODE_EDITORSETTINGS = 33173,
};

// The program an editor works in. The script editor's editor counts parentheses as operators,
// registers its own commands (arriving as registered-command notifications), binds no code-tip
// key at set-up, writes no language into the preferences and binds more keys when they are
// missing, but leaves the hot keys alone when a preferences file has none.
enum class CodeEditorHost { DesignEnvironment, ScriptEditor };

class CQNCodeEditorWnd : public CCodeSenseCtrl {
    Q_OBJECT
public:
    explicit CQNCodeEditorWnd(QWidget* parent = nullptr, CodeEditorHost host = CodeEditorHost::DesignEnvironment);
    CodeEditorHost Host() const { return m_host; }
    // The script editor's registry imports (SE_CMD_IMPORTREGISTRYVALUES, SE_CMD_IMPORTREGFILE),
    // which that program supplies.
    void SetRegistryImportHandler(std::function<void(int command)> handler) { m_registryImport = std::move(handler); }

    // Set-up: options, the LUA language, the code-tip hot key and the default font.
    void RegisterLuaLanguage();
    void SetHelpCallback(std::function<void(const std::string&)> callback) { m_helpCallback = std::move(callback); }
    // Shows a help topic by name; the host gives its help-topic displayer.
    void SetHelpTopicFunction(std::function<void(const std::string&)> show) { m_showTopic = std::move(show); }
    void SetPreferencesFile(const std::string& path) { m_prefsPath = path; }
    void ClearPreferencesFile() { m_prefsPath.clear(); }
    const std::string& GetPreferencesFile() const { return m_prefsPath; }
    int LoadPreferences();
    int SavePreferences();
    void SetDoubleClickEditFlag(bool* flag) { m_doubleClickFlag = flag; }
    bool IsDoubleClickEdit() const { return m_doubleClickFlag ? *m_doubleClickFlag : m_doubleClickEdit; }
    void SetDoubleClickEdit(bool on);
    void SetWizardImageFile(const std::string& path) { m_wizardImage = path; }
    const std::string& GetWizardImageFile() const { return m_wizardImage; }
    void RestoreBookmarks(const std::vector<int>& lines);
    // The names Insert Variable offers: the host's built-in constants and session variables,
    // then the global variables.
    void SetVariableNameSource(std::function<std::vector<std::string>()> source) { m_variableNames = std::move(source); }
    // The insert-file-reference dialog of the host; without one Insert File Reference does nothing.
    void SetFileReferenceChooser(std::function<std::optional<std::string>()> chooser) {
        m_fileReferenceChooser = std::move(chooser);
    }
    // Told the path of each copy of the text written (Save..., Export): a host whose text
    // belongs to a file learns when the copy went over that file.
    void SetCopyWrittenHandler(std::function<void(const std::string& path)> handler) {
        m_copyWritten = std::move(handler);
    }

    // Runs a menu command; false for an id the editor does not handle.
    bool OnCommand(int id);
    // The context menu with its entries enabled and checked by the editor's state.
    std::unique_ptr<QMenu> CreateContextMenu();
    // Enables and checks the entries of a menu and its submenus.
    void UpdateMenuItems(QMenu* menu);
    bool IsMenuOpen() const { return m_menuOpen; }

    // 1 when the text compiles, 0 when not (the error is always shown and the caret goes to
    // its line); with report on, success is confirmed too.
    int CheckSyntax(bool report);

    void InsertVariable();
    void InsertFilePath();
    void InsertFolderPath();
    void InsertFileReference();

    // Loads the .lua files among the paths (any letter case), appended after a CR LF to a
    // text already there.
    void DropFiles(const std::vector<std::string>& paths);
    // Shows the bookmark margin while at least one bookmark is set.
    void UpdateBookmarkMargin();

    // What the editor knows: copies of the action definitions (each enabled), constants and
    // global variables (name, and name "=" value or hint); BuildCompletionLists after filling.
    void SetActionTemplates(const std::vector<std::unique_ptr<CActionTemplate>>& templates);
    void AddConstant(const std::string& name, const std::string& text) { m_completion.AddConstant(name, text); }
    void AddGlobalVariable(const std::string& name, const std::string& text) {
        m_completion.AddGlobalVariable(name, text);
    }
    void BuildCompletionLists() { m_completion.BuildCompletionLists(); }
    CCodeCompletion& Completion() { return m_completion; }
    const CActionTemplate* FindActionTemplate(const std::string& name) const {
        return m_completion.FindActionTemplate(name);
    }
    // In the script editor the wizard leaves out the screen-control categories unless the host
    // allows them.
    void SetAllowScreenControlActions(bool allow) { m_allowScreenControlActions = allow; }

    // The action call on the caret's line: its name, or empty.
    virtual std::string GetActionNameAtCaret();
    // The name, the column where it begins and the column of the call's ")".
    std::string FindActionCallAtCaret(int& start, int& end);
    // Fills the call (name, return variable, arguments) from the line; returns the name, the
    // call text (with its return variable), its start column and its end column plus one.
    std::string ParseActionCallAtCaret(CVRKAction* call, std::string& callText, int& start, int& endPlusOne);
    virtual void EditAction();
    virtual void AddAction();
    // The host's help line: the prototype of the action at the caret, or the code-list tip.
    void SetHelpLine(std::function<void(const std::string&)> show);
    void UpdateHelpLine();
    static constexpr const char* kHelpLineTip = "Tip: Press Ctrl+Space to view a list of all available actions.";

    // Completion state, for the host and tests.
    const CCodeTip& GetCodeTip() const { return m_tip; }
    bool IsMemberListMode() const { return m_memberListMode; }
    bool IsSuggestionMode() const { return m_suggestionMode; }
    // The entries of the code list now shown, in list order; empty when none is.
    const std::vector<std::string>& GetCodeListEntries() const { return m_listEntries; }
    // The tooltip of a code-list entry: an action's prototype or a global variable's hint, cut
    // to 128 characters (in the script editor a constant's whole text too); empty for others.
    std::string CodeListEntryTip(const std::string& entry) const;
    // The word before a "(" at the caret; with onlyActions, only an enabled action's name.
    std::string GetCallNameBeforeParen(bool onlyActions);

protected:
    // The action editor on a call of the definition, and the action wizard on a new call; true
    // after OK or Finish.
    virtual bool RunActionEditorSheet(CVRKAction& call, const CActionTemplate& definition);
    virtual bool RunActionWizardSheet(CVRKAction& call);
    // Dialogs, each empty when cancelled.
    virtual std::optional<std::string> ChooseVariable(const std::vector<std::string>& names);
    virtual std::optional<std::string> ChooseFilePath();
    virtual std::optional<std::string> ChooseFolderPath();
    virtual std::optional<std::string> ChooseOpenPath();
    // A save dialog titled TITLE.
    virtual std::optional<std::string> ChooseSavePath(const std::string& title);

    int OnNotify(CCodeNotify& notify) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Replaces the selection by the text and puts the caret right after it.
    void PutTextInPlace(const std::string& text);
    // The failure text is followed by the path.
    void OpenScript(const std::string& failure, const std::string& caption);
    // Writes a copy of the text to a file the user chooses in a save dialog titled TITLE.
    void SaveScript(const std::string& title);
    void ShowContextMenu(const QPoint& globalPos);
    void AcceptDroppedFiles();
    void OnHelp();
    bool OnRegisteredCommand(int command);

    // Completion: the typed character after the control inserted it, the code list and its
    // choice, and the tips.
    void SetUpCompletion();
    void OnCharTyped(char c);
    bool OnCompletionKey(QKeyEvent* event);
    int ShowCodeList();
    void OnCodeListChosen(const QString& text);
    void OnCodeListSelectionChanged(const char* selection);
    void ShowCodeTip();
    void UpdateCodeTip();
    void CloseCodeTip();
    CCodeRange GetWordRangeAtCaret();
    void SelectWordBeforeCaret();

    CCodeCompletion m_completion;
    bool m_allowScreenControlActions = false;
    std::function<void(const std::string&)> m_helpLine;
    bool m_memberListMode = false;
    bool m_listJustAccepted = false;
    bool m_suggestionMode = false;
    std::vector<std::string> m_memberNames;
    std::string m_suggestion;
    std::vector<std::string> m_listEntries;
    std::vector<int> m_listKinds;
    CCodeTip m_tip;
    CTextPosition m_tipStart;
    std::string m_tipFunction;
    std::string m_lastWizardCategory;

    CodeEditorHost m_host;
    std::function<void(int)> m_registryImport;
    std::string m_prefsPath;
    bool m_doubleClickEdit = false;
    bool* m_doubleClickFlag = nullptr;
    std::function<void(const std::string&)> m_helpCallback;
    std::function<void(const std::string&)> m_showTopic;
    std::function<std::vector<std::string>()> m_variableNames;
    std::function<std::optional<std::string>()> m_fileReferenceChooser;
    std::function<void(const std::string&)> m_copyWritten;
    std::string m_wizardImage;
    bool m_menuOpen = false;
    // Virtual keys held down now, for keys read together with Ctrl.
    std::set<int> m_heldKeys;
};
