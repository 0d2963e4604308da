/*
 * Implements the text box of a grid row. Menu entries and shortcut keys are both turned into a
 * command number of the current host and end in OnCommand, which runs the edit function or one of
 * the insert commands. The insert commands share InsertFrom, which remembers the selection, runs
 * the dialog, hands typed text to the row and then puts the chosen text in. The spell checker is
 * created on first use through EnsureSpellSetUp, which must run before m_bSpellCheck is relied on.
 */
#include "actions/ui/VRKXTPPropertyGridInplaceEdit.h"

#include "actions/ui/GridDialogs.h"
#include "common/LuaStringEscape.h"
#include "common/SpellCheckerLib.h"
#include "common/ui/SpellCheckDlg.h"
#include "common/ui/SpellCheckSetup.h"
#include "platform/AppProfile.h"
#include "platform/FolderPicker.h"
#include "platform/Prompt.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>

namespace {

// An installed chooser takes precedence over Qt's dialog. An empty name from Qt's dialog counts as
// cancelled.
std::optional<std::string> ChooseFilePath(QWidget* parent, const std::string& startFolder) {
    if (CGridDialogs::Current().chooseFilePath)
        return CGridDialogs::Current().chooseFilePath(parent, startFolder);
    QFileDialog dialog(parent, QObject::tr("Open"), ToQt(startFolder), QObject::tr("All Files (*.*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile("*.*");
    PrepareFileDialog(dialog);
    std::string chosen = ChosenFileName(dialog);
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

// The program's folder picker, with the file-system-only, edit-box and new-style flags.
std::optional<std::string> ChooseFolderPath(const std::string& startFolder) {
    CFolderPicker* picker = CFolderPicker::Current();
    std::string folder;
    // A program without a folder picker is treated like a cancelled choice, so the command then
    // inserts nothing.
    if (!picker || picker->Pick("Select Folder", startFolder, 0x51, folder) != IDOK)
        return std::nullopt;
    return folder;
}

} // namespace

// The numbers follow the order of the CommandIds members, so a new member needs its number at the
// same place in both sets.
const CVRKXTPPropertyGridInplaceEdit::CommandIds CVRKXTPPropertyGridInplaceEdit::kDesignIds = {
    32828, 32829, 32830, 32831, 32832, 32833, 32834, 33240, 33241, 32885, 33082};
// The 0 in the place of fileReference means that this host has no such command; OnCommand turns 0
// away before it compares.
const CVRKXTPPropertyGridInplaceEdit::CommandIds CVRKXTPPropertyGridInplaceEdit::kScriptEditorIds = {
    32843, 32844, 32845, 32846, 32847, 32848, 32779, 32780, 32781, 0, 32849};

const CVRKXTPPropertyGridInplaceEdit::CommandIds& CVRKXTPPropertyGridInplaceEdit::Ids() {
    return CGridDialogs::Current().scriptEditor ? kScriptEditorIds : kDesignIds;
}

// Constructor and destructor are defined here because the header only forward-declares
// CSpellCheckerLib, and the unique_ptr needs the complete type to destroy it.
CVRKXTPPropertyGridInplaceEdit::CVRKXTPPropertyGridInplaceEdit() = default;

// Writes back only when the set-up ran and the checker was loaded, so an edit that was not shown
// or used leaves the preferences alone.
CVRKXTPPropertyGridInplaceEdit::~CVRKXTPPropertyGridInplaceEdit() {
    if (m_bSpellInitialized && m_bSpellCheck && m_pSpellChecker)
        WriteBackSpellChecker(*m_pSpellChecker);
}

// Before the set-up m_bSpellCheck means that spelling is wanted, afterwards that the checker was
// loaded. In the script editor it is cleared while m_bSpellInitialized stays false, so the
// destructor has nothing to write back.
void CVRKXTPPropertyGridInplaceEdit::EnsureSpellSetUp() {
    if (m_bSpellInitialized || !m_bSpellCheck)
        return;
    if (CGridDialogs::Current().scriptEditor) {
        m_bSpellCheck = false;
        return;
    }
    m_bSpellInitialized = true;
    m_pSpellChecker = MakeFieldSpellChecker();
    m_bSpellCheck = m_pSpellChecker->m_bLoaded;
}

void CVRKXTPPropertyGridInplaceEdit::showEvent(QShowEvent* event) {
    EnsureSpellSetUp();
    QLineEdit::showEvent(event);
}

QMenu* CVRKXTPPropertyGridInplaceEdit::BuildMenu() {
    EnsureSpellSetUp();
    const CommandIds& ids = Ids();
    auto* menu = new QMenu(this);
    auto add = [](QMenu* to, const QString& text, int id, bool enabled) {
        QAction* action = to->addAction(text);
        action->setData(id);
        action->setEnabled(enabled);
        return action;
    };
    const bool readOnly = isReadOnly();
    const bool hasSelection = hasSelectedText();
    // Without a selection both ends are the cursor position, which makes the Select All test below
    // work in either case.
    const int start = hasSelection ? selectionStart() : cursorPosition();
    const int end = hasSelection ? selectionEnd() : cursorPosition();
    const bool clipboardText = !QApplication::clipboard()->text().isEmpty();

    add(menu, tr("&Undo"), ids.undo, isUndoAvailable() && !readOnly);
    menu->addSeparator();
    add(menu, tr("Cu&t"), ids.cut, hasSelection && !readOnly);
    add(menu, tr("&Copy"), ids.copy, hasSelection);
    add(menu, tr("&Paste"), ids.paste, clipboardText && !readOnly);
    add(menu, tr("&Delete"), ids.clear, hasSelection && !readOnly);
    menu->addSeparator();
    // Disabled when the selection already covers the whole text, and for an empty text, where
    // start, end and size are all 0. With "abc" and the cursor at 1 it is enabled.
    add(menu, tr("Select &All"), ids.selectAll, !(start == 0 && end == int(text().size())));
    menu->addSeparator();
    QMenu* insert = menu->addMenu(tr("Insert"));
    add(insert, tr("Variable\tCtrl+B"), ids.variable, true);
    add(insert, tr("File Path\tCtrl+I"), ids.filePath, true);
    add(insert, tr("Folder Path\tCtrl+D"), ids.folderPath, true);
    if (!CGridDialogs::Current().scriptEditor && CGridDialogs::Current().chooseFileReference)
        add(insert, tr("File Reference"), ids.fileReference, true);
    if (m_bSpellCheck)
        add(menu, tr("Check &Spelling"), ids.spelling, true);
    return menu;
}

bool CVRKXTPPropertyGridInplaceEdit::OnCommand(int id) {
    const CommandIds& ids = Ids();
    // Needed because an id can itself be 0: in the script editor it would otherwise match
    // fileReference.
    if (id == 0)
        return false;
    if (id == ids.undo)
        undo();
    else if (id == ids.cut)
        cut();
    else if (id == ids.copy)
        copy();
    else if (id == ids.paste)
        paste();
    else if (id == ids.clear)
        del();
    else if (id == ids.selectAll) {
        selectAll();
    } else if (id == ids.variable)
        InsertVariable();
    else if (id == ids.filePath)
        InsertFilePath();
    else if (id == ids.folderPath)
        InsertFolderPath();
    else if (id == ids.fileReference)
        InsertFileReference();
    else if (id == ids.spelling)
        CheckSpelling();
    else
        return false;
    return true;
}

void CVRKXTPPropertyGridInplaceEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildMenu();
    // The chosen action belongs to the menu, so its number must be read before the menu is
    // deleted. Dismissing the menu gives null and runs nothing.
    if (QAction* chosen = menu->exec(event->globalPos()))
        OnCommand(chosen->data().toInt());
    delete menu;
}

void CVRKXTPPropertyGridInplaceEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ControlModifier) {
        const CommandIds& ids = Ids();
        int command = 0;
        switch (event->key()) {
        case Qt::Key_C: command = ids.copy; break;
        case Qt::Key_X: command = ids.cut; break;
        case Qt::Key_V: command = ids.paste; break;
        // Ctrl+Alt+A is left to the base class, so it does not select the text.
        case Qt::Key_A: command = (mods & Qt::AltModifier) ? 0 : ids.selectAll; break;
        case Qt::Key_B: command = ids.variable; break;
        case Qt::Key_D: command = ids.folderPath; break;
        case Qt::Key_I: command = ids.filePath; break;
        default: break;
        }
        // A command of 0 means that the key is not one of ours; it goes on to QLineEdit, as do
        // keys without Ctrl.
        if (command) {
            OnCommand(command);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CVRKXTPPropertyGridInplaceEdit::InsertFrom(const std::function<std::optional<std::string>()>& dialog,
                                                bool escape) {
    // Position and length are taken before the dialog opens, because the selection may have
    // changed by the time it closes.
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int length = hasSelectedText() ? int(selectedText().size()) : 0;
    const std::optional<std::string> chosen = dialog();
    // The typed text reaches the row before anything else happens, so that it survives the
    // loss of focus the dialog caused.
    if (m_pItem && !isReadOnly() && FromQt(text()) != m_pItem->GetValue())
        m_pItem->OnValueChanged(FromQt(text()));
    if (chosen && !isReadOnly()) {
        // Restoring the selection makes insert replace it: with "cd" selected in "abcdef", start
        // and length are 2, and inserting "XYZ" gives "abXYZef" with the cursor at 5.
        setSelection(start, length);
        insert(ToQt(escape ? EscapeLuaString(*chosen) : *chosen));
        start = cursorPosition();
        length = 0;
    }
    // After an insert the cursor stands behind the new text; after a cancelled dialog the earlier
    // selection or cursor position comes back.
    setFocus();
    setSelection(start, length);
    if (length == 0)
        setCursorPosition(start);
}

void CVRKXTPPropertyGridInplaceEdit::InsertVariable() {
    const CGridDialogs& dialogs = CGridDialogs::Current();
    if (!dialogs.chooseVariable)
        return;
    // The names are fetched once and kept for the life of this edit, so variables added later do
    // not appear in it. An empty list is asked for again the next time.
    if (m_Variables.empty() && dialogs.variableNames)
        m_Variables = dialogs.variableNames();
    // A variable name goes in without escaping, whatever the row holds, as it is not the content
    // of a string literal.
    InsertFrom([&] { return dialogs.chooseVariable(this, "Insert Variable", m_Variables); }, false);
}

void CVRKXTPPropertyGridInplaceEdit::InsertFilePath() {
    InsertFrom(
        [&]() -> std::optional<std::string> {
            std::optional<std::string> path = ChooseFilePath(this, GetProfileString(kBrowseSection, kBrowseEntry));
            if (path) {
                const size_t slash = path->find_last_of("/\\");
                // Remembers the folder with its closing slash: "C:/data/a.txt" stores "C:/data/".
                // A name without a slash stores an empty folder. This happens before InsertFrom
                // escapes the path, so the profile holds the plain form.
                WriteProfileString(kBrowseSection, kBrowseEntry,
                                   slash == std::string::npos ? std::string() : path->substr(0, slash + 1));
            }
            return path;
        },
        m_bEscape);
}

// Starts in the folder that InsertFilePath remembers, but does not store its own choice there.
void CVRKXTPPropertyGridInplaceEdit::InsertFolderPath() {
    InsertFrom([&] { return ChooseFolderPath(GetProfileString(kBrowseSection, kBrowseEntry)); }, m_bEscape);
}

void CVRKXTPPropertyGridInplaceEdit::InsertFileReference() {
    const CGridDialogs& dialogs = CGridDialogs::Current();
    if (dialogs.scriptEditor || !dialogs.chooseFileReference)
        return;
    InsertFrom([&] { return dialogs.chooseFileReference(this); }, m_bEscape);
}


void CVRKXTPPropertyGridInplaceEdit::CheckSpelling() {
    EnsureSpellSetUp();
    if (!m_bSpellCheck || !m_pSpellChecker)
        return;
    OpenMainDictionaries(*m_pSpellChecker);
    CSpellCheckDlg dialog(this);
    std::string corrected;
    // Starts at 1 so that a check that leaves it untouched does not count as complete; the text is
    // replaced and the message shown only when both the return value and this are 0.
    int result = 1;
    if (m_pSpellChecker->PSCheckText(FromQt(text()), &result, corrected, dialog) == 0 && result == 0) {
        if (corrected != FromQt(text())) {
            // Select and insert, unlike setText, keeps the undo history, so the correction can be
            // undone.
            selectAll();
            insert(ToQt(corrected));
        }
        ShowMessage(kSpellCheckComplete, kSpellCheckCaption, MB_OK | MB_ICONINFORMATION);
    }
    setFocus();
    setCursorPosition(0);
}
