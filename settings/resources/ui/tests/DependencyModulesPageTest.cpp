/*
 * Exercises the list page for dependency modules without opening a sheet: adding from templates,
 * copying and pasting, moving, deleting and undoing. Commands go through Execute, and the page's
 * chooser functions are replaced by lambdas, so no dialog appears. The page works directly on
 * m_modules, so most checks compare the names in that list with the expected order.
 */
#include "common/ClipboardText.h"
#include "common/DirectoryManager.h"
#include "platform/Archive.h"
#include "model/SetupDependency.h"
#include "settings/resources/ui/DependencyModulesPropPage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using Names = std::vector<std::string>;

class DependencyModulesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = GetProgramFolder(9);
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the template is completely
        // written before a page looks for it.
        std::ofstream(folder + "/runtime.xml") << Template("Runtime", "<Cfg>Release</Cfg>");
        for (const char* name : {"A", "B", "C", "D", "E"})
            m_modules.AddTail(new CSetupDependency)->Name = name;
    }
    // Builds a minimal template. The configs text is inserted as it stands, so the caller supplies
    // ready elements such as "<Cfg>Release</Cfg>".
    static std::string Template(const std::string& name, const std::string& configs) {
        return "<DependencyTemplate><Dependency><Name>" + name + "</Name><BuildConfigs>" + configs +
               "</BuildConfigs></Dependency></DependencyTemplate>";
    }
    std::unique_ptr<CDependencyModulesPropPage> Page() {
        // OnInitDialog is called by hand because no sheet does it here.
        auto page = std::make_unique<CDependencyModulesPropPage>(m_modules);
        page->OnInitDialog();
        return page;
    }
    Names NamesOf() const {
        Names names;
        for (const auto& module : m_modules)
            names.push_back(module->Name);
        return names;
    }
    static std::vector<int> Selected(const CDependencyModulesPropPage& page) {
        std::vector<int> rows;
        // The first call starts at the top and later ones continue after the given row; a negative
        // row ends the loop.
        for (int row = page.List()->GetNextSelected(); row >= 0; row = page.List()->GetNextSelected(row))
            rows.push_back(row);
        return rows;
    }
    static void Select(CDependencyModulesPropPage& page, std::initializer_list<int> rows) {
        page.List()->DeselectAll();
        for (int row : rows)
            page.List()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Emitted by hand, so the page reacts to the finished selection whether or not
        // SetItemState signals anything itself.
        emit page.List()->selectionChanged();
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CTestClipboard m_clipboard;
    CObjectList<CSetupDependency> m_modules;
};

// The template file names "Release". Add must replace that with "All", while Browse must keep it,
// so the same file yields two different results.
TEST_F(DependencyModulesPageTest, AddGivesEveryConfigurationAndBrowseKeepsTheFilesOnes) {
    auto page = Page();
    page->m_chooseTemplate = [](const CObjectList<CSetupDependency>& templates) { return templates[0]; };
    page->Execute(CResourceListPage::kAdd);
    page->Execute(CResourceListPage::kAdd);
    // Adding the same template twice gives two modules of the same name; neither is renamed or
    // refused.
    EXPECT_EQ(NamesOf(), (Names{"A", "B", "C", "D", "E", "Runtime", "Runtime"}));
    EXPECT_EQ(m_modules[6]->BuildConfigs, Names{"All"});
    EXPECT_EQ(page->List()->GetShownText(6, 2), "All");

    page->m_chooseTemplateFile = [] { return GetProgramFolder(9) + "/runtime.xml"; };
    page->Execute(CDependencyModulesPropPage::kBrowseModule);
    EXPECT_EQ(m_modules[7]->BuildConfigs, Names{"Release"});
    page->m_chooseTemplateFile = [this] { return m_t / "missing.xml"; };
    page->Execute(CDependencyModulesPropPage::kBrowseModule);
    EXPECT_EQ(m_prompt.Messages().back().caption, "Error Opening Dependency Module");
    // The missing file is reported and adds nothing, so the count stays at 5 + 2 + 1 = 8.
    EXPECT_EQ(m_modules.GetCount(), 8u);

    // Undo steps back over Browse and the two Adds; Redo brings them again.
    for (int i = 0; i < 3; ++i)
        page->Execute(CResourceListPage::kUndo);
    // Three steps lead from 8 back to 5, which also shows that the failed Browse left no step of
    // its own. One Redo then gives 6.
    EXPECT_EQ(NamesOf(), (Names{"A", "B", "C", "D", "E"}));
    page->Execute(CResourceListPage::kRedo);
    EXPECT_EQ(page->List()->GetItemCount(), 6);
}

TEST_F(DependencyModulesPageTest, AddWithoutTemplatesSaysSoAndOpensNothing) {
    // Removed before the page is created, so the page can never have seen the template.
    std::filesystem::remove(GetProgramFolder(9) + "/runtime.xml");
    auto page = Page();
    bool asked = false;
    page->m_chooseTemplate = [&](const CObjectList<CSetupDependency>&) {
        asked = true;
        return nullptr;
    };
    page->Execute(CResourceListPage::kAdd);
    // With nothing to choose from, the chooser must not even be called; the message takes its
    // place.
    EXPECT_FALSE(asked);
    EXPECT_EQ(m_prompt.Messages().back().text, "You do not have any dependency templates installed.");
}

TEST_F(DependencyModulesPageTest, PasteInsertsAtTheSelectedRowAndSelectsThePastedModules) {
    auto page = Page();
    // Copy with nothing selected leaves the clipboard alone.
    CopyTextToClipboard("kept");
    page->List()->DeselectAll();
    EXPECT_FALSE(page->Execute(CResourceListPage::kCopy));
    EXPECT_EQ(GetClipboardText(), "kept");

    // Makes E differ from the others in more than its name, so the check after pasting shows that
    // the configurations travel too.
    m_modules[4]->BuildConfigs = {"Release"};
    Select(*page, {0, 4});
    EXPECT_TRUE(page->Execute(CResourceListPage::kCopy));
    Select(*page, {2});
    EXPECT_TRUE(page->Execute(CResourceListPage::kPaste));
    // A and E come from rows 0 and 4 and go in before C at row 2, keeping their order. They then
    // occupy rows 2 and 3, which are the rows expected to be selected.
    EXPECT_EQ(NamesOf(), (Names{"A", "B", "A", "E", "C", "D", "E"}));
    EXPECT_EQ(Selected(*page), (std::vector<int>{2, 3}));
    EXPECT_EQ(m_modules[3]->BuildConfigs, Names{"Release"});

    // The Dependency inside is well formed, but the root belongs to another list, so Paste must
    // refuse it and leave the 7 modules alone.
    CopyTextToClipboard("<VRK7_CB_PRIMER_FILES><Dependency><Name>X</Name></Dependency></VRK7_CB_PRIMER_FILES>");
    EXPECT_FALSE(page->Execute(CResourceListPage::kPaste));
    EXPECT_EQ(m_modules.GetCount(), 7u);
}

TEST_F(DependencyModulesPageTest, MovesNeedOneRowWithANeighbourThatWay) {
    auto page = Page();
    // Each case lists the selected rows and the expected state of Move Up, Move Down and
    // Properties. Row 0 has nothing above it and row 4, the last of five, nothing below; two rows
    // at once disable all three.
    const struct {
        std::initializer_list<int> rows;
        bool up, down, edit;
    } cases[] = {
        {{0}, false, true, true},
        {{4}, true, false, true},
        {{2}, true, true, true},
        {{1, 2}, false, false, false},
    };
    for (const auto& c : cases) {
        Select(*page, c.rows);
        EXPECT_EQ(page->Button(CResourceListPage::kMoveUp)->isEnabled(), c.up);
        EXPECT_EQ(page->Button(CResourceListPage::kMoveDown)->isEnabled(), c.down);
        EXPECT_EQ(page->Button(CResourceListPage::kProperties)->isEnabled(), c.edit);
    }
    Select(*page, {2});
    page->Execute(CResourceListPage::kMoveUp);
    EXPECT_EQ(NamesOf(), (Names{"A", "C", "B", "D", "E"}));
    page->Execute(CResourceListPage::kUndo);
    EXPECT_EQ(NamesOf(), (Names{"A", "B", "C", "D", "E"}));
}

TEST_F(DependencyModulesPageTest, SheetCancelRestoresTheList) {
    // The sheet's handler keeps the list's archive form while the sheet is open.
    std::vector<uint8_t> saved;
    {
        // The inner block ends the storing archive before the bytes are read again below.
        CArchive ar(saved, CArchive::store);
        m_modules.Serialize(ar);
    }
    auto page = Page();
    Select(*page, {1, 3});
    page->Execute(CResourceListPage::kDelete);
    page->m_askModuleName = [](std::string& name) {
        EXPECT_EQ(name, "New module");
        name = "Mine";
        return true;
    };
    page->Execute(CDependencyModulesPropPage::kCreateModule);
    // Deleting rows 1 and 3 removes B and D, and the created module is added at the end.
    EXPECT_EQ(NamesOf(), (Names{"A", "C", "E", "Mine"}));
    // The page holds on to m_modules, so it is destroyed before the list is emptied and filled
    // again.
    page.reset();
    // The list is emptied first, so what the final check finds comes from the saved bytes alone.
    m_modules.RemoveAll();
    CArchive ar(saved, CArchive::load);
    m_modules.Serialize(ar);
    EXPECT_EQ(NamesOf(), (Names{"A", "B", "C", "D", "E"}));
}

} // namespace
