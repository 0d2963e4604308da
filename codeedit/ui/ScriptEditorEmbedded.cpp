/*
 * Wraps the Lua code editor in a widget with its buttons, menus, event variables and help line.
 * The owner fills the public fields first, because Create reads them once while it builds the
 * controls, loads the word lists and puts in the script text. Buttons and menu entries carry
 * command ids that all arrive in OnCommand, which acts itself or passes a matching id to the code
 * editor. The text comes back through GetScriptText, while ProjectCanHoldText tells beforehand
 * whether the project can store it. The code editor is a child widget, and most methods do nothing
 * until Create has made it.
 */
#include "codeedit/ui/ScriptEditorEmbedded.h"

#include "codeedit/EditorWordFiles.h"
#include "codeedit/ui/CodeTemplateMenu.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/RegistryImportCommands.h"
#include "common/DirectoryManager.h"
#include "common/QNEvent.h"
#include "model/ProjectData.h"
#include "model/document/DesignDoc.h"
#include "platform/ObjectList.h"
#include "platform/Prompt.h"
#include "platform/ServiceSlot.h"
#include "platform/qt/QtText.h"
#include "screens/QNActionEditorObject.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kBookmarksMenu = 2;
constexpr int kMacrosMenu = 3;
constexpr int kAdvancedMenu = 5;
constexpr int kWidenedLabel = 200;

// The local static is built at the first call, so an editor can be installed from any place
// without depending on the order in which files initialise their globals.
CServiceSlot<std::function<void(QWidget*)>>& GlobalFunctionsEditor() {
    static CServiceSlot<std::function<void(QWidget*)>> slot{"global functions editor"};
    return slot;
}
VRK_LIST_SERVICE_SLOT(GlobalFunctionsEditor);

struct ButtonInfo {
    int id;
    const char* caption;  // empty: the picture alone
    QStyle::StandardPixmap picture;
    const char* tip;
};

// In the order they stand under the editor; "?" stands beside the help line.
const ButtonInfo kButtons[] = {
    {IDC_EMB_ADDACTION, "Add Action", QStyle::SP_FileDialogNewFolder, "Start the New Action Wizard"},
    {IDC_EMB_ADDCODE, "Add Code", QStyle::SP_FileDialogContentsView, "Add code from a template"},
    {IDC_EMB_EDIT, "Edit", QStyle::SP_FileDialogDetailedView, "Edit the current action"},
    {IDC_EMB_BOOKMARKS, "", QStyle::SP_DialogYesButton, "Bookmarks"},
    {IDC_EMB_MACROS, "", QStyle::SP_MediaPlay, "Macros"},
    {IDC_EMB_ADVANCED, "Advanced", QStyle::SP_FileDialogListView, "Advanced options"},
    {IDC_EMB_ACTIONHELP, "", QStyle::SP_MessageBoxQuestion, "Action Help"},
};

struct MenuEntry {
    const char* text;
    int id;  // 0: separator
};

void AddEntries(QMenu* menu, std::initializer_list<MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        // The id travels in the action's data, where CreateButtonMenu reads it back. A separator
        // has no data, which reads as 0.
        QAction* action = menu->addAction(QString::fromUtf8(entry.text));
        action->setData(entry.id);
    }
}

// A null event counts as not global, so an editor without an event still offers the Global
// Functions entry in its Advanced menu.
bool IsGlobalFunctionsEvent(const CQNEvent* event) {
    return event && (event->m_strName == "Globals" || event->m_strName == kEventGlobalFunctions);
}

} // namespace

std::function<void(QWidget*)> CScriptEditorEmbedded::InstallGlobalFunctionsEditor(std::function<void(QWidget*)> editor) {
    return GlobalFunctionsEditor().Install(std::move(editor));
}

// Without a parent this would be a window of its own, so it stays hidden until Create has given it
// one and calls show.
CScriptEditorEmbedded::CScriptEditorEmbedded() : QWidget(nullptr) { hide(); }

// The code editor is a child that the base class deletes after this body, so it can still be asked
// here. The preference is shared by all editors: with several tabs, each one writes its own mode
// and the one destroyed last decides.
CScriptEditorEmbedded::~CScriptEditorEmbedded() {
    if (CDesignDoc* doc = CDesignDoc::GetCurrent(); doc && m_editor)
        doc->m_Preferences.DoubleClickEditsAction = m_editor->IsDoubleClickEdit() ? 1 : 0;
}

std::unique_ptr<CQNCodeEditorWnd> CScriptEditorEmbedded::CreateCodeEditor() {
    return std::make_unique<CQNCodeEditorWnd>();
}

std::optional<std::string> CScriptEditorEmbedded::ChooseREGFile() { return ChooseREGFilePath(this); }

bool CScriptEditorEmbedded::Create(QWidget* parent) {
    // The code editor is made before anything else, so a failure leaves this widget without parent
    // or controls and IsCreated stays false.
    std::unique_ptr<CQNCodeEditorWnd> editor = CreateCodeEditor();
    if (!editor)
        return false;
    setParent(parent);
    // Ownership passes from the unique_ptr to Qt: once parented, the editor is deleted together
    // with this widget.
    m_editor = editor.release();
    m_editor->setParent(this);

    m_eventVarsLabel = new QLabel(tr("Event variables:"), this);
    m_eventVars = new QLineEdit(this);
    m_eventVars->setReadOnly(true);
    m_helpLabel = new QLabel(tr("Quick help:"), this);
    m_helpLine = new QLineEdit(this);
    m_helpLine->setReadOnly(true);
    // The buttons must exist before the layouts below, which fetch them through Button.
    MakeButtons();

    auto* top = new QHBoxLayout;
    top->addWidget(m_eventVarsLabel);
    top->addWidget(m_eventVars, 1);
    auto* help = new QHBoxLayout;
    help->addWidget(m_helpLabel);
    help->addWidget(m_helpLine, 1);
    help->addWidget(Button(IDC_EMB_ACTIONHELP));
    auto* buttons = new QHBoxLayout;
    // The help button already stands in the help line's layout, and a widget can belong to only
    // one layout.
    for (QToolButton* button : m_buttons)
        if (button != Button(IDC_EMB_ACTIONHELP))
            buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_editor, 1);
    layout->addLayout(help);
    layout->addLayout(buttons);

    if (m_bShowEventVars) {
        // An event without arguments shows "None"; without an event the box stays empty.
        if (m_pEvent)
            m_eventVars->setText(ToQt(m_pEvent->m_strArgs.empty() ? std::string("None") : m_pEvent->m_strArgs));
    } else {
        m_eventVars->hide();
        // The width is measured while the label still holds "Event variables:", and only then is
        // the text replaced. A hint of 90 pixels gives a minimum of 290, whatever the length of
        // the new text.
        m_eventVarsLabel->setMinimumWidth(m_eventVarsLabel->sizeHint().width() + kWidenedLabel);
        m_eventVarsLabel->setText(ToQt(m_strLabelText));
    }

    PrepareEditor();
    m_editor->SetText(m_strScriptText);
    // The project's text is what the page has saved so far: Open asks only over changes to it.
    m_editor->SetModified(false);
    // Bookmarks are line numbers, so they are restored after the text that contains those lines.
    if (m_pEvent)
        m_editor->RestoreBookmarks(std::vector<int>(m_pEvent->m_bookmarks.begin(), m_pEvent->m_bookmarks.end()));
    m_editor->SetHelpLine([this](const std::string& text) {
        m_helpLine->setText(ToQt(text));
        // A prototype longer than the line shows its start: the action's name.
        m_helpLine->setCursorPosition(0);
    });
    m_CodeTemplates.Load(GetProgramFile(11));
    show();
    return true;
}

void CScriptEditorEmbedded::MakeButtons() {
    for (const ButtonInfo& info : kButtons) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(info.picture));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QString::fromUtf8(info.tip));
        // Button finds a button again by this property, so each id may occur only once in
        // kButtons.
        button->setProperty("commandId", info.id);
        // A tool button shows only its picture by default, so just the captioned ones need another
        // style.
        if (*info.caption) {
            button->setText(QString::fromUtf8(info.caption));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        connect(button, &QToolButton::clicked, this, [this, id = info.id] { OnCommand(id); });
        m_buttons.push_back(button);
    }
}

// Only the ids in kButtons can be found. An id that exists just as a menu entry, such as
// ID_EMB_OPEN, gives null, as does any id before MakeButtons has run.
QToolButton* CScriptEditorEmbedded::Button(int id) const {
    for (QToolButton* button : m_buttons)
        if (button->property("commandId").toInt() == id)
            return button;
    return nullptr;
}

// The actions, constants and global variables are handed over before BuildCompletionLists, so a
// new source of words belongs above that call. Without an open project the action templates and
// the double-click preference are skipped and the editor keeps its own defaults.
void CScriptEditorEmbedded::PrepareEditor() {
    CDesignDoc* doc = CDesignDoc::GetCurrent();
    m_editor->RegisterLuaLanguage();
    m_editor->SetHelpCallback([this](const std::string& name) { ShowActionHelp(name); });
    if (doc)
        m_editor->SetActionTemplates(doc->m_ActionTemplates.GetTemplates());
    LoadWords();
    m_editor->BuildCompletionLists();
    m_editor->SetPreferencesFile(GetProgramFolder(5) + "/_codeprefs.xml");
    m_editor->LoadPreferences();
    // This is the value the destructor writes back, so a mode switched in one editor reaches the
    // editors created after it is gone.
    if (doc)
        m_editor->SetDoubleClickEdit(doc->m_Preferences.DoubleClickEditsAction != 0);
    m_editor->SetWizardImageFile(GetProgramFolder(12) + "/aw.jpi");
}

// Runs once, from Create, so m_pCtrlConstants must be set before then; a list assigned later is
// not offered.
void CScriptEditorEmbedded::LoadWords() {
    for (const int file : {20, 19})
        for (const CQNCodeEditOb& constant : ReadConstantsFile(GetProgramFile(file)))
            m_editor->AddConstant(constant.m_strName, constant.m_strText);
    // The screen's own control constants are offered by name.
    if (m_pCtrlConstants)
        for (const auto& constant : *m_pCtrlConstants)
            if (!constant->m_strConstant.empty())
                m_editor->AddConstant(constant->m_strConstant, constant->m_strConstant);
    for (const CQNCodeEditOb& global : ReadGlobalVariablesFile(GetProgramFolder(12) + "/_globalvars.xml"))
        m_editor->AddGlobalVariable(global.m_strName, global.m_strText);
}

std::string CScriptEditorEmbedded::GetScriptText() {
    if (!m_editor)
        return {};
    // The text is read into a local first, so whatever a failed call leaves there does not reach
    // m_strScriptText.
    if (std::string text; m_editor->GetExactText(text))
        m_strScriptText = std::move(text);
    return m_strScriptText;
}

// Two checks run in turn: GetExactText finds characters outside the project's code page, and only
// a text that passes is searched for NUL. Without an editor there is nothing to refuse.
bool CScriptEditorEmbedded::ProjectCanHoldText() {
    if (!m_editor)
        return true;
    std::string text;
    char32_t unheld = 0;
    int line = 0;
    if (m_editor->GetExactText(text, &unheld, &line)) {
        // Nor can the project's file hold a NUL character, though a Lua file can.
        const size_t nul = m_editor->GetUtf8Text().find('\0');
        if (nul == std::string::npos)
            return true;
        unheld = 0;
        line = int(m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                           static_cast<unsigned long>(nul)));
    }
    // The value 0 stands for the NUL case, which is why it is set again above after GetExactText
    // has succeeded.
    const char* why = unheld == 0 ? "a project's file holds no NUL character"
                                  : "a project keeps its text in Windows code page 1252";
    ShowMessage("Line " + std::to_string(line + 1) + " of the script holds the character " +
                    CharacterLabel(unheld) + ", which the project cannot hold: " + why +
                    ".\r\n\r\nReplace the character, or keep the text in a file of its own.",
                "Script", MB_OK | MB_ICONEXCLAMATION);
    m_editor->setFocus();
    return false;
}

void CScriptEditorEmbedded::ShowActionHelp(const std::string& name) {
    if (name.empty())
        return;
    if (CDesignDoc* doc = CDesignDoc::GetCurrent())
        doc->m_HelpTopics.ShowActionHelp(name);
}

// The menu has this widget as parent but belongs to the returned pointer; deleting it there also
// takes it off the parent's list of children. The caller must keep it alive while it is shown.
std::unique_ptr<QMenu> CScriptEditorEmbedded::CreateButtonMenu(int button) {
    auto menu = std::make_unique<QMenu>(this);
    switch (button) {
    case IDC_EMB_BOOKMARKS:
        AddEntries(menu.get(), {{"Toggle Bookmark", ID_EMB_TOGGLEBOOKMARK},
                                {"Next Bookmark", ID_EMB_NEXTBOOKMARK},
                                {"Previous Bookmark", ID_EMB_PREVBOOKMARK},
                                {"First Bookmark", ID_EMB_FIRSTBOOKMARK},
                                {"Last Bookmark", ID_EMB_LASTBOOKMARK},
                                {"", 0},
                                {"Clear All Bookmarks", ID_EMB_CLEARBOOKMARKS}});
        break;
    case IDC_EMB_MACROS:
        AddEntries(menu.get(), {{"Record Macro", ID_EMB_RECORDMACRO}, {"", 0}});
        // The bounds give 33005 - 32996 + 1 = 10 entries. "Play Macro 1" carries 32996 and "Play
        // Macro 10" carries 33005, so the macro ids must stay consecutive.
        for (int i = 0; i < ID_EMB_PLAYMACRO10 - ID_EMB_PLAYMACRO1 + 1; ++i)
            menu->addAction(tr("Play Macro %1").arg(i + 1))->setData(ID_EMB_PLAYMACRO1 + i);
        break;
    case IDC_EMB_ADVANCED: {
        AddEntries(menu.get(), {{"Open...", ID_EMB_OPEN},
                                {"Save...", ID_EMB_SAVE},
                                {"Print...", ID_EMB_PRINT},
                                {"", 0},
                                {"Syntax Check\tCtrl+F7", ID_EMB_SYNTAXCHECK},
                                {"Double-click Edit", ID_EMB_DOUBLECLICKEDIT},
                                {"Editor Settings...", ID_EMB_EDITORSETTINGS},
                                {"", 0},
                                {"Global Functions...", ID_EMB_GLOBALFUNCTIONS},
                                {"", 0},
                                {"Import Registry Values...", ID_EMB_IMPORTREGISTRY},
                                {"Import .REG File...", ID_EMB_IMPORTREGFILE}});
        // The list of actions is returned by value, so removing an entry does not disturb the
        // loop. The separators on both sides of a removed entry then meet, and QMenu shows them as
        // one by default.
        for (QAction* action : menu->actions()) {
            const int id = action->data().toInt();
            if (id == ID_EMB_GLOBALFUNCTIONS && IsGlobalFunctionsEvent(m_pEvent))
                menu->removeAction(action);
            if (id == ID_EMB_DOUBLECLICKEDIT) {
                action->setCheckable(true);
                action->setChecked(m_editor && m_editor->IsDoubleClickEdit());
            }
        }
        break;
    }
    default: return nullptr;
    }
    // Connected last, once the entries are final. Each lambda holds its id by value, so it needs
    // nothing from the action later.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, id = action->data().toInt()] { OnCommand(id); });
    return menu;
}

void CScriptEditorEmbedded::ShowButtonMenu(int button) {
    std::unique_ptr<QMenu> menu = CreateButtonMenu(button);
    QToolButton* pressed = Button(button);
    if (!menu || !pressed)
        return;
    // The focus goes to the code editor before the menu opens, so typing continues in the script
    // after it closes.
    if (m_editor)
        m_editor->setFocus();
    // The call blocks until the menu closes, which keeps the local menu alive while an entry is
    // chosen.
    menu->exec(pressed->mapToGlobal(pressed->rect().topRight()));
}

// Serves buttons and menu entries alike, so a menu button passes through twice: IDC_EMB_BOOKMARKS
// opens the menu, and its first entry comes back as ID_EMB_TOGGLEBOOKMARK, which goes on as
// ID_CODE_BOOKMARKTOGGLE. Forwarded commands return the code editor's answer; those run here
// return true even when the user cancels a menu or file choice.
bool CScriptEditorEmbedded::OnCommand(int id) {
    if (!m_editor)
        return false;
    switch (id) {
    case IDC_EMB_ADDACTION: m_editor->AddAction(); return true;
    case IDC_EMB_EDIT: m_editor->EditAction(); return true;
    case IDC_EMB_ACTIONHELP: ShowActionHelp(m_editor->GetActionNameAtCaret()); return true;
    case IDC_EMB_ADDCODE: {
        std::unique_ptr<QMenu> menu = BuildCodeTemplateMenu(m_CodeTemplates);
        QToolButton* pressed = Button(IDC_EMB_ADDCODE);
        // These entries are not connected to OnCommand as the other menus' are: the choice is the
        // return value of exec, null when the menu is dismissed, and its data tells
        // InsertCodeTemplate which template to insert.
        if (QAction* chosen = menu->exec(pressed->mapToGlobal(pressed->rect().topRight())))
            InsertCodeTemplate(*m_editor, m_CodeTemplates, chosen->data().toInt());
        return true;
    }
    case IDC_EMB_BOOKMARKS:
    case IDC_EMB_MACROS:
    case IDC_EMB_ADVANCED: ShowButtonMenu(id); return true;
    case ID_EMB_TOGGLEBOOKMARK: return m_editor->OnCommand(ID_CODE_BOOKMARKTOGGLE);
    case ID_EMB_NEXTBOOKMARK: return m_editor->OnCommand(ID_CODE_BOOKMARKNEXT);
    case ID_EMB_PREVBOOKMARK: return m_editor->OnCommand(ID_CODE_BOOKMARKPREV);
    case ID_EMB_FIRSTBOOKMARK: return m_editor->OnCommand(ID_CODE_BOOKMARKFIRST);
    case ID_EMB_LASTBOOKMARK: return m_editor->OnCommand(ID_CODE_BOOKMARKLAST);
    case ID_EMB_CLEARBOOKMARKS: return m_editor->OnCommand(ID_CODE_BOOKMARKCLEARALL);
    case ID_EMB_RECORDMACRO: return m_editor->OnCommand(ID_CODE_RECORDMACRO);
    case ID_EMB_OPEN: return m_editor->OnCommand(ID_CODE_OPEN);
    case ID_EMB_SAVE: return m_editor->OnCommand(ID_CODE_SAVE);
    case ID_EMB_PRINT: return m_editor->OnCommand(ID_CODE_PRINT);
    case ID_EMB_SYNTAXCHECK: return m_editor->OnCommand(ID_CODE_SYNTAXCHECK);
    case ID_EMB_DOUBLECLICKEDIT: return m_editor->OnCommand(ID_CODE_DOUBLECLICKEDIT);
    case ID_EMB_EDITORSETTINGS: return m_editor->OnCommand(ID_CODE_EDITORSETTINGS);
    case ID_EMB_GLOBALFUNCTIONS:
        // The top-level window is passed on rather than this widget, which is only part of a page.
        if (const auto& editor = GlobalFunctionsEditor().Get())
            editor(window());
        return true;
    case ID_EMB_IMPORTREGISTRY: RunImportRegistryValuesCommand(*m_editor, this); return true;
    case ID_EMB_IMPORTREGFILE: ImportREGFile(); return true;
    default:
        // The distance from the first macro is kept: 32998 is 2 past ID_EMB_PLAYMACRO1 and becomes
        // ID_CODE_PLAYMACRO1 + 2. Both ranges must therefore run in the same order without gaps.
        if (id >= ID_EMB_PLAYMACRO1 && id <= ID_EMB_PLAYMACRO10)
            return m_editor->OnCommand(ID_CODE_PLAYMACRO1 + (id - ID_EMB_PLAYMACRO1));
        return false;
    }
}

void CScriptEditorEmbedded::ImportREGFile() {
    if (const auto path = ChooseREGFile())
        ImportREGFileWithProgress(*m_editor, *path, this);
}

void CScriptEditorEmbedded::paintEvent(QPaintEvent* event) {
    // Set at the first paint and not cleared again. The tabbed page reads it through HasPainted to
    // decide whether to place the caret once more.
    m_bPainted = true;
    QWidget::paintEvent(event);
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_ScriptEditorEmbedded.cpp"
