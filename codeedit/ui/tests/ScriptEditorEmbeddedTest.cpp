/*
 * Exercises the embedded script editor as its host uses it: members such as the event, the script
 * text and the label are set first, then Create builds the window from them, then commands are
 * sent through OnCommand. The word lists come from XML files in the data folder, which the fixture
 * copies afresh for each test, so a test can overwrite or delete them before Create. File choices
 * are answered by the test's own editor classes, and messages land in the fixture's prompt, where
 * their text and number are checked.
 */
#include "codeedit/ui/tests/ScriptEditorFixture.h"

#include "common/QNEvent.h"
#include "testsupport/FileContents.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {

using Words = std::vector<std::pair<std::string, std::string>>;

// Reduces the words to pairs of name and text, in their order in the list, so that one comparison
// checks content and order and prints both on failure.
Words WordsOf(const std::vector<CQNCodeEditOb>& list) {
    Words words;
    for (const CQNCodeEditOb& word : list)
        words.emplace_back(word.m_strName, word.m_strText);
    return words;
}

// Adds a page to host the editor. As a member of the fixture the page outlives the editors, which
// are locals of the test bodies.
class ScriptEditorEmbeddedTest : public ScriptEditorTestBase {
protected:
    // The page has to be shown, because Qt reports a child widget as visible only while its
    // parents are visible too, and some tests ask isVisible.
    void Create(CScriptEditorEmbedded& editor) {
        ASSERT_TRUE(editor.Create(&m_page));
        m_page.resize(600, 400);
        m_page.show();
    }
    // Looks at the menu's own actions and does not go down into submenus. An action without data
    // counts as id 0, so the ids asked for must not be 0.
    static bool HasItem(QMenu& menu, int id) {
        for (QAction* action : menu.actions())
            if (action->data().toInt() == id)
                return true;
        return false;
    }

    QWidget m_page;
};

TEST_F(ScriptEditorEmbeddedTest, WordFilesOfTheDataFolderBecomeConstantsAndGlobals) {
    // These files replace the shipped ones that SetUp copied. Between them they hold a full entry,
    // one without a value and one without a name.
    m_t.Write("bin/Data/_constants.xml", "<Constants><Constant><Name>MAX</Name><Value>5</Value></Constant>"
                                         "<Constant><Name>BARE</Name></Constant>"
                                         "<Constant><Value>9</Value></Constant></Constants>");
    // Here the value comes before the name, unlike in the constants file.
    m_t.Write("bin/Data/_ctrl_IDs.xml",
              "<Constants><Constant><Value>10</Value><Name>CTRL_X</Name></Constant></Constants>");
    m_t.Write("bin/Data/_globalvars.xml", "<Globals><GlobalVar><Name>_SourceFolder</Name><Hint>where it runs</Hint>"
                                          "</GlobalVar><GlobalVar><Name>_Bare</Name></GlobalVar></Globals>");
    CAnsweringEmbeddedEditor editor;
    editor.m_strScriptText = "-- start\r\nx = 1";
    Create(editor);
    CCodeCompletion& words = editor.GetCodeEditor()->Completion();
    // A word's text is "name=value", or the bare name when the entry has no value: MAX with 5
    // gives "MAX=5", BARE gives "BARE". Global variables follow the same pattern with their hint.
    EXPECT_EQ(WordsOf(words.GetConstants()), (Words{{"MAX", "MAX=5"}, {"BARE", "BARE"}, {"CTRL_X", "CTRL_X=10"}}))
        << "the constants file first, an entry without a name left out, the value found in any order";
    EXPECT_EQ(WordsOf(words.GetGlobalVariables()),
              (Words{{"_SourceFolder", "_SourceFolder=where it runs"}, {"_Bare", "_Bare"}}));
    EXPECT_EQ(editor.GetScriptText(), "-- start\r\nx = 1");
}

TEST_F(ScriptEditorEmbeddedTest, MissingWordFilesLeaveTheListsEmpty) {
    // SetUp has copied the shipped files, so they must be deleted to get the case of a missing
    // file.
    std::filesystem::remove(m_t / "bin/Data/_constants.xml");
    std::filesystem::remove(m_t / "bin/Data/_ctrl_IDs.xml");
    std::filesystem::remove(m_t / "bin/Data/_globalvars.xml");
    CAnsweringEmbeddedEditor editor;
    Create(editor);
    EXPECT_TRUE(editor.GetCodeEditor()->Completion().GetConstants().empty());
    EXPECT_TRUE(editor.GetCodeEditor()->Completion().GetGlobalVariables().empty());
    EXPECT_TRUE(m_prompt.Messages().empty());
}

// Runs on the unchanged copies of the shipped files. The bounds are loose, so words can be added
// or dropped without touching this test.
TEST_F(ScriptEditorEmbeddedTest, TheShippedWordFilesRead) {
    CAnsweringEmbeddedEditor editor;
    Create(editor);
    EXPECT_GT(editor.GetCodeEditor()->Completion().GetConstants().size(), 20u);
    EXPECT_GT(editor.GetCodeEditor()->Completion().GetGlobalVariables().size(), 5u);
}

// With the box shown, it holds the event's arguments, or "None" when there are none. With the box
// hidden, the label carries the text given by the host, even though the event has arguments.
TEST_F(ScriptEditorEmbeddedTest, EventVariablesOrTheLabel) {
    struct Case {
        const char* args;
        bool shown;
        const char* expected;
    };
    for (const Case& c : {Case{"", true, "None"}, Case{"number e_ErrorCode", true, "number e_ErrorCode"},
                          Case{"number e_ErrorCode", false, "Global functions:"}}) {
        // Declared before the editor, so that it outlives the editor that holds a pointer to it.
        CQNEvent event("On Install Error", "", c.args);
        CAnsweringEmbeddedEditor editor;
        editor.m_pEvent = &event;
        editor.m_bShowEventVars = c.shown;
        editor.m_strLabelText = "Global functions:";
        Create(editor);
        if (c.shown) {
            EXPECT_TRUE(editor.EventVariablesBox()->isVisible());
            EXPECT_EQ(editor.EventVariablesBox()->text().toStdString(), c.expected);
        } else {
            EXPECT_FALSE(editor.EventVariablesBox()->isVisible());
            EXPECT_EQ(editor.EventVariablesLabel()->text().toStdString(), c.expected);
        }
    }
}

// The event's name decides: while the event "Globals" itself is edited, the command that opens the
// global functions is not offered. The REG import is offered either way.
TEST_F(ScriptEditorEmbeddedTest, TheAdvancedMenuOffersGlobalFunctionsOutsideThem) {
    for (const auto& [name, offered] : {std::pair{"Globals", false}, std::pair{"On Startup", true}}) {
        CQNEvent event(name, "", "");
        CAnsweringEmbeddedEditor editor;
        editor.m_pEvent = &event;
        Create(editor);
        std::unique_ptr<QMenu> menu = editor.CreateButtonMenu(IDC_EMB_ADVANCED);
        EXPECT_EQ(HasItem(*menu, ID_EMB_GLOBALFUNCTIONS), offered) << name;
        EXPECT_TRUE(HasItem(*menu, ID_EMB_IMPORTREGFILE));
    }
}

TEST_F(ScriptEditorEmbeddedTest, TheGlobalFunctionsCommandReachesTheInstalledEditor) {
    CAnsweringEmbeddedEditor editor;
    Create(editor);
    int opened = 0;
    // The handler refers to the local counter, so it must be taken out again before the test ends.
    const auto previous = CScriptEditorEmbedded::InstallGlobalFunctionsEditor([&](QWidget*) { ++opened; });
    editor.OnCommand(ID_EMB_GLOBALFUNCTIONS);
    CScriptEditorEmbedded::InstallGlobalFunctionsEditor(previous);
    // With the former handler back in place, this command no longer reaches the counter, which
    // stays at 1.
    editor.OnCommand(ID_EMB_GLOBALFUNCTIONS);
    EXPECT_EQ(opened, 1);
}

TEST_F(ScriptEditorEmbeddedTest, BookmarksOfTheEventAreRestoredAndToggled) {
    CQNEvent event("On Startup", "a\r\nb\r\nc", "");
    // Bookmarks are line numbers from 0, so 1 marks the line "b".
    event.m_bookmarks = {1};
    CAnsweringEmbeddedEditor editor;
    editor.m_pEvent = &event;
    editor.m_strScriptText = event.m_strScript;
    Create(editor);
    CQNCodeEditorWnd& code = *editor.GetCodeEditor();
    EXPECT_EQ(code.GetBookmarks(), std::vector<int>{1});
    code.SetSel({{1, 0}, {1, 0}});
    editor.OnCommand(ID_EMB_TOGGLEBOOKMARK);
    EXPECT_TRUE(code.GetBookmarks().empty());
    EXPECT_EQ(code.GetSetting(CS_LEFTMARGIN), 0) << "no bookmark left: the margin goes";
    editor.OnCommand(ID_EMB_TOGGLEBOOKMARK);
    EXPECT_NE(code.GetSetting(CS_LEFTMARGIN), 0);
}

TEST_F(ScriptEditorEmbeddedTest, FailedOpenSaveAndREGImportAreShownAndKeepTheText) {
    CAnsweringEmbeddedEditor editor;
    editor.m_strScriptText = "keep me";
    Create(editor);
    // The chosen paths are set after Create, because Code() needs the code editor to exist.
    editor.Code()->openPath = m_t / "missing.lua";
    editor.OnCommand(ID_EMB_OPEN);
    // The folder in this path does not exist, so the file cannot be created and the system's
    // reason ends the message.
    editor.Code()->savePath = m_t / "no folder/out.lua";
    editor.OnCommand(ID_EMB_SAVE);
    editor.regPath = m_t.Write("bad.reg", "not a registry file\r\n");
    editor.OnCommand(ID_EMB_IMPORTREGFILE);

    ASSERT_EQ(m_prompt.Messages().size(), 3u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Failed to load text file:\n\n" +
                                               *editor.Code()->openPath +
                                               "\n\nNo such file or directory");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Export Error");
    EXPECT_EQ(m_prompt.Messages()[1].text, "Failed to save text file:\n\n" +
                                               *editor.Code()->savePath +
                                               "\n\nNo such file or directory");
    EXPECT_EQ(m_prompt.Messages()[1].caption, "Export Error");
    // Only the start is compared, because the reason for the failed import follows it.
    EXPECT_EQ(m_prompt.Messages()[2].text.rfind("Failed to import REG file:\r\n", 0), 0u);
    EXPECT_EQ(m_prompt.Messages()[2].caption, "Error");
    EXPECT_EQ(m_prompt.Messages()[2].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(editor.GetScriptText(), "keep me");

    // No path stands for a file dialog that was cancelled, so the count stays at the 3 messages
    // from above.
    editor.regPath.reset();
    editor.OnCommand(ID_EMB_IMPORTREGFILE);
    EXPECT_EQ(m_prompt.Messages().size(), 3u) << "cancelled: nothing happens";
}

// Create is not called here. The text is then empty although one was given, and a command is
// reported as not handled.
TEST_F(ScriptEditorEmbeddedTest, NoTextWithoutTheWindow) {
    CAnsweringEmbeddedEditor editor;
    editor.m_strScriptText = "given";
    EXPECT_EQ(editor.GetScriptText(), "");
    EXPECT_FALSE(editor.OnCommand(ID_EMB_SAVE));
}

} // namespace
