/*
 * Extends a line edit with insert commands, completion and spell checking. Menu choices and the
 * Ctrl keys both end in a command id that OnCommand dispatches, so a command behaves the same from
 * either. The spell checker is made late, at the first show, menu or check, and whether its
 * library loaded then decides what the menu offers and whether the destructor writes preferences
 * back. Commands that open a file or folder dialog note the caret or selection first and restore
 * it before inserting.
 */
#include "common/ui/VRKEdit.h"

#include "common/PathFunctions.h"
#include "common/ui/FileReferenceChooser.h"
#include "common/ui/SpellCheckDlg.h"
#include "common/ui/SpellCheckSetup.h"
#include "common/ui/VarListDlg.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/FolderPicker.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringListModel>

namespace {

constexpr const char* kBrowseSection = "Prefs";
// InsertFilePath and InsertFolderPath both start in this folder, but InsertFilePath alone stores a
// new one.
constexpr const char* kBrowseEntry = "LastQNBrowseFolder";
// File-system folders only, with an edit box, in the resizable style.
constexpr unsigned kFolderBrowseFlags = 0x1 | 0x10 | 0x40;

// The project's session variables, then its built-in constants.
std::vector<std::string> ProjectVariableNames() {
    // With no project document open the list stays empty.
    std::vector<std::string> names;
    if (CDesignDoc* doc = CDesignDoc::GetCurrent()) {
        for (const auto& var : doc->m_SessionVarMgr.GetVariables())
            names.push_back(var->m_strName);
        for (const auto& var : doc->m_BuiltInConstants.GetVariables())
            names.push_back(var->m_strName);
    }
    return names;
}

QAction* AddCommand(QMenu& menu, const QString& text, int id) {
    QAction* action = menu.addAction(text);
    action->setData(id);
    return action;
}

} // namespace

CVRKEdit::CVRKEdit(QWidget* parent) : QLineEdit(parent) {}

// A field that was never set up, or whose library did not load, leaves the preferences untouched.
// The checker still exists here because members are destroyed after this body.
CVRKEdit::~CVRKEdit() {
    if (m_bSpellInitialized && m_bSpellCheck && m_pSpellChecker)
        WriteBackSpellChecker(*m_pSpellChecker);
}

// The strings are added behind those already listed, duplicates included. The model and completer
// are children of the field, so Qt deletes them with it.
void CVRKEdit::AddSearchStrings(const std::vector<std::string>& strings) {
    if (!m_searchStrings) {
        m_searchStrings = new QStringListModel(this);
        auto* completer = new QCompleter(m_searchStrings, this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        setCompleter(completer);
    }
    QStringList list = m_searchStrings->stringList();
    for (const std::string& s : strings)
        list.append(ToQt(s));
    m_searchStrings->setStringList(list);
}

void CVRKEdit::SetFileSystemCompletion() {
    auto* model = new QFileSystemModel(this);
    model->setRootPath(QString());
    auto* completer = new QCompleter(model, this);
    setCompleter(completer);
    // Forgetting the list makes a later AddSearchStrings build a new model and completer, which
    // then take the place of the file system's.
    m_searchStrings = nullptr;
}

void CVRKEdit::EnsureSpellSetUp() {
    if (m_bSpellInitialized || !m_bSpellCheck)
        return;
    // Set before the attempt, so a library that fails to load is not tried again at the next show
    // or menu. The failure clears m_bSpellCheck, which also removes Check Spelling from the menu.
    m_bSpellInitialized = true;
    m_pSpellChecker = MakeFieldSpellChecker();
    m_bSpellCheck = m_pSpellChecker->m_bLoaded;
    if (m_bSpellCheck)
        ApplySpellLanguage(*m_pSpellChecker, m_spellLanguage);
}

// A language given before the set-up is just kept; EnsureSpellSetUp applies it once the checker
// exists.
void CVRKEdit::SetSpellLanguage(int primary, const std::string& name) {
    m_spellLanguage = {primary, name};
    if (m_bSpellInitialized && m_bSpellCheck && m_pSpellChecker)
        ApplySpellLanguage(*m_pSpellChecker, m_spellLanguage);
}

void CVRKEdit::showEvent(QShowEvent* event) {
    EnsureSpellSetUp();
    QLineEdit::showEvent(event);
}

std::unique_ptr<QMenu> CVRKEdit::CreateContextMenu() {
    // Has to run before the menu is built, since it may clear the m_bSpellCheck that decides the
    // last entry.
    EnsureSpellSetUp();
    auto menu = std::make_unique<QMenu>(this);
    const bool readOnly = isReadOnly();
    const bool selection = hasSelectedText();

    AddCommand(*menu, "&Undo", ID_EDIT_UNDO_CMD)->setEnabled(isUndoAvailable() && !readOnly);
    menu->addSeparator();
    AddCommand(*menu, "Cu&t", ID_EDIT_CUT_CMD)->setEnabled(selection && !readOnly);
    AddCommand(*menu, "&Copy", ID_EDIT_COPY_CMD)->setEnabled(selection);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    AddCommand(*menu, "&Paste", ID_EDIT_PASTE_CMD)->setEnabled(clip && clip->hasText() && !readOnly);
    AddCommand(*menu, "&Delete", ID_EDIT_DELETE_CMD)->setEnabled(selection && !readOnly);
    menu->addSeparator();
    AddCommand(*menu, "Select &All", ID_EDIT_SELECTALL_CMD)->setEnabled(!text().isEmpty());

    // The Insert submenu goes when none of the three path and variable commands is on, even
    // when File Reference is: that one stays reachable by Ctrl+R.
    if (m_bInsertVariable || m_bInsertFilePath || m_bInsertFolderPath) {
        menu->addSeparator();
        QMenu* insert = menu->addMenu("&Insert");
        if (m_bInsertVariable)
            AddCommand(*insert, "&Variable...\tCtrl+B", ID_INSERT_VARIABLE);
        if (m_bInsertFilePath)
            AddCommand(*insert, "&File Path...\tCtrl+F", ID_INSERT_FILEPATH);
        if (m_bInsertFolderPath)
            AddCommand(*insert, "F&older Path...\tCtrl+D", ID_INSERT_FOLDERPATH);
        if (m_bInsertFileReference)
            AddCommand(*insert, "File &Reference...\tCtrl+R", ID_INSERT_FILEREFERENCE);
    }
    if (m_bSpellCheck)
        AddCommand(*menu, "Check &Spelling...", ID_CHECK_SPELLING);
    return menu;
}

void CVRKEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec returns null when the menu is dismissed. The chosen action belongs to the menu, so the
    // menu must live until the id has been read.
    if (QAction* chosen = menu->exec(event->globalPos()))
        OnCommand(chosen->data().toInt());
}

void CVRKEdit::OnCommand(int id) {
    switch (id) {
    case ID_EDIT_UNDO_CMD:
        undo();
        break;
    case ID_EDIT_CUT_CMD:
        cut();
        break;
    case ID_EDIT_COPY_CMD:
        copy();
        break;
    case ID_EDIT_PASTE_CMD:
        paste();
        break;
    case ID_EDIT_DELETE_CMD:
        // The menu greys Delete on a read-only field, but OnCommand can also be called without the
        // menu.
        if (!isReadOnly())
            del();
        break;
    case ID_EDIT_SELECTALL_CMD:
        selectAll();
        break;
    case ID_INSERT_VARIABLE:
        InsertVariable();
        break;
    case ID_INSERT_FILEPATH:
        InsertFilePath();
        break;
    case ID_INSERT_FOLDERPATH:
        InsertFolderPath();
        break;
    case ID_INSERT_FILEREFERENCE:
        InsertFileReference();
        break;
    case ID_CHECK_SPELLING:
        CheckSpelling();
        break;
    default:
        break;
    }
}

int CVRKEdit::InsertCommandOfKey(const QKeyEvent& event) const {
    // The modifiers must be Ctrl alone: Ctrl+Shift+B yields 0 and goes on to QLineEdit, as does
    // the key of a command that is switched off.
    if (event.modifiers() != Qt::ControlModifier)
        return 0;
    switch (event.key()) {
    case Qt::Key_A:
        // Select All has no switch, so Ctrl+A is taken here even when the insert commands are off.
        return ID_EDIT_SELECTALL_CMD;
    case Qt::Key_B:
        return m_bInsertVariable ? ID_INSERT_VARIABLE : 0;
    case Qt::Key_D:
        return m_bInsertFolderPath ? ID_INSERT_FOLDERPATH : 0;
    case Qt::Key_F:
        return m_bInsertFilePath ? ID_INSERT_FILEPATH : 0;
    case Qt::Key_R:
        return m_bInsertFileReference ? ID_INSERT_FILEREFERENCE : 0;
    default:
        return 0;
    }
}

bool CVRKEdit::event(QEvent* event) {
    // The field's own keys win over shortcuts of the page around it.
    if (event->type() == QEvent::ShortcutOverride && InsertCommandOfKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key on as an ordinary key press, which
        // keyPressEvent then turns into the command.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CVRKEdit::keyPressEvent(QKeyEvent* event) {
    if (const int id = InsertCommandOfKey(*event)) {
        event->accept();
        OnCommand(id);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CVRKEdit::mousePressEvent(QMouseEvent* event) {
    // A right click on a field without focus selects its whole text, so Cut and Copy in the menu
    // apply to all of it. A field that already has the focus keeps its selection.
    if (event->button() == Qt::RightButton && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        selectAll();
    }
    QLineEdit::mousePressEvent(event);
}

// insert replaces whatever is selected: with "abcdef", start 2 and length 2, the text takes the
// place of "cd". A length of 0 selects nothing and just puts the caret at start.
void CVRKEdit::ReplaceRememberedSelection(int start, int length, const std::string& text) {
    setFocus();
    setSelection(start, length);
    insert(ToQt(text));
}

void CVRKEdit::InsertVariable() {
    // Names already present are offered as they are, so a caller can supply its own list, and
    // variables added to the project after the first use do not appear. An empty list is asked for
    // again next time.
    if (m_VariableNames.empty())
        m_VariableNames = ProjectVariableNames();
    CVarListDlg dialog(this);
    dialog.m_strCaption = "Insert Variable";
    dialog.m_pNames = &m_VariableNames;
    if (dialog.DoModal() == IDOK)
        insert(ToQt(dialog.m_strValue));
}

void CVRKEdit::InsertFileReference() {
    CFileReferenceChooser* chooser = CFileReferenceChooser::Current();
    std::string reference;
    // Without a chooser, or when the choice is abandoned, the text stays as it was.
    if (chooser && chooser->Choose(this, reference))
        insert(ToQt(reference));
}

void CVRKEdit::InsertFilePath() {
    // Taken before the dialog opens, because the focus moves away. selectionStart() is -1 when
    // nothing is selected, hence the caret position in that case.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = int(selectedText().size());
    QFileDialog dialog(this, QString(), ToQt(GetProfileString(kBrowseSection, kBrowseEntry)), "All Files (*)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(true);
    PrepareFileDialog(dialog);
    const std::string path = ChosenFileName(dialog);
    if (path.empty())
        return;
    ReplaceRememberedSelection(start, length, path);
    // Reached after a successful choice, so cancelling keeps the earlier starting folder.
    WriteProfileString(kBrowseSection, kBrowseEntry, GetPathFolder(path));
}

void CVRKEdit::InsertFolderPath() {
    CFolderPicker* picker = CFolderPicker::Current();
    if (!picker)
        return;
    // Remembered for the same reason as in InsertFilePath; here the picked folder is not stored as
    // the next starting folder.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = int(selectedText().size());
    std::string folder;
    if (picker->Pick("Select Folder", GetProfileString(kBrowseSection, kBrowseEntry), kFolderBrowseFlags, folder) ==
        IDOK)
        ReplaceRememberedSelection(start, length, folder);
}

void CVRKEdit::CheckSpelling() {
    EnsureSpellSetUp();
    if (!m_bSpellCheck || !m_pSpellChecker)
        return;
    OpenMainDictionaries(*m_pSpellChecker);
    // Asked after the dictionaries have been opened. A no ends the check before any dialog
    // appears, with a message about the field's language.
    if (!m_pSpellChecker->ChecksWords()) {
        ShowNoDictionaryForLanguage(m_spellLanguage);
        return;
    }
    CSpellCheckDlg dialog(this);
    std::string corrected;
    // Starts as not finished: the corrections are taken over when the call returns 0 and also sets
    // this to 0. Otherwise the text stays unchanged and no completion message appears.
    int result = 1;
    if (m_pSpellChecker->PSCheckText(FromQt(text()), &result, corrected, dialog) != 0 || result != 0)
        return;
    // Text without corrections is not rewritten, which would add a pointless undo step. Selecting
    // all and inserting, unlike setText, keeps the undo history, so the user can take the
    // corrections back.
    if (corrected != FromQt(text())) {
        selectAll();
        insert(ToQt(corrected));
    }
    ShowMessage(kSpellCheckComplete, kSpellCheckCaption, MB_OK | MB_ICONINFORMATION);
}

// Its meta-object goes into this object file rather than the library's shared moc file: the edit
// control needs the project document, which a program that uses other windows of this library
// (the script editor) must not take in with the shared moc file.
#include "moc_VRKEdit.cpp"
