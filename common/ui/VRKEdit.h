// The text field of the property pages: a line edit with its own context menu (the editing
// commands, an Insert submenu and Check Spelling), four insert commands that put text at the
// caret (Ctrl+B a variable of the project, Ctrl+F the path of a file, Ctrl+D the path of a
// folder, Ctrl+R a reference to one of the project's files) and completion from a list of
// strings or from the file system. The owning page switches off the insert commands a field
// should not offer before the field is shown.
#pragma once

#include "common/SpellCheckerLib.h"
#include "common/ui/SpellCheckSetup.h"

#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QStringListModel;

// Command ids of the context menu; each of its actions carries its id as data.
enum : int {
    ID_EDIT_UNDO_CMD = 32828,
    ID_EDIT_CUT_CMD = 32829,
    ID_EDIT_COPY_CMD = 32830,
    ID_EDIT_PASTE_CMD = 32831,
    ID_EDIT_DELETE_CMD = 32832,
    ID_EDIT_SELECTALL_CMD = 32833,
    ID_INSERT_VARIABLE = 32834,
    ID_INSERT_FILEPATH = 33240,
    ID_INSERT_FOLDERPATH = 33241,
    ID_INSERT_FILEREFERENCE = 32885,
    ID_CHECK_SPELLING = 33082,
};

class CVRKEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CVRKEdit(QWidget* parent = nullptr);
    ~CVRKEdit() override;

    bool m_bInsertFilePath = true;
    bool m_bInsertFolderPath = true;
    bool m_bInsertVariable = true;
    bool m_bInsertFileReference = true;
    // Spell checking is wanted; after the set-up, whether the checker is available.
    bool m_bSpellCheck = true;
    std::unique_ptr<CSpellCheckerLib> m_pSpellChecker;
    bool m_bSpellInitialized = false;
    // The names Insert Variable offers: filled from the project at its first use.
    std::vector<std::string> m_VariableNames;

    // Adds strings to the completion list.
    void AddSearchStrings(const std::vector<std::string>& strings);
    // Completes paths of the file system instead of the list.
    void SetFileSystemCompletion();

    void InsertVariable();
    void InsertFilePath();
    void InsertFolderPath();
    void InsertFileReference();
    void CheckSpelling();

    // The context menu as it would be shown now (the caller owns it).
    std::unique_ptr<QMenu> CreateContextMenu();
    // Runs a command of the context menu by its id.
    void OnCommand(int id);
    // Sets the spell checker up once when spell checking is wanted (the first show does it).
    void EnsureSpellSetUp();
    // The text is in this language (Windows primary id and name): Check Spelling holds it
    // against that language's own dictionary, or says that none is installed.
    void SetSpellLanguage(int primary, const std::string& name);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The insert command of a Ctrl key that is switched on, or 0.
    int InsertCommandOfKey(const QKeyEvent& event) const;
    // Puts the focus back on the field, restores the selection remembered before a dialog and
    // replaces it with TEXT (one undoable step).
    void ReplaceRememberedSelection(int start, int length, const std::string& text);

    QStringListModel* m_searchStrings = nullptr;
    CSpellLanguage m_spellLanguage;
};
