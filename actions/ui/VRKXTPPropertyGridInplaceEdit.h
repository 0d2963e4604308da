// The text box in which an action-grid row is edited: beside typing it has an edit menu, the
// clipboard and insert keys, and commands that insert a variable name, a file path, a folder
// path or a file reference. Inserted paths are escaped for a Lua string literal when the row
// holds one. Check Spelling runs the program's spell checker over the text; without a checker,
// and always in the script editor, the menu has no such entry.
#pragma once

#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPropertyGridItem;
class CSpellCheckerLib;
class QMenu;

class CVRKXTPPropertyGridInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    // Command numbers of the edit menu, in the design environment and in the script editor.
    struct CommandIds {
        int undo, cut, copy, paste, clear, selectAll, variable, filePath, folderPath, fileReference, spelling;
    };
    static const CommandIds kDesignIds;
    static const CommandIds kScriptEditorIds;
    // The ids of the host in use (CGridDialogs::scriptEditor picks the script editor's).
    static const CommandIds& Ids();

    CVRKXTPPropertyGridInplaceEdit();
    // Writes the dictionaries and options of the spell checker back into the preferences.
    ~CVRKXTPPropertyGridInplaceEdit() override;

    // The row whose value the edit's text is handed to before an insert dialog opens.
    void SetItem(CPropertyGridItem* item) { m_pItem = item; }
    // Inserted paths and references are escaped for a Lua string literal.
    void SetEscape(bool escape) { m_bEscape = escape; }
    bool GetEscape() const { return m_bEscape; }

    // The edit menu with its entries enabled as the edit's state allows (the caller owns it);
    // each entry's data is its command number.
    QMenu* BuildMenu();
    // Runs a command of the menu; false for a number that is not one.
    bool OnCommand(int id);

    void InsertVariable();
    void InsertFilePath();
    void InsertFolderPath();
    void InsertFileReference();
    void CheckSpelling();

    // Spelling is wanted; after the set-up, whether the checker is there.
    bool SpellingAvailable() const { return m_bSpellCheck; }

    // The profile value that remembers where the file and folder choices start.
    static constexpr const char* kBrowseSection = "Prefs";
    static constexpr const char* kBrowseEntry = "LastQNBrowseFolder";

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows the dialog of an insert command and puts its text in place of the selection.
    void InsertFrom(const std::function<std::optional<std::string>()>& dialog, bool escape);

    // Creates the checker and opens its dictionaries once, when the edit is first shown or used;
    // never in the script editor, which has no spelling.
    void EnsureSpellSetUp();

    CPropertyGridItem* m_pItem = nullptr;
    bool m_bEscape = false;
    std::vector<std::string> m_Variables;
    bool m_bSpellCheck = true;
    std::unique_ptr<CSpellCheckerLib> m_pSpellChecker;
    bool m_bSpellInitialized = false;
};
