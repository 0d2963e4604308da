/*
 * Drives the page of global script files over a document that holds the default includes, with the
 * start of the editor replaced by a recorder. A test adds paths to the document's list, opens the
 * page, selects rows and executes commands, then compares Paths and Selected with what it expects.
 * The default entry is row 0, so the paths a test adds start at row 1.
 */
#include "common/ClipboardText.h"
#include "common/DirectoryManager.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "settings/GlobalIncludeLuaFile.h"
#include "settings/resources/ui/GlobalIncludesScriptFilesPage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using Names = std::vector<std::string>;

class ScriptFilesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // Emptied first, so that the default entry stands at row 0 whatever the new document
        // already contained.
        m_doc->m_GlobalIncludes.DeleteAll();
        m_doc->m_GlobalIncludes.AddDefaultIncludes();
    }
    void TearDown() override {
        // The page was built on a reference to the document and has to go first.
        m_page.reset();
        m_doc.reset();
    }
    CObjectList<CGlobalIncludeLuaFile>& Files() { return m_doc->m_GlobalIncludes.GetFiles(); }
    void Add(const std::string& path) { Files().AddTail(new CGlobalIncludeLuaFile)->Filename = path; }
    void Open() {
        m_page = std::make_unique<CGlobalIncludesScriptFilesPage>(*m_doc);
        // Stands in for starting the editor: it keeps program and arguments for the test and
        // reports success, so no process runs.
        m_page->m_launch = [this](const std::string& program, const std::vector<std::string>& arguments) {
            m_program = program;
            m_arguments = arguments;
            return true;
        };
        m_page->OnInitDialog();
    }
    Names Paths() {
        Names paths;
        for (const auto& file : Files())
            paths.push_back(file->Filename);
        return paths;
    }
    void Select(std::initializer_list<int> rows) {
        m_page->List()->DeselectAll();
        for (int row : rows)
            m_page->List()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Sent once after the last row is set, so the page sees the complete selection when it
        // updates, for example, its buttons.
        emit m_page->List()->selectionChanged();
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        // The search starts from the top and then continues after the row just found; a negative
        // result ends it, so the rows come out ascending.
        for (int row = m_page->List()->GetNextSelected(); row >= 0; row = m_page->List()->GetNextSelected(row))
            rows.push_back(row);
        return rows;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CTestClipboard m_clipboard;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CGlobalIncludesScriptFilesPage> m_page;
    std::string m_program;
    Names m_arguments;
};

TEST_F(ScriptFilesPageTest, EditScriptGivesEachPathAsOneArgumentWithTheConstantsExpanded) {
    // Spaces, quotes and a backslash before a quote would change or split the path if it passed
    // through a command line string. It has to arrive unaltered as one argument.
    Add("C:\\my \"quoted\" \\CONFIG:evil.lua");
    Open();
    Select({0});
    m_page->OnEditScript();
    EXPECT_EQ(m_program, WithoutTrailingSeparators(GetProgramFolder(0)) + "/QNScriptEditor");
    ASSERT_EQ(m_arguments.size(), 1u);
    // The default entry is stored with a folder constant, which must be replaced by the time the
    // path reaches the editor.
    EXPECT_EQ(m_arguments[0].find("#VRKDIR#"), std::string::npos);
    EXPECT_NE(m_arguments[0].find("_VRK70_Global_Functions.lua"), std::string::npos);

    Select({1});
    m_page->OnEditScript();
    EXPECT_EQ(m_arguments, Names{"C:\\my \"quoted\" \\CONFIG:evil.lua"});
}

TEST_F(ScriptFilesPageTest, RemovingTheRequiredEntryAsksOnlyWhenItIsListedOnce) {
    Add("a.lua");
    Open();
    Select({0});
    m_prompt.QueueAnswer(IDNO);
    m_page->Execute(CResourceListPage::kDelete);
    EXPECT_EQ(m_prompt.Messages().back().caption, "Confirm");
    // After No both entries remain, the default one and "a.lua".
    EXPECT_EQ(Files().GetCount(), 2u);

    // Listed twice: both go without a question.
    m_page.reset();
    Files().AddTail(new CGlobalIncludeLuaFile)->Filename = Files()[0]->Filename;
    // The flag makes row 2 a full second copy of the required entry, with the same path and the
    // same mark.
    Files()[2]->Required = 1;
    Open();
    const size_t asked = m_prompt.Messages().size();
    Select({0, 2});
    m_page->Execute(CResourceListPage::kDelete);
    EXPECT_EQ(m_prompt.Messages().size(), asked);
    EXPECT_EQ(Paths(), Names{"a.lua"});
}

TEST_F(ScriptFilesPageTest, CopiedRowsPasteInOrderAndDuplicatesAreRefusedOnLeaving) {
    Add("a.lua");
    Add("b.lua");
    Open();
    const Names before = Paths();
    Select({0, 1, 2});
    m_page->Execute(CResourceListPage::kCopy);
    Select({0});
    m_page->Execute(CResourceListPage::kPaste);
    Names expected = before;
    // The pasted block equals the old list, so the paths alone would look the same whether it went
    // above or below; the selection checked next shows it went above.
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(Paths(), expected);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    // The mark on the required entry has to survive the trip through the clipboard.
    EXPECT_EQ(Files()[0]->Required, 1);

    EXPECT_FALSE(m_page->OnKillActive());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Duplicates Are Not Allowed");
    // Rows 0 and 3 are the first pair with the same path: the pasted default entry and the
    // original pushed down by three rows.
    EXPECT_EQ(Selected(), (std::vector<int>{0, 3}));
    // One Undo removes all three pasted rows, after which leaving the page is allowed again.
    m_page->Execute(CResourceListPage::kUndo);
    EXPECT_EQ(Paths(), before);
    EXPECT_TRUE(m_page->OnKillActive());
}

TEST_F(ScriptFilesPageTest, AddingAPathListedInOtherCaseReplacesThatEntryOnYes) {
    Add("C:\\Scripts\\Tools.lua");
    Open();
    m_page->m_runProperties = [](CGlobalScriptIncludeProperties& dialog) {
        dialog.m_strPath = "c:\\scripts\\tools.lua";
        EXPECT_EQ(dialog.m_BuildConfigs, Names{"All"});
        // Row 1 is the entry with the same path in other letter case. The dialog sees its list as
        // const, hence the cast to name the entry to be replaced.
        dialog.m_pReplace = const_cast<CGlobalIncludeLuaFile*>(dialog.m_pIncludes->GetAt(1));
        return int(IDOK);
    };
    // Set on the old entry so that the 0 checked below shows the mark is not carried over to the
    // replacement.
    Files()[1]->Required = 1;
    m_page->Execute(CResourceListPage::kAdd);
    EXPECT_EQ(Files().GetCount(), 2u);
    EXPECT_EQ(Files()[1]->Filename, "c:\\scripts\\tools.lua");
    EXPECT_EQ(Files()[1]->Required, 0);
}

TEST_F(ScriptFilesPageTest, MovesNeedOneRowWithANeighbourThatWay) {
    Add("a.lua");
    Add("b.lua");
    Open();
    // With three rows, the first cannot go up, the last cannot go down, and the middle one can do
    // both. Two selected rows disable both buttons.
    const struct {
        std::initializer_list<int> rows;
        bool up, down;
    } cases[] = {{{0}, false, true}, {{2}, true, false}, {{1}, true, true}, {{0, 1}, false, false}};
    for (const auto& c : cases) {
        Select(c.rows);
        EXPECT_EQ(m_page->Button(CResourceListPage::kMoveUp)->isEnabled(), c.up);
        EXPECT_EQ(m_page->Button(CResourceListPage::kMoveDown)->isEnabled(), c.down);
    }
    Select({2});
    m_page->Execute(CResourceListPage::kMoveUp);
    // "b.lua" has changed places with "a.lua", which now stands in row 2.
    EXPECT_EQ(Paths()[1], "b.lua");
}

} // namespace
