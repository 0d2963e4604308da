// The script editor that every event-script page holds: the Lua code editor with a row of
// tool buttons under it (add action, add code, edit action, bookmarks, macros, advanced), the
// help line for the action at the caret and a line with the event's variables. The owner sets
// the script text and, optionally, the event, creates it inside its page and reads the text
// back with GetScriptText before the page goes.
#pragma once

#include "codeedit/CodeTemplate.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CQNCodeEditorWnd;
class CQNEvent;
class CQNActionEditorObject;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
template <class T> class CObjectList;

// Commands of the editor's buttons and their menus.
enum ScriptEditorEmbeddedCommand : int {
    IDC_EMB_ADDACTION = 1349,
    IDC_EMB_ADDCODE = 1350,
    IDC_EMB_EDIT = 1315,
    IDC_EMB_ACTIONHELP = 1482,
    IDC_EMB_BOOKMARKS = 1051,
    IDC_EMB_MACROS = 1052,
    IDC_EMB_ADVANCED = 1338,
    ID_EMB_TOGGLEBOOKMARK = 32989,
    ID_EMB_PREVBOOKMARK = 32990,
    ID_EMB_NEXTBOOKMARK = 32991,
    ID_EMB_CLEARBOOKMARKS = 32992,
    ID_EMB_FIRSTBOOKMARK = 32993,
    ID_EMB_LASTBOOKMARK = 32994,
    ID_EMB_RECORDMACRO = 32995,
    ID_EMB_PLAYMACRO1 = 32996,
    ID_EMB_PLAYMACRO10 = 33005,
    ID_EMB_OPEN = 33193,
    ID_EMB_SAVE = 33194,
    ID_EMB_PRINT = 33195,
    ID_EMB_GLOBALFUNCTIONS = 33196,
    ID_EMB_EDITORSETTINGS = 33197,
    ID_EMB_SYNTAXCHECK = 33088,
    ID_EMB_DOUBLECLICKEDIT = 33234,
    ID_EMB_IMPORTREGISTRY = 33080,
    ID_EMB_IMPORTREGFILE = 33089,
};

class CScriptEditorEmbedded : public QWidget {
    Q_OBJECT
public:
    CScriptEditorEmbedded();
    ~CScriptEditorEmbedded() override;

    // Makes the controls as a child of PARENT and loads the editor: the LUA language, the
    // open project's actions, the Data folder's constants and global variables, the shared
    // editor preferences, the script text and the event's bookmarks, the code templates.
    // False when the code editor could not be made.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_editor != nullptr; }
    // The editor's text, which also becomes the kept script text; empty without an editor. A
    // text the project cannot hold leaves the kept text as it was: the pages refuse to close
    // over it first (ProjectCanHoldText).
    std::string GetScriptText();
    // False, with a message naming the character and the editor focused, when the editor holds
    // a character the project's text cannot hold; the text stays as typed.
    bool ProjectCanHoldText();
    CQNCodeEditorWnd* GetCodeEditor() const { return m_editor; }
    // Runs a button or menu command; false for an id the editor does not handle.
    bool OnCommand(int id);
    // The menu of the Bookmarks, Macros or Advanced button, its entries set by the editor's
    // state; null for another button.
    std::unique_ptr<QMenu> CreateButtonMenu(int button);
    QLineEdit* EventVariablesBox() const { return m_eventVars; }
    QLabel* EventVariablesLabel() const { return m_eventVarsLabel; }
    QLineEdit* HelpLineBox() const { return m_helpLine; }
    QToolButton* Button(int id) const;
    bool HasPainted() const { return m_bPainted; }

    // The main window's global functions editor; nothing happens while none is installed.
    static std::function<void(QWidget*)> InstallGlobalFunctionsEditor(std::function<void(QWidget*)> editor);

    // The screen's control constants, offered with the other constants (not owned).
    const CObjectList<CQNActionEditorObject>* m_pCtrlConstants = nullptr;
    // The event being edited (not owned), or null.
    CQNEvent* m_pEvent = nullptr;
    bool m_bShowEventVars = true;
    // The label shown in place of the event's variables when they are not shown.
    std::string m_strLabelText;
    std::string m_strScriptText;
    CCodeTemplateManager m_CodeTemplates;

protected:
    // The code editor the controls hold; tests put one with their own dialogs in its place.
    virtual std::unique_ptr<CQNCodeEditorWnd> CreateCodeEditor();
    // The REG file to import, or none when cancelled.
    virtual std::optional<std::string> ChooseREGFile();
    void paintEvent(QPaintEvent* event) override;

private:
    void MakeButtons();
    void PrepareEditor();
    void LoadWords();
    void ShowButtonMenu(int button);
    void ShowActionHelp(const std::string& name);
    void ImportREGFile();

    CQNCodeEditorWnd* m_editor = nullptr;
    QLineEdit* m_helpLine = nullptr;
    QLineEdit* m_eventVars = nullptr;
    QLabel* m_eventVarsLabel = nullptr;
    QLabel* m_helpLabel = nullptr;
    std::vector<QToolButton*> m_buttons;
    bool m_bPainted = false;
};
