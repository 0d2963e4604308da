/*
 * Exercises the rows of the property grid through the grid itself. A row is added and selected,
 * the test clicks its browse or spin button or sends keys and commands to the in-place edit, then
 * reads the result. The dialogs a row would open are replaced by functions that give prepared
 * answers and record what they were asked. The text in the edit and the value of the row can
 * differ until the edit is committed, so it matters which of the two a test reads.
 */
#include "actions/ui/GridDialogs.h"
#include "actions/ui/VRKXTPPropertyGridItem.h"
#include "common/SpellCheckerLib.h"
#include "common/ui/SpellCheckDlg.h"
#include "common/ui/SpellCheckSetup.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The grid's dialogs for one test: each answers with what the test put in.
struct ScriptedDialogs {
    // The functions capture this and read the answer members when they are called, so a test can
    // set or change an answer after construction. For the same reason the object must stay at its
    // address while its dialogs are installed.
    ScriptedDialogs() {
        CGridDialogs dialogs;
        dialogs.chooseFileReference = [this](QWidget*) { return fileReference; };
        dialogs.editMultiLineText = [this](QWidget*, const std::string& text) -> std::optional<std::string> {
            multiLineShown.push_back(text);
            // Without a prepared answer the shown text comes back unchanged, as if the user had
            // pressed OK at once. That is what lets a test check the round trip of a value.
            return multiLineAnswer ? multiLineAnswer : std::optional<std::string>(text);
        };
        dialogs.chooseFilePath = [this](QWidget*, const std::string& start) {
            fileStarts.push_back(start);
            return filePath;
        };
        dialogs.chooseVariable = [this](QWidget*, const std::string& caption, const std::vector<std::string>& names) {
            variableCaption = caption;
            offeredNames = names;
            return variable;
        };
        dialogs.variableNames = [] { return std::vector<std::string>{"%AppFolder%", "%ProductName%"}; };
        previous = CGridDialogs::Install(dialogs);
    }
    // Puts back the set that was installed before, so the captured pointer isn't used after this
    // object is gone.
    ~ScriptedDialogs() { CGridDialogs::Install(previous); }

    std::optional<std::string> fileReference, filePath, variable, multiLineAnswer;
    std::vector<std::string> multiLineShown, fileStarts, offeredNames;
    std::string variableCaption;
    CGridDialogs previous;
};

class GridItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(500, 300);
        grid.show();
        category = grid.AddCategory("Dialog.Message");
    }
    template <class Item>
    Item* Add(std::unique_ptr<Item> item) {
        // The category takes ownership, and the returned pointer is only borrowed. Selecting the
        // row right away makes its edit the grid's current one, so Edit() refers to the row added
        // last.
        Item* raw = category->AddChildItem(std::move(item));
        grid.SelectItem(raw);
        return raw;
    }
    // The cast is unchecked and holds only while the selected row uses its own in-place edit. The
    // spin row test therefore goes through grid.GetInplaceEdit() instead.
    CVRKXTPPropertyGridInplaceEdit* Edit() { return static_cast<CVRKXTPPropertyGridInplaceEdit*>(grid.GetInplaceEdit()); }
    void Key(int key, Qt::KeyboardModifiers mods) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        // sendEvent delivers the key before it returns, so the caller can check the effect on the
        // next line, and the event can live on the stack.
        QApplication::sendEvent(Edit(), &press);
    }

    CTestRoots roots;
    // Declared before the grid, so the grid is destroyed first, while the scripted dialogs are
    // still installed.
    ScriptedDialogs dialogs;
    CPropertyGrid grid;
    CPropertyGridCategory* category = nullptr;
};

TEST_F(GridItemTest, FileReferenceBecomesARunTimeExpansionWithItsBackslashesDoubled) {
    auto* row = Add(std::make_unique<CVRKXTPPropertyGridItem>("File", ""));
    row->m_nBrowseKind = CVRKXTPPropertyGridItem::browseFileReference;
    row->SetFlags(kItemHasExpandButton);
    // The reference really holds single backslashes, %AppFolder%\Data\a.txt. The row writes it
    // into a quoted Lua string, so each becomes two.
    dialogs.fileReference = "%AppFolder%\\Data\\a.txt";
    grid.GetBrowseButton()->click();
    EXPECT_EQ(row->GetValue(), "SessionVar.Expand(\"%AppFolder%\\\\Data\\\\a.txt\")");

    // An empty optional stands for Cancel; the value of the first click must survive it.
    dialogs.fileReference.reset();
    grid.GetBrowseButton()->click();
    EXPECT_EQ(row->GetValue(), "SessionVar.Expand(\"%AppFolder%\\\\Data\\\\a.txt\")") << "cancel changes nothing";
}

TEST_F(GridItemTest, MultiLineTextOpensOnItsLinesAndComesBackUnchanged) {
    struct Case {
        bool lua;
        std::string value, shown;
    };
    // On Lua rows the outer quotes go and the escapes become real characters, so the written \r\n
    // turns into a line break and \" into a quote. On a plain row the two characters \n are shown
    // as a carriage return and line feed.
    const Case cases[] = {
        {true, "\"one\\r\\ntwo\"", "one\r\ntwo"},
        {true, "\"say \\\"hi\\\"\"", "say \"hi\""},
        {false, "one\\ntwo", "one\r\ntwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto* row = Add(std::make_unique<CVRKXTPPropertyGridItem>("Text", c.value));
        row->m_nBrowseKind = CVRKXTPPropertyGridItem::browseMultiLine;
        row->m_bLuaString = c.lua;
        row->SetFlags(kItemHasEdit | kItemHasExpandButton);
        // The record is kept across the loop, so it is cleared for each case to make the count of
        // one mean this click.
        dialogs.multiLineShown.clear();
        grid.GetBrowseButton()->click();
        ASSERT_EQ(dialogs.multiLineShown.size(), 1u);
        EXPECT_EQ(dialogs.multiLineShown[0], c.shown);
        // Only the Lua rows come back as they were. The plain row keeps the real line break from
        // the editor and doesn't regain its written \n.
        if (c.lua) {
            EXPECT_EQ(row->GetValue(), c.value);
        }
    }
    // Without the Lua flag the edited text is taken as it stands.
    auto* plain = Add(std::make_unique<CVRKXTPPropertyGridItem>("Plain", "a"));
    plain->m_nBrowseKind = CVRKXTPPropertyGridItem::browseMultiLine;
    plain->SetFlags(kItemHasEdit | kItemHasExpandButton);
    dialogs.multiLineAnswer = "x\r\ny";
    grid.GetBrowseButton()->click();
    EXPECT_EQ(plain->GetValue(), "x\r\ny");
}

TEST_F(GridItemTest, SpinArrowsStayWithinTheLimitsUnlessBothAreZero) {
    int bound = 0;
    auto* limited = Add(std::make_unique<CVRKXTPPropertyGridItemNumberSpin>("Count", 10, &bound));
    limited->m_nMin = 1;
    limited->m_nMax = 10;
    grid.SelectItem(limited);
    // One step up from 10 would be 11, above the maximum, so both the number and the text in the
    // edit stay at 10.
    grid.GetSpinButton(true)->click();
    EXPECT_EQ(limited->GetNumber(), 10);
    EXPECT_EQ(grid.GetInplaceEdit()->text(), "10");
    // The typed 0 lies below the minimum of 1 and is raised on commit, and the bound integer
    // receives the limited number, not the typed one.
    grid.GetInplaceEdit()->setText("0");
    grid.CommitInplaceEdit();
    EXPECT_EQ(limited->GetNumber(), 1) << "typed numbers are limited too";
    EXPECT_EQ(bound, 1);

    // This row leaves both limits at 0, which means no limits rather than a range from 0 to 0, so
    // two clicks take 100 to 102.
    auto* open = Add(std::make_unique<CVRKXTPPropertyGridItemNumberSpin>("Free", 100));
    grid.GetSpinButton(true)->click();
    grid.GetSpinButton(true)->click();
    EXPECT_EQ(open->GetNumber(), 102);
    EXPECT_EQ(open->GetValue(), "102");
}

TEST_F(GridItemTest, InsertedPathsAreEscapedOnlyOnLuaStringRows) {
    dialogs.filePath = "C:\\A\\b.txt";
    for (const bool lua : {true, false}) {
        SCOPED_TRACE(lua);
        auto* row = Add(std::make_unique<CVRKXTPPropertyGridItem>("Path", "\"\""));
        row->m_bLuaString = lua;
        // Add selected the row before the Lua flag was in place for it. Selecting nothing and then
        // the row again starts the edit anew with the flag set.
        grid.SelectItem(nullptr);
        grid.SelectItem(row);
        // The value is a pair of quotes, so position 1 lies between them and the path goes inside
        // the literal.
        Edit()->setCursorPosition(1);
        Key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(FromQt(Edit()->text()), lua ? "\"C:\\\\A\\\\b.txt\"" : "\"C:\\A\\b.txt\"");
        // With the flag the text has 14 characters and the caret stands at 13; without it, 12 and
        // 11. Either way it is just before the closing quote.
        EXPECT_EQ(Edit()->cursorPosition(), Edit()->text().size() - 1) << "the caret follows the inserted text";
    }
}

TEST_F(GridItemTest, OnlyTheFilePathCommandRemembersItsFolder) {
    auto* row = Add(std::make_unique<CVRKXTPPropertyGridItem>("Path"));
    CTestFolderPicker picker;
    picker.QueueFolder("/data/folder");
    WriteProfileString("Prefs", "LastQNBrowseFolder", "/start/");
    Edit()->OnCommand(CVRKXTPPropertyGridInplaceEdit::kDesignIds.folderPath);
    EXPECT_EQ(FromQt(Edit()->text()), "/data/folder");
    ASSERT_EQ(picker.Questions().size(), 1u);
    EXPECT_EQ(picker.Questions()[0].initialFolder, "/start/");
    // The folder command starts from the remembered folder but doesn't replace it, so the file
    // command below still starts at "/start/".
    EXPECT_EQ(GetProfileString("Prefs", "LastQNBrowseFolder"), "/start/");

    dialogs.filePath = "/home/u/docs/readme.txt";
    Edit()->OnCommand(CVRKXTPPropertyGridInplaceEdit::kDesignIds.filePath);
    EXPECT_EQ(dialogs.fileStarts, std::vector<std::string>{"/start/"});
    // The folder of the chosen file is stored with its trailing slash, without the file name.
    EXPECT_EQ(GetProfileString("Prefs", "LastQNBrowseFolder"), "/home/u/docs/");
    // The file command commits the edit before it opens its dialog. The row therefore holds the
    // folder path inserted earlier, while the new file path is so far only in the edit.
    EXPECT_EQ(row->GetValue(), "/data/folder") << "the typed text reached the row before the dialog's result";
}

TEST_F(GridItemTest, VariablesAreOfferedFromTheProjectAndInsertedUnescaped) {
    auto* row = Add(std::make_unique<CVRKXTPPropertyGridItem>("Text", "a\\b"));
    row->m_bLuaString = 1;
    dialogs.variable = "%AppFolder%";
    // Position 0 puts the variable in front of the text. The single backslash already there isn't
    // doubled, although the row is a Lua string.
    Edit()->setCursorPosition(0);
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(dialogs.variableCaption, "Insert Variable");
    EXPECT_EQ(dialogs.offeredNames, (std::vector<std::string>{"%AppFolder%", "%ProductName%"}));
    EXPECT_EQ(FromQt(Edit()->text()), "%AppFolder%a\\b");
}

TEST_F(GridItemTest, CtrlAWithAltGoesToTheEditItself) {
    Add(std::make_unique<CVRKXTPPropertyGridItem>("Text", "abc"));
    // Moving the caret drops any selection, so a selection found afterwards can only come from the
    // key.
    Edit()->setCursorPosition(1);
    // AltGr arrives as Ctrl with Alt on Windows, so the select-all shortcut must take Ctrl alone
    // and leave this combination to the edit.
    Key(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(Edit()->hasSelectedText());
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Edit()->selectedText(), "abc");
}

// The entries of the edit menu by command number, with whether each is enabled.
std::map<int, bool> MenuState(QMenu* menu) {
    std::map<int, bool> state;
    // Entries of a submenu are recorded like those at the top level, but the submenu's own title
    // is not, and only one level is followed. If two entries had the same number, the later one
    // would win.
    for (QAction* action : menu->actions()) {
        if (action->menu())
            for (QAction* inner : action->menu()->actions())
                state[inner->data().toInt()] = inner->isEnabled();
        else if (!action->isSeparator())
            state[action->data().toInt()] = action->isEnabled();
    }
    return state;
}

TEST_F(GridItemTest, TheEditMenuFollowsTheEditsState) {
    const auto& ids = CVRKXTPPropertyGridInplaceEdit::kDesignIds;
    auto* row = Add(std::make_unique<CVRKXTPPropertyGridItem>("Text", "abc"));
    // The clipboard is shared beyond this test, so it is emptied first to make the state of Paste
    // certain, and again at the end.
    QApplication::clipboard()->clear();
    Edit()->setCursorPosition(1);
    std::unique_ptr<QMenu> menu(Edit()->BuildMenu());
    // A disabled entry and an absent one are different results: at() throws when the number isn't
    // in the menu at all, while count() only asks whether it is there.
    std::map<int, bool> state = MenuState(menu.get());
    EXPECT_FALSE(state.at(ids.undo));
    EXPECT_FALSE(state.at(ids.cut));
    EXPECT_FALSE(state.at(ids.copy));
    EXPECT_FALSE(state.at(ids.clear));
    EXPECT_FALSE(state.at(ids.paste)) << "the clipboard holds no text";
    EXPECT_TRUE(state.at(ids.selectAll));
    EXPECT_TRUE(state.count(ids.fileReference));
    EXPECT_TRUE(state.count(ids.spelling)) << "the program's dictionary is installed";

    QApplication::clipboard()->setText("x");
    Edit()->selectAll();
    // A menu shows the state at the time it was built, so it is built again after each change to
    // the clipboard, selection or row.
    menu.reset(Edit()->BuildMenu());
    state = MenuState(menu.get());
    EXPECT_TRUE(state.at(ids.cut));
    EXPECT_TRUE(state.at(ids.copy));
    EXPECT_TRUE(state.at(ids.paste));
    EXPECT_FALSE(state.at(ids.selectAll)) << "everything is selected already";

    // A read-only row: copying only.
    row->SetReadOnly(true);
    // The row is selected afresh so that its edit takes up the read-only state.
    grid.SelectItem(nullptr);
    grid.SelectItem(row);
    Edit()->selectAll();
    Edit()->setSelection(0, 1);
    menu.reset(Edit()->BuildMenu());
    state = MenuState(menu.get());
    EXPECT_FALSE(state.at(ids.cut));
    EXPECT_TRUE(state.at(ids.copy));
    EXPECT_FALSE(state.at(ids.paste));
    EXPECT_FALSE(state.at(ids.clear));
    QApplication::clipboard()->clear();
}

TEST_F(GridItemTest, TheScriptEditorsMenuHasItsOwnNumbersAndNoFileReference) {
    // Starts from the current set, so the scripted answers stay in place and only the script
    // editor flag differs.
    CGridDialogs host = CGridDialogs::Current();
    host.scriptEditor = true;
    const CGridDialogs before = CGridDialogs::Install(host);
    Add(std::make_unique<CVRKXTPPropertyGridItem>("Text", "abc"));
    std::unique_ptr<QMenu> menu(Edit()->BuildMenu());
    const std::map<int, bool> state = MenuState(menu.get());
    const auto& ids = CVRKXTPPropertyGridInplaceEdit::kScriptEditorIds;
    for (int id : {ids.undo, ids.cut, ids.copy, ids.paste, ids.clear, ids.selectAll, ids.variable, ids.filePath,
                   ids.folderPath})
        EXPECT_TRUE(state.count(id)) << id;
    // The nine numbers checked above are all there is, so a total of nine rules out further
    // entries.
    EXPECT_EQ(state.size(), 9u) << "no File Reference and no Check Spelling";
    // Sets are put back in reverse order of installing: this one first, then the fixture's by its
    // destructor.
    CGridDialogs::Install(before);
}

// Answers the next spelling question by typing a word and pressing Change.
void AnswerSpelling(const QString& changeTo) {
    // Must be called before the command that opens the dialog, since that command runs it to the
    // end. The word is captured by value because the function runs after AnswerSpelling has
    // returned.
    WhenModalShown([changeTo](QWidget* modal) {
        auto* dlg = qobject_cast<CSpellCheckDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->ChangeTo()->setText(changeTo);
        dlg->Button("Change")->click();
    });
}

TEST_F(GridItemTest, CheckSpellingCorrectsTheRowsTextAndSaysSo) {
    CTestPrompt prompt;
    Add(std::make_unique<CVRKXTPPropertyGridItem>("Text", "Plese wait"));
    ASSERT_TRUE(Edit()->SpellingAvailable());
    // One answer is enough, as only "Plese" raises a question; "wait" passes.
    AnswerSpelling("Please");
    EXPECT_TRUE(Edit()->OnCommand(CVRKXTPPropertyGridInplaceEdit::kDesignIds.spelling));
    EXPECT_EQ(Edit()->text(), "Please wait");
    EXPECT_EQ(Edit()->cursorPosition(), 0);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, kSpellCheckComplete);
    EXPECT_EQ(prompt.Messages()[0].caption, "Varkona 9");
}

TEST_F(GridItemTest, WithoutASpellCheckerTheEntryIsGoneSilently) {
    CTestPrompt prompt;
    // Points the checker at a folder without dictionaries before the menu is built, since the menu
    // decides then whether to offer the entry. The earlier folder is put back at the end for the
    // tests that need the dictionary.
    const std::string previous = SetSystemSpellFolder(roots.MakeFolder("no-dictionaries"));
    auto* row = Add(std::make_unique<CVRKXTPPropertyGridItem>("Text", "Plese"));
    const auto& ids = CVRKXTPPropertyGridInplaceEdit::kDesignIds;
    std::unique_ptr<QMenu> menu(Edit()->BuildMenu());
    EXPECT_FALSE(MenuState(menu.get()).count(ids.spelling));
    // Called directly because the menu no longer offers it. Without a dictionary it must change
    // nothing and show no message.
    Edit()->CheckSpelling();
    EXPECT_EQ(row->GetValue(), "Plese");
    EXPECT_TRUE(prompt.Messages().empty());
    SetSystemSpellFolder(previous);
}

} // namespace
