/*
 * Drives the dependency module sheet, and the list page that opens it, through real modal windows.
 * Each test registers a function with WhenModalShown and then makes the call that opens the
 * window; the function edits pages and presses buttons while that call is blocked. Afterwards the
 * test looks at the module itself, which shows what OK wrote back and what Cancel restored.
 */
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptChangeDetector.h"
#include "model/DependencyFile.h"
#include "model/SetupDependency.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "settings/projectsettings/ui/NewDependencyModuleDlg.h"
#include "settings/resources/ui/DependencyModuleSheet.h"
#include "settings/resources/ui/DependencyModulesPropPage.h"
#include "shell/ui/QNXTEditListBox.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Names = std::vector<std::string>;

class DependencyModuleSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the recursive option, copy would take just the files directly inside the folder
        // and leave out the contents of its subfolders.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // Syntax checks and the question on Cancel are off by default, so a test about something
        // else meets no prompt. The tests of those two features switch them on before opening the
        // sheet.
        m_doc->m_Preferences.AutoSyntaxCheck = 0;
        m_doc->m_Preferences.ConfirmScriptCancel = 0;
        m_module.Name = "Runtime";
        m_module.DetectScript = "function IsThere()\r\nreturn true;\r\nend";
        m_module.DetectFunction = "IsThere";
        m_module.InstallScript = "x = 1";
        m_module.BuildConfigs = {"All"};
        // The names are out of order on purpose, so that a sorted list and an untouched one can be
        // told apart.
        for (const char* file : {"c.dll", "a.dll", "b.dll"})
            m_module.SupportFiles.AddTail(new CDependencyFile(file));
    }
    // Destroys the document while the prompt still exists. Left to the order of the members,
    // m_prompt would go first, being declared after m_doc.
    void TearDown() override { m_doc.reset(); }

    // Runs the sheet, doing ACT with it once it shows; the sheet's result.
    bool Run(std::function<void(CPropertySheet&)> act) {
        // Must be registered before the sheet is shown, because the call below returns only after
        // the sheet has closed. act has to close it.
        WhenModalShown([&](QWidget* window) { act(*static_cast<CPropertySheet*>(window)); });
        return ShowDependencyModuleSheet(m_module, &m_doc->m_BuildConfigMgr, nullptr);
    }
    Names Files() const {
        Names names;
        for (const auto& file : m_module.SupportFiles)
            names.push_back(file->File);
        return names;
    }
    // The cast is unchecked, so the index has to fit the type: 0 is the info page, 1 the detection
    // script, 2 the install script, 3 the files and 4 the build configurations.
    template <class Page> static Page& PageOf(CPropertySheet& sheet, int index) {
        return *static_cast<Page*>(sheet.GetPage(index));
    }

    CTestRoots m_t;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    CTestPrompt m_prompt;
    CSetupDependency m_module;
};

TEST_F(DependencyModuleSheetTest, OKCopiesEveryPageBackAndSortsVisitedFiles) {
    EXPECT_TRUE(Run([](CPropertySheet& sheet) {
        // A failed ASSERT inside the function leaves only that function and not the test.
        ASSERT_EQ(sheet.GetPageCount(), 5);
        PageOf<CDependencyPropsInfo>(sheet, 0).NameEdit()->setText("Runtime 2");
        ASSERT_TRUE(sheet.SetActivePage(2));
        PageOf<CScriptPage>(sheet, 2).Editor()->GetCodeEditor()->SetText("y = 2");
        ASSERT_TRUE(sheet.SetActivePage(3));
        // "z.dll" is put in front, so the expected a, b, c, z can come only from sorting and not
        // from the order of entry.
        PageOf<CDependencyPropsFiles>(sheet, 3).FileList()->SetItems({"z.dll", "c.dll", "a.dll", "b.dll"});
        ASSERT_TRUE(sheet.SetActivePage(4));
        CBuildConfigCheckTreeCtrl& tree = *PageOf<CDependencyPropsBuildConfigs>(sheet, 4).Tree();
        // The module starts with "All", so the root is checked and one press of Space on it
        // unchecks the whole tree. That is why BuildConfigs is expected to be empty.
        tree.setCurrentItem(tree.GetRootItem());
        SendKey(&tree, Qt::Key_Space);
        sheet.PressButton(IDOK);
    }));
    EXPECT_EQ(m_module.Name, "Runtime 2");
    EXPECT_EQ(m_module.InstallScript, "y = 2");
    EXPECT_EQ(m_module.DetectFunction, "IsThere");
    EXPECT_EQ(Files(), (Names{"a.dll", "b.dll", "c.dll", "z.dll"}));
    EXPECT_TRUE(m_module.BuildConfigs.empty()) << "every configuration unchecked";
}

// The first run presses OK without opening the files page, and c, a, b must survive. The second
// changes the files and the name on two pages, and Cancel must undo both.
TEST_F(DependencyModuleSheetTest, UnvisitedFilesKeepTheirOrderAndCancelRestoresThem) {
    EXPECT_TRUE(Run([](CPropertySheet& sheet) { sheet.PressButton(IDOK); }));
    EXPECT_EQ(Files(), (Names{"c.dll", "a.dll", "b.dll"}));

    EXPECT_FALSE(Run([](CPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(3));
        PageOf<CDependencyPropsFiles>(sheet, 3).FileList()->SetItems({"new.dll"});
        PageOf<CDependencyPropsInfo>(sheet, 0).NameEdit()->setText("Other");
        sheet.PressButton(IDCANCEL);
    }));
    EXPECT_EQ(Files(), (Names{"c.dll", "a.dll", "b.dll"}));
    EXPECT_EQ(m_module.Name, "Runtime");
}

TEST_F(DependencyModuleSheetTest, AFaultyDetectionScriptBlocksPageChangeAndOK) {
    // Set before the sheet opens; SetUp had turned the check off.
    m_doc->m_Preferences.AutoSyntaxCheck = 1;
    EXPECT_TRUE(Run([](CPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto& detection = PageOf<CDependencyPropsDetectionScript>(sheet, 1);
        detection.Editor()->GetCodeEditor()->SetText("function f(\r\n");
        // The unfinished parameter list does not parse, so the page may not be left.
        EXPECT_FALSE(sheet.SetActivePage(2));
        sheet.PressButton(IDOK);
        // The refused OK leaves the sheet open. The script then has to be mended and OK pressed
        // again, or Run would never return.
        EXPECT_TRUE(sheet.isVisible());
        detection.Editor()->GetCodeEditor()->SetText("function f() end");
        sheet.PressButton(IDOK);
    }));
    EXPECT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_module.DetectScript, "function f() end");
}

TEST_F(DependencyModuleSheetTest, AChangedScriptAsksOnCancelAndNoKeepsTheSheet) {
    m_doc->m_Preferences.ConfirmScriptCancel = 1;
    // Answers are used in the order they are queued: the first Cancel gets No and keeps the sheet,
    // the second gets Yes and closes it.
    m_prompt.QueueAnswer(IDNO);
    m_prompt.QueueAnswer(IDYES);
    EXPECT_FALSE(Run([](CPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        PageOf<CScriptPage>(sheet, 2).Editor()->GetCodeEditor()->SetText("changed");
        // Leaves the script page before cancelling, so the question must also cover a changed
        // script on a page that is not showing.
        ASSERT_TRUE(sheet.SetActivePage(0));
        sheet.PressButton(IDCANCEL);
        EXPECT_TRUE(sheet.isVisible()) << "No keeps the sheet with the edits";
        sheet.PressButton(IDCANCEL);
    }));
    // One question for each Cancel; an extra one, or a missing one, would fail here.
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].text, CScriptChangeDetector::kConfirmText);
    EXPECT_EQ(m_module.InstallScript, "x = 1");
}

} // namespace

namespace {

TEST_F(DependencyModuleSheetTest, ThePageNamesANewModuleAndEditsOneInTheSheet) {
    CObjectList<CSetupDependency> modules;
    CDependencyModulesPropPage page(modules);
    page.OnInitDialog();
    std::string preset;
    // The proposed name is read before it is overwritten and compared after the dialog has closed,
    // so preset is captured by reference.
    WhenModalShown([&](QWidget* window) {
        auto* dialog = dynamic_cast<CNewDependencyModuleDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        preset = dialog->NameEdit()->text().toStdString();
        dialog->NameEdit()->setText("Mine");
        static_cast<QDialog*>(dialog)->accept();
    });
    page.Execute(CDependencyModulesPropPage::kCreateModule);
    EXPECT_EQ(preset, "New module");
    ASSERT_EQ(modules.GetCount(), 1u);
    EXPECT_EQ(modules[0]->Name, "Mine");

    // The row must be selected first, since Properties works on the selection. The second argument
    // is the mask naming the states to change.
    page.List()->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    WhenModalShown([](QWidget* window) {
        // The checked cast also tests that the right kind of window opened, and a null result ends
        // the function before it is used.
        auto* sheet = dynamic_cast<CPropertySheet*>(window);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle().toStdString(), "Dependency Module Properties");
        static_cast<CDependencyPropsInfo*>(sheet->GetPage(0))->NameEdit()->setText("Renamed");
        sheet->PressButton(IDOK);
    });
    page.Execute(CResourceListPage::kProperties);
    EXPECT_EQ(modules[0]->Name, "Renamed");
}

} // namespace
