// Editing several files or folder references at once from a files view: the pages show the
// selection's values, OK applies them to every selected entry, Cancel changes nothing.
#include "common/tests/PEFixtures.h"
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "files/FileEntryText.h"
#include "files/ui/DesignView.h"
#include "files/ui/EditMultipleValuesDlg.h"
#include "files/ui/FileListDlg.h"
#include "files/ui/FileOrFolderPropsDlg.h"
#include "files/ui/FilePropSheet.h"
#include "files/ui/MultiFilePropShortcuts.h"
#include "files/ui/MultiPropAdvanced.h"
#include "files/ui/MultiPropConditions.h"
#include "files/ui/MultiPropInfo.h"
#include "files/ui/MultiPropTextField.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Fills a document with entries, opens a files view with all its rows selected, and hands the
// property sheet to the test. The usual order is Add, View, Edit: View selects what the document
// holds at that moment, and Edit returns after the sheet is closed, so the entries can be checked
// right behind it.
class MultiPropSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // Gives the undo list one saved state to start from. Entries added by the tests later go
        // straight into the lists and do not mark the document as modified, which
        // CancelChangesNothing depends on.
        m_doc->ClearUndoList();
        m_doc->SaveUndoState();
        m_doc->m_ProjectData.BaseFolderArchive = m_t.MakeFolder("src");
        m_doc->m_ProjectData.BaseFolderExternal = m_t / "src";
    }
    void TearDown() override { m_doc.reset(); }

    // List 0 is the archive files, any other value the external ones, and RTSource follows that
    // choice. A folder reference gets its folder but no file in it; for a plain file the contents
    // are written too, so that sizes and the missing state can be read from disk.
    CSetupFileData* Add(const std::string& folder, const std::string& name, bool reference = false, int list = 0,
                        const std::string& contents = "1234") {
        auto& entries = list == 0 ? m_doc->m_ArchiveFiles : m_doc->m_ExternalFiles;
        auto* entry = entries.AddTail(new CSetupFileData);
        entry->FldRef = reference ? 1 : 0;
        entry->FileName = name;
        entry->Source = m_t.MakeFolder(folder);
        entry->FullName = entry->Source + "\\" + name;
        entry->RTSource = list == 0 ? kArchiveMarker : "%SourceDrive%\\" + folder;
        entry->Dest = "%AppFolder%";
        if (!reference)
            m_t.Write(folder + "/" + name, contents);
        return entry;
    }
    // Kind 0 shows the archive files and 1 the external ones. The initial update comes first
    // because there must be rows before they can be selected.
    std::unique_ptr<CDesignView> View(int kind = 0) {
        auto view = std::make_unique<CDesignView>(*m_doc, kind);
        view->OnInitialUpdate();
        view->OnEditSelectAll();
        return view;
    }
    // Runs the properties of the view's selection with ACTION on the sheet, which must close it.
    static void Edit(CDesignView& view, const std::function<void(CFilePropSheet&)>& action) {
        // Registered before the properties are opened, as OnEditProperties runs the sheet modally
        // and does not return until it is closed.
        WhenModalShown([&](QWidget* window) { action(*static_cast<CFilePropSheet*>(window)); });
        view.OnEditProperties();
    }
    // P has to be the class of the page at that index or a base of it. The index depends on the
    // sheet: the advanced page is 2 for files but 1 for folder references.
    template <class P> static P& Show(CFilePropSheet& sheet, int page) {
        sheet.SetActivePage(page);
        return *dynamic_cast<P*>(sheet.GetPage(page));
    }

    // Declared ahead of the document, so that the folders, the prompt and the run state outlive
    // it.
    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
};

} // namespace

TEST_F(MultiPropSheetsTest, AMixedSelectionEditsOnlyTheChosenKind) {
    CSetupFileData* a = Add("src", "a.txt");
    CSetupFileData* b = Add("src", "b.txt");
    CSetupFileData* reference = Add("docs", "*.*", true);
    reference->Recurse = 1;
    auto view = View();
    // With -1 the question is dismissed and no sheet may open. With 1 the folder references are
    // chosen.
    for (int choice : {-1, 1}) {
        WhenModalShown([&](QWidget* window) {
            auto* question = static_cast<CFileOrFolderPropsDlg*>(window);
            if (choice < 0)
                return static_cast<QDialog*>(question)->reject();
            question->ChoiceButton(choice)->click();
            // Has to be registered while the question is still open, because the sheet appears as
            // soon as the question is accepted, within the same OnEditProperties call.
            WhenModalShown([&](QWidget* window) {
                auto& sheet = *static_cast<CFilePropSheet*>(window);
                EXPECT_EQ(FromQt(sheet.windowTitle()), "Multiple Folder Reference Properties");
                EXPECT_EQ(sheet.GetPageCount(), 4);
                Show<CMultiFolderPropInfo>(sheet, 0).RecurseBox()->setCheckState(Qt::Unchecked);
                sheet.PressButton(IDOK);
            });
            static_cast<QDialog*>(question)->accept();
        });
        view->OnEditProperties();
    }
    EXPECT_EQ(reference->Recurse, 0);
    // Entries start with Recurse 1, so a 0 in one of the files would show that the edit had
    // reached the kind that was not chosen.
    EXPECT_EQ(a->Recurse, 1);
    EXPECT_EQ(b->Recurse, 1);
}

TEST_F(MultiPropSheetsTest, BrowseMovesEveryFileToTheFolderWithItsOwnName) {
    Add("one", "a.txt");
    Add("two", "b.txt");
    const std::string target = m_t.MakeFolder("src/target");
    // The target folder gets a file for a.txt but none for b.txt, so the two entries must end in
    // different states.
    m_t.Write("src/target/a.txt", "moved");
    auto view = View();
    // Answers the folder question in place of a dialog.
    view->m_chooseFolder = [&](const std::string&) { return target; };
    // With option 0 the destination follows the source folder; option 1, used further down, leaves
    // it alone.
    m_doc->m_Preferences.FileDestinationOption = 0;
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFilePropInfo>(sheet, 0);
        EXPECT_EQ(FromQt(page.FieldOf(CMultiPropInfo::source).Box()->text()), "Use original values");
        // Archive entries run from the archive: nothing to edit.
        EXPECT_FALSE(page.FieldOf(CMultiPropInfo::rtSource).Button()->isEnabled());
        page.BrowseButton()->click();
        EXPECT_EQ(FromQt(page.FieldOf(CMultiPropInfo::source).Box()->text()), "Change all to <" + target + ">");
        // The base folder is src, so src/target leaves the relative part "target", which is
        // appended to %AppFolder%.
        EXPECT_EQ(FromQt(page.FieldOf(CMultiPropInfo::dest).Box()->text()), "Change all to <%AppFolder%\\target>");
        sheet.PressButton(IDOK);
    });
    for (const auto& entry : m_doc->m_ArchiveFiles) {
        EXPECT_EQ(entry->Source, target);
        EXPECT_EQ(entry->FullName, target + "/" + entry->FileName);
        EXPECT_EQ(entry->Dest, "%AppFolder%\\target");
        EXPECT_EQ(entry->RTSource, kArchiveMarker);
        // Every row shows the state of the file it names now: only a.txt is in the new folder.
        EXPECT_EQ(entry->Missing, entry->FileName == "a.txt" ? 0 : 1) << entry->FileName;
    }
    // The size is read again from the new place: "moved" has 5 bytes, while the file the entry
    // named before had 4.
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Size, 5u);
    // Without the destination following, only the folder changes.
    m_doc->m_Preferences.FileDestinationOption = 1;
    const std::string other = m_t.MakeFolder("src/other");
    view->m_chooseFolder = [&](const std::string&) { return other; };
    Edit(*view, [&](CFilePropSheet& sheet) {
        Show<CMultiFilePropInfo>(sheet, 0).BrowseButton()->click();
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Source, other);
    // The folder is now src/other, but the destination keeps the value from the first edit.
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Dest, "%AppFolder%\\target");
}

TEST_F(MultiPropSheetsTest, RegisteringIsSwitchedOffForALibraryWithoutItsEntryPoint) {
    // The libraries come from a shared fixture that may be impossible to build on this machine;
    // the test is then skipped with the reason.
    const PEFixtures& pe = PEFixtures::Shared("x86_64");
    if (!pe.error.empty())
        GTEST_SKIP() << pe.error;
    for (const char* name : {"liba.dll", "libc.dll"}) {
        CSetupFileData* entry = Add("libs", name);
        // Add has already written a small text file under this name, so the copy must be allowed
        // to overwrite it.
        fs::copy_file(pe.Path(name), m_t / ("libs/" + std::string(name)), fs::copy_options::overwrite_existing);
        entry->RegOCX = 0;
    }
    auto view = View();
    std::vector<std::pair<std::string, std::vector<std::string>>> reports;
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFilePropAdvanced>(sheet, 2);
        page.FlagBox(CMultiPropAdvanced::regOCX)->setCheckState(Qt::Checked);
        // The report comes up while OK is being handled, so its answer is registered before the
        // button is pressed.
        WhenModalShown([&](QWidget* window) {
            auto* report = static_cast<CFileListDlg*>(window);
            reports.emplace_back(FromQt(report->windowTitle()), report->m_Files);
            static_cast<QDialog*>(report)->accept();
        });
        sheet.PressButton(IDOK);
    });
    // liba.dll takes the new setting. libc.dll lacks the entry point, so it stays at 0 and is the
    // one file in the single report, given by its full name.
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->RegOCX, 1);
    EXPECT_EQ(m_doc->m_ArchiveFiles[1]->RegOCX, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "DLL Self Register");
    EXPECT_EQ(reports[0].second, (std::vector<std::string>{m_doc->m_ArchiveFiles[1]->FullName}));
}

TEST_F(MultiPropSheetsTest, OriginalAttributesClearTheWordAndTheBoxesFollowTheirRule) {
    CSetupFileData* a = Add("src", "a.txt");
    CSetupFileData* b = Add("src", "b.txt");
    a->UseOrigAttr = b->UseOrigAttr = 0;
    // The two words differ in bit 0x01, the read-only attribute of Windows, so that box has to
    // show the mixed state.
    a->Attr = 0x21;
    b->Attr = 0x20;
    a->SupInUse = b->SupInUse = 1;
    auto external = View(1);
    auto view = View();
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFilePropAdvanced>(sheet, 2);
        EXPECT_EQ(page.FlagBox(CMultiPropAdvanced::supInUse)->checkState(), Qt::Checked);
        EXPECT_EQ(page.FlagBox(CMultiPropAdvanced::readOnly)->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(page.FlagBox(CMultiPropAdvanced::compress)->isEnabled());
        QCheckBox* original = page.FlagBox(CMultiPropAdvanced::useOrigAttr);
        QCheckBox* hidden = page.FlagBox(CMultiPropAdvanced::hidden);
        EXPECT_TRUE(hidden->isEnabled());
        // Each click moves the three-state box one step, from unchecked through partially checked
        // to checked. The attribute boxes stay enabled in the mixed state and go off once original
        // attributes are set for all.
        original->click();
        EXPECT_EQ(original->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(hidden->isEnabled());
        original->click();
        EXPECT_EQ(original->checkState(), Qt::Checked);
        EXPECT_FALSE(hidden->isEnabled());
        sheet.PressButton(IDOK);
    });
    // Using the original attributes clears the whole word, so 0x21 and 0x20 both become 0.
    // SupInUse was not touched on the page and keeps its 1.
    for (CSetupFileData* entry : {a, b}) {
        EXPECT_EQ(entry->UseOrigAttr, 1);
        EXPECT_EQ(entry->Attr, 0u);
        EXPECT_EQ(entry->SupInUse, 1);
    }
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(MultiPropSheetsTest, CompressIsFixedInTheExternalView) {
    // The values differ on purpose: if OK wrote one common value, one of the entries would change.
    Add("src", "a.txt", false, 1)->Compress = 0;
    Add("src", "b.txt", false, 1)->Compress = 1;
    auto view = View(1);
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFilePropAdvanced>(sheet, 2);
        EXPECT_FALSE(page.FlagBox(CMultiPropAdvanced::compress)->isEnabled());
        EXPECT_EQ(page.FlagBox(CMultiPropAdvanced::compress)->checkState(), Qt::PartiallyChecked);
        sheet.PressButton(IDOK);
    });
    // A box left partially checked means no change, so each entry keeps its own value.
    EXPECT_EQ(m_doc->m_ExternalFiles[0]->Compress, 0);
    EXPECT_EQ(m_doc->m_ExternalFiles[1]->Compress, 1);
}

TEST_F(MultiPropSheetsTest, ShortcutRulesFollowTheLocations) {
    CSetupFileData* a = Add("src", "a.txt");
    CSetupFileData* b = Add("src", "b.txt");
    // Only the first entry has a desktop shortcut and a description, which makes the desktop box
    // start in the mixed state.
    a->SCDesk = 1;
    a->SCDesc = "Mine";
    a->SCStartRoot = b->SCStartRoot = 1;
    a->SCStartPinOption = b->SCStartPinOption = 2;
    auto view = View();
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFilePropShortcuts>(sheet, 1);
        QCheckBox* desktop = page.LocationBox(CMultiFilePropShortcuts::desktop);
        EXPECT_EQ(desktop->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(page.DescBox()->isEnabled());
        EXPECT_EQ(FromQt(page.DescBox()->text()), "Use original values");
        // The list index is one above the stored option: the stored 2 shows at index 3, and index
        // 1 further down is saved as 0.
        EXPECT_EQ(page.PinList()->currentIndex(), 3);
        desktop->click(); // indeterminate -> checked
        EXPECT_EQ(desktop->checkState(), Qt::Checked);
        // The desktop location now covers b.txt as well, which has no description, so the text
        // announces that new ones will be generated.
        EXPECT_EQ(FromQt(page.DescBox()->text()), "Use original values or generate new descriptions as needed");
        // Without a Start-menu location nothing is pinned.
        page.LocationBox(CMultiFilePropShortcuts::startRoot)->click();
        EXPECT_EQ(page.LocationBox(CMultiFilePropShortcuts::startRoot)->checkState(), Qt::Unchecked);
        EXPECT_EQ(page.PinList()->currentIndex(), 1);
        EXPECT_FALSE(page.PinList()->isEnabled());
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(a->SCDesk, 1);
    EXPECT_EQ(b->SCDesk, 1);
    EXPECT_EQ(a->SCDesc, "Mine");
    // Generated from the file name without its extension, b.txt giving "b". The existing "Mine" is
    // not overwritten.
    EXPECT_EQ(b->SCDesc, "b");
    EXPECT_EQ(a->SCStartPinOption, 0);
    EXPECT_EQ(b->SCStartRoot, 0);
    // With every location clear the properties are off.
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFilePropShortcuts>(sheet, 1);
        // After the first edit both entries have the desktop location and no Start-menu root, so
        // this one click clears the last location.
        page.LocationBox(CMultiFilePropShortcuts::desktop)->click();
        EXPECT_FALSE(page.DescBox()->isEnabled());
        EXPECT_FALSE(page.WorkField().Button()->isEnabled());
        sheet.PressButton(IDCANCEL);
    });
}

TEST_F(MultiPropSheetsTest, MixedConfigurationsShowAsTheFourthStateAndAreKept) {
    // Starts from an empty set, so that the tree holds exactly the two configurations added next.
    m_doc->m_BuildConfigMgr.DeleteAll();
    CBuildConfig* release = m_doc->m_BuildConfigMgr.AddBuildConfig("Release");
    CBuildConfig* debug = m_doc->m_BuildConfigMgr.AddBuildConfig("Debug");
    ASSERT_TRUE(release && debug);
    CSetupFileData* a = Add("src", "a.txt");
    CSetupFileData* b = Add("src", "b.txt");
    a->BuildConfigs = {"Release"};
    b->BuildConfigs = {"Release", "Debug"};
    auto view = View();
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiPropConditions>(sheet, 3);
        QTreeWidgetItem* root = page.ConfigTree()->GetRootItem();
        ASSERT_EQ(root->childCount(), 2);
        // Keyed by name, so the checks do not depend on the order of the rows in the tree.
        std::map<std::string, int> states;
        for (int i = 0; i < root->childCount(); ++i)
            states[FromQt(root->child(i)->text(0))] = page.ConfigTree()->GetCheckState(root->child(i));
        // Both entries are in Release, which gives state 2. Debug holds just the second entry,
        // which gives the mixed state 4.
        EXPECT_EQ(states["Release"], 2);
        EXPECT_EQ(states["Debug"], 4);
        sheet.PressButton(IDOK);
    });
    // Pressing OK with Debug still mixed must not add the first entry to it.
    EXPECT_EQ(a->BuildConfigs, (CBuildConfigNameList{"Release"}));
    // The second entry is in all configurations. Its membership is asked for instead of comparing
    // the stored list, so the test does not fix how that case is written down.
    for (const char* name : {"Release", "Debug"})
        EXPECT_TRUE(CBuildConfigManager::IsInConfig(&m_doc->m_BuildConfigMgr, name, b->BuildConfigs)) << name;
}

TEST_F(MultiPropSheetsTest, RenumberingFolderReferencesFollowsTheListOrder) {
    // All three start with the same number, so the order expected at the end can come only from
    // the renumbering.
    for (const char* folder : {"one", "two", "three"})
        Add(folder, "*.*", true)->InstallOrder = 500;
    auto view = View();
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFolderPropAdvanced>(sheet, 1);
        WhenModalShown([&](QWidget* window) {
            auto* dialog = static_cast<CEditMultipleInstallOrdersDlg*>(window);
            dialog->ModeList()->setCurrentIndex(CMultiPropInstallOrder::renumber);
            dialog->FirstEdit()->setText("10");
            dialog->SecondEdit()->setText("10");
            // Runs the preview step directly instead of waiting for its timer.
            dialog->OnTimer(CEditMultipleBaseDlg::kPreviewTimer);
            static_cast<QDialog*>(dialog)->accept();
        });
        // Opens the dialog answered by the callback above. The click returns after that dialog is
        // accepted, so the field can be read at once.
        page.InstallOrderField().Button()->click();
        EXPECT_EQ(FromQt(page.InstallOrderField().Box()->text()), "Renumber from <10> in steps of <10>");
        sheet.PressButton(IDOK);
    });
    std::vector<int32_t> orders;
    for (const auto& entry : m_doc->m_ArchiveFiles)
        orders.push_back(entry->InstallOrder);
    // The first number plus the step for each place in the list: 10, 10 + 10, 10 + 20.
    EXPECT_EQ(orders, (std::vector<int32_t>{10, 20, 30}));
}

TEST_F(MultiPropSheetsTest, CancelChangesNothing) {
    Add("src", "a.txt")->Desc = "A";
    Add("src", "b.txt")->Desc = "B";
    auto view = View();
    // Taken after the view is open, so the comparison at the end covers the sheet alone.
    const size_t undo = m_doc->GetUndoCount();
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CMultiFilePropInfo>(sheet, 0);
        WhenModalShown([&](QWidget* window) {
            auto* dialog = static_cast<CEditMultipleValuesDlg*>(window);
            dialog->ModeList()->setCurrentIndex(CMultiPropString::changeAll);
            dialog->FirstEdit()->setText("Same");
            static_cast<QDialog*>(dialog)->accept();
        });
        page.FieldOf(CMultiPropInfo::desc).Button()->click();
        // The field shows the pending change, while the entries are written on OK. That is what
        // lets Cancel drop it.
        EXPECT_EQ(FromQt(page.FieldOf(CMultiPropInfo::desc).Box()->text()), "Change all to <Same>");
        // A change on a second page, so Cancel is shown to discard the edits of more than the page
        // it was pressed on.
        Show<CMultiPropAdvanced>(sheet, 2).FlagBox(CMultiPropAdvanced::backup)->setCheckState(Qt::Checked);
        sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Desc, "A");
    EXPECT_EQ(m_doc->m_ArchiveFiles[1]->Desc, "B");
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Backup, 0);
    // Neither the modified mark nor a new undo state may remain from a cancelled sheet.
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetUndoCount(), undo);
}
