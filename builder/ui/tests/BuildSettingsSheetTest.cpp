/*
 * Exercises the build settings sheet and its pages on a filled project document. Some tests run
 * ShowBuildSettings with its modal loop to see what OK and Cancel do to the whole document; the
 * others open the sheet without a loop and drive one page directly. Pages edit the document's own
 * configurations while the sheet is open, and the transactions record what was removed or renamed.
 * Any dialog a page opens blocks, so its answer has to be registered just before the call that
 * opens it.
 */
#include "builder/tests/BuilderFixture.h"
#include "builder/ui/BldSettingsSetupFile.h"
#include "builder/ui/BuildConfigNameDlg.h"
#include "builder/ui/BuildConfigSelectorCombo.h"
#include "builder/ui/BuildConstantDlg.h"
#include "builder/ui/BuildSettingsPages.h"
#include "builder/ui/BuildSettingsPropertySheet.h"
#include "builder/ui/NewBuildConfigDlg.h"
#include "platform/Archive.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Stores the whole document as bytes, so that one comparison covers every configuration and every
// list that names them.
std::vector<uint8_t> ArchiveOf(CDesignDoc& doc) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    doc.Serialize(ar);
    return bytes;
}

// Answers the next modal dialog with ANSWER (run inside its loop), then OK.
template <class Dialog>
void AnswerNext(std::function<void(Dialog&)> answer) {
    WhenModalShown([answer](QWidget* w) {
        auto* dialog = dynamic_cast<Dialog*>(w);
        // A dialog of another type is left unanswered, so ANSWER never runs on the wrong class.
        if (!dialog)
            return;
        answer(*dialog);
        static_cast<QDialog*>(dialog)->accept();
    });
}

void NameNext(const std::string& name) {
    AnswerNext<CBuildConfigNameDlg>([name](CBuildConfigNameDlg& d) { d.NameEdit()->setText(ToQt(name)); });
}

// The context points into the fixture's document, so changes made on a page can be read back
// through Config() without closing the sheet.
class BuildSettingsSheet : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        FillProject();
        m_context.manager = &Doc().m_BuildConfigMgr;
        m_context.transactions = &Doc().m_BuildConfigTransactions;
        m_context.variables = &Doc().m_SessionVarMgr;
    }
    // A sheet shown without its own loop, at PAGE.
    std::unique_ptr<CBuildSettingsPropertySheet> OpenSheet(int page = 0) {
        // The sheet is only shown, not run modally, so the test keeps control and can call the
        // page's handlers in turn. The caller owns it and closes it by letting the pointer go.
        auto sheet = std::make_unique<CBuildSettingsPropertySheet>(m_context);
        sheet->show();
        sheet->SetActivePage(page);
        return sheet;
    }
    CBuildConfig* Config(const char* name) { return Doc().m_BuildConfigMgr.FindBuildConfig(name); }
    CSetupFileData* AddFile(const CBuildConfigNameList& list) {
        auto* file = Doc().m_ArchiveFiles.AddTail(new CSetupFileData);
        file->BuildConfigs = list;
        return file;
    }

    CBuildSettingsContext m_context;
    CTestFolderPicker m_folders;
};

TEST_F(BuildSettingsSheet, CancelPutsBackEveryConfigurationAndEveryList) {
    CDesignDoc& doc = Doc();
    // Gives the document a list that names Release, which is renamed below; a list not put back
    // would show up in the bytes.
    AddFile({"Release"});
    doc.SaveUndoState();
    // Cleared after the undo state is saved, so that the final check sees only what the sheet
    // itself does to the flag.
    doc.SetModifiedFlag(false);
    const std::vector<uint8_t> before = ArchiveOf(doc);
    const size_t undoStates = doc.GetUndoCount();

    WhenModalShown([&](QWidget* w) {
        auto* sheet = static_cast<CBuildSettingsPropertySheet*>(w);
        auto* page = sheet->GetSettingsPage(0);
        // This runs inside the sheet's own modal loop, and the new configuration dialog opens a
        // second loop within it.
        AnswerNext<CNewBuildConfigDlg>([](CNewBuildConfigDlg& d) { d.NameEdit()->setText("Beta"); });
        page->OnAddConfig();
        static_cast<CBldSettingsSetupFile*>(page)->FolderEdit()->setText("/elsewhere");
        // Changing the selection leaves Beta, whose folder was just edited, so Cancel has to deal
        // with an edited new configuration as well as a renamed and a removed one.
        page->Selector()->SelectConfigByName("Release");
        NameNext("Shipping");
        page->OnRenameConfig();
        page->Selector()->SelectConfigByName("Default");
        page->OnRemoveConfig();
        sheet->SetActivePage(1);
        AnswerNext<CBuildConstantDlg>([](CBuildConstantDlg&) {});
        static_cast<CBuildSettingsDTConstants*>(sheet->GetSettingsPage(1))->OnAddConstant();
        // The project starts with Default and Release; adding Beta makes three and removing
        // Default makes two. The document has thus really changed by now, and Cancel has something
        // to put back.
        EXPECT_EQ(doc.m_BuildConfigMgr.GetConfigs().GetCount(), 2u);
        sheet->PressButton(IDCANCEL);
    });
    // The lambda above runs during this call, after the snapshots were taken.
    EXPECT_EQ(ShowBuildSettings(doc), IDCANCEL);

    EXPECT_EQ(ArchiveOf(doc), before);
    EXPECT_EQ(doc.GetUndoCount(), undoStates);
    EXPECT_FALSE(doc.IsModified());
}

// Release is renamed to B and then to C, and Gamma is removed. The list {"Release", "Default"}
// must end as {"Default", "C"}, with no trace of B; "All" stays as it is, and the list holding
// only Gamma becomes empty rather than turning into "All".
TEST_F(BuildSettingsSheet, OKAppliesRenameChainsAndRemovalsToEveryListAndRecordsOneUndoState) {
    CDesignDoc& doc = Doc();
    doc.m_BuildConfigMgr.AddBuildConfig("Gamma");
    CSetupFileData* named = AddFile({"Release", "Default"});
    CSetupFileData* all = AddFile({"All"});
    CSetupFileData* gamma = AddFile({"Gamma"});
    // Written in lower case on purpose: the active name must still be recognised as Release and
    // follow the renames to C.
    doc.m_strActiveBuildConfig = "release";
    doc.SaveUndoState();
    doc.SetModifiedFlag(false);
    const size_t undoStates = doc.GetUndoCount();

    WhenModalShown([&](QWidget* w) {
        auto* sheet = static_cast<CBuildSettingsPropertySheet*>(w);
        auto* page = sheet->GetSettingsPage(2);
        sheet->SetActivePage(2);
        page->Selector()->SelectConfigByName("Release");
        NameNext("B");
        page->OnRenameConfig();
        // The page still shows the renamed configuration, so the second rename starts from B
        // without a new selection.
        NameNext("C");
        page->OnRenameConfig();
        page->Selector()->SelectConfigByName("Gamma");
        page->OnRemoveConfig();
        sheet->PressButton(IDOK);
    });
    int views = 0;
    // The callback counts how often views are refreshed, which must be once for the whole set of
    // changes.
    EXPECT_EQ(ShowBuildSettings(doc, nullptr, [&] { ++views; }), IDOK);

    EXPECT_EQ(named->BuildConfigs, (CBuildConfigNameList{"Default", "C"}));
    EXPECT_EQ(all->BuildConfigs, (CBuildConfigNameList{"All"}));
    EXPECT_TRUE(gamma->BuildConfigs.empty());
    // The primer file, include and modules of the fixture follow too.
    EXPECT_EQ(views, 1);
    // Two renames and a removal together make a single undo step.
    EXPECT_EQ(doc.GetUndoCount(), undoStates + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_strActiveBuildConfig, "C");
}

TEST_F(BuildSettingsSheet, ARemovedCurrentConfigurationFallsBackToTheFirst) {
    CDesignDoc& doc = Doc();
    doc.m_strActiveBuildConfig = "Release";
    WhenModalShown([&](QWidget* w) {
        auto* sheet = static_cast<CBuildSettingsPropertySheet*>(w);
        // Release is both the active configuration and the one removed, so the active name has to
        // move on to Default even though a Release exists again when OK is pressed.
        auto* page = sheet->GetSettingsPage(0);
        page->Selector()->SelectConfigByName("Release");
        page->OnRemoveConfig();
        // Made again under the same name: it is not the configuration that was current.
        AnswerNext<CNewBuildConfigDlg>([](CNewBuildConfigDlg& d) { d.NameEdit()->setText("Release"); });
        page->OnAddConfig();
        sheet->PressButton(IDOK);
    });
    ASSERT_EQ(ShowBuildSettings(doc), IDOK);
    EXPECT_EQ(doc.m_strActiveBuildConfig, "Default");
}

TEST_F(BuildSettingsSheet, WithoutConfigurationsTheSheetDoesNotOpen) {
    // With an empty manager there is nothing for a page to show; the call reports the error and
    // returns IDCANCEL without any modal answer being registered.
    Doc().m_BuildConfigMgr.DeleteAll();
    EXPECT_EQ(ShowBuildSettings(Doc()), IDCANCEL);
    EXPECT_TRUE(SawMessage("There are no build configurations in the current project. Your project file may be corrupt.",
                           "Build Configurations Error"));
}

TEST_F(BuildSettingsSheet, SetupFilePageRefusesSizesAndNamesAsItLeaves) {
    // The value contains a slash, so "%Sub%.exe" looks valid as typed and is refused only once the
    // variable is resolved.
    Doc().m_SessionVarMgr.SetVariable("%Sub%", "out/setup", 0);
    auto sheet = OpenSheet(0);
    auto* page = static_cast<CBldSettingsSetupFile*>(sheet->GetSettingsPage(0));
    // The limit is tested at the same value in three units: 2048 x 1048576, 2097152 x 1024 and
    // 2147483648 x 1 are all 2147483648 bytes and are refused, while 2047 x 1048576 is 2146435072
    // and passes. Zero and negative sizes are refused for mode 5, but mode 0 ignores the size, so
    // "0" is accepted there.
    const struct {
        const char* folder;
        const char* file;
        int mode;
        const char* size;
        int unit;
        const char* refusal;
    } cases[] = {
        {"C:\\Out", "setup.exe", 5, "2048", 2, "Custom size must be less than 2 GB"},
        {"C:\\Out", "setup.exe", 5, "2097152", 1, "Custom size must be less than 2 GB"},
        {"C:\\Out", "setup.exe", 5, "2147483648", 0, "Custom size must be less than 2 GB"},
        {"C:\\Out", "setup.exe", 5, "2047", 2, nullptr},
        {"C:\\Out", "setup.exe", 5, "0", 1, "Custom size must be greater than 0 bytes."},
        {"C:\\Out", "setup.exe", 5, "-1", 0, "Custom size must be greater than 0 bytes."},
        {"C:\\Out", "setup.exe", 0, "0", 1, nullptr},
        {"", "setup.exe", 0, "0", 0, "The output folder cannot be empty."},
        {"C:\\Out", "", 0, "0", 0, "The setup filename cannot be empty."},
        {"C:\\Out", "%Sub%.exe", 0, "0", 0,
         "The setup filename contains one or more of the following invalid characters:\r\n\\, /, :, *, ?, \", <, >, |"},
    };
    for (const auto& c : cases) {
        // The count before each case makes sure that a refusal shows exactly one message.
        const size_t before = m_prompt.Messages().size();
        page->FolderEdit()->setText(c.folder);
        page->FileEdit()->setText(c.file);
        page->SegmentRadio(c.mode)->setChecked(true);
        page->SizeEdit()->setText(c.size);
        page->UnitList()->setCurrentIndex(c.unit);
        // OnKillActive returns true when the page may be left, so it must be false exactly where a
        // refusal text is given.
        EXPECT_EQ(page->OnKillActive(), c.refusal == nullptr) << c.size << " " << c.unit << " " << c.file;
        if (c.refusal) {
            ASSERT_EQ(m_prompt.Messages().size(), before + 1);
            EXPECT_EQ(m_prompt.Messages().back().text, c.refusal);
        }
    }
    // The single file stores no custom size.
    EXPECT_EQ(page->GetShownConfig()->CustomSegSize, 0u);
    EXPECT_EQ(page->GetShownConfig()->CustomSegSizeMode, 0);
}

// Compression type 2 offers 1 to 16 threads and type 0 only 1 and 2. Five threads are chosen under
// type 2, and the switch to type 0 has to bring that down to 2, the largest number still on offer.
TEST_F(BuildSettingsSheet, SetupFilePageOffersThreadsByCompressionType) {
    auto sheet = OpenSheet(0);
    auto* page = static_cast<CBldSettingsSetupFile*>(sheet->GetSettingsPage(0));
    page->CompressionRadio(2)->click();
    ASSERT_EQ(page->ThreadList()->count(), 16);
    EXPECT_EQ(page->ThreadList()->itemText(15), "16");
    page->ThreadList()->setCurrentIndex(4);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to have the page take note of index 4.
    emit page->ThreadList()->activated(4);
    page->CompressionRadio(0)->click();
    EXPECT_EQ(page->ThreadList()->count(), 2);
    EXPECT_EQ(page->ThreadList()->currentText(), "2");
    // Leaving the page writes the controls into the configuration, which is why the stored values
    // are read only afterwards.
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(page->GetShownConfig()->Compression.GetCPUThreads(), 2);
    EXPECT_EQ(page->GetShownConfig()->Compression.GetType(), 0);
}

// On each change of selection the page has to save its fields into the configuration it is leaving
// before it loads the next one. In the other order first.exe would be lost or end up in Release.
TEST_F(BuildSettingsSheet, AKeyboardSelectionChangeKeepsTheEditsOfBothConfigurations) {
    auto sheet = OpenSheet(0);
    auto* page = static_cast<CBldSettingsSetupFile*>(sheet->GetSettingsPage(0));
    ASSERT_EQ(page->GetShownConfig(), Config("Default"));
    page->FileEdit()->setText("first.exe");
    // Default stands directly above Release in the selector, so Down and Up move between the two.
    SendKey(page->Selector(), Qt::Key_Down);
    ASSERT_EQ(page->GetShownConfig(), Config("Release"));
    page->FileEdit()->setText("second.exe");
    SendKey(page->Selector(), Qt::Key_Up);
    EXPECT_EQ(FromQt(page->FileEdit()->text()), "first.exe");
    EXPECT_EQ(Config("Default")->Filename, "first.exe");
    EXPECT_EQ(Config("Release")->Filename, "second.exe");
}

// The sorted order is Alpha, Default, Release. Removing Alpha at the top shows the next one,
// Default, and removing Release at the bottom shows the one above, again Default.
TEST_F(BuildSettingsSheet, RemovingShowsTheConfigurationAboveOrTheNextAtTheTop) {
    Doc().m_BuildConfigMgr.AddBuildConfig("Alpha");
    auto sheet = OpenSheet(0);
    CBuildSettingsPage* page = sheet->GetSettingsPage(0);
    page->Selector()->SelectConfigByName("Alpha");
    page->OnRemoveConfig();
    EXPECT_EQ(page->GetShownConfig(), Config("Default"));
    page->Selector()->SelectConfigByName("Release");
    page->OnRemoveConfig();
    EXPECT_EQ(page->GetShownConfig(), Config("Default"));
    // Only Default is left, so this removal is refused with a message and the count stays at 1.
    page->OnRemoveConfig();
    EXPECT_EQ(m_prompt.Messages().back().text, "You must have at least one build configuration in your project");
    EXPECT_EQ(Doc().m_BuildConfigMgr.GetConfigs().GetCount(), 1u);
    // The removed names are kept in the order of removal, and the refused attempt adds none.
    EXPECT_EQ(Doc().m_BuildConfigTransactions.GetOldNames(), (std::vector<std::string>{"Alpha", "Release"}));
}

// Adding and renaming a constant act on all configurations at once, while a value edited in the
// grid belongs to the shown configuration alone.
TEST_F(BuildSettingsSheet, ConstantsReachEveryConfigurationAndTheCategoryStays) {
    auto sheet = OpenSheet(1);
    auto* page = static_cast<CBuildSettingsDTConstants*>(sheet->GetSettingsPage(1));
    // The dialog is accepted unchanged, so the constant gets the name and value the dialog starts
    // with, "#NEWCONSTANT#" and "Value".
    AnswerNext<CBuildConstantDlg>([](CBuildConstantDlg&) {});
    page->OnAddConstant();
    for (const auto& config : Doc().m_BuildConfigMgr.GetConfigs())
        EXPECT_EQ(config->FindConstant("#NEWCONSTANT#") ? config->FindConstant("#NEWCONSTANT#")->Value : "",
                  "Value");

    // Its value is then each configuration's own.
    CPropertyGridItem* item = page->Grid()->FindItem("#NEWCONSTANT#");
    ASSERT_NE(item, nullptr);
    item->SetValue("only here");
    // The edit sits in the grid until the page is saved, which writes it into the shown
    // configuration.
    page->SavePage();
    EXPECT_EQ(page->GetShownConfig()->FindConstant("#NEWCONSTANT#")->Value, "only here");

    // Renaming works on the selected grid item, so it has to be selected first.
    page->Grid()->SelectItem(page->Grid()->FindItem("#NEWCONSTANT#"));
    // Renaming also sets the value everywhere: "only here" in the shown configuration and "Value"
    // in the other both become "same", and the old name disappears from each.
    AnswerNext<CBuildConstantDlg>([](CBuildConstantDlg& d) {
        d.NameEdit()->setText("Constants");
        d.ValueEdit()->setText("same");
    });
    page->OnRenameConstant();
    for (const auto& config : Doc().m_BuildConfigMgr.GetConfigs()) {
        ASSERT_NE(config->FindConstant("Constants"), nullptr);
        EXPECT_EQ(config->FindConstant("Constants")->Value, "same");
        EXPECT_EQ(config->FindConstant("#NEWCONSTANT#"), nullptr);
    }
    // A constant called as the category cannot be removed from the page.
    page->Grid()->SelectItem(page->Grid()->FindItem("Constants"));
    page->OnRemoveConstant();
    EXPECT_NE(Config("Release")->FindConstant("Constants"), nullptr);
}

TEST_F(BuildSettingsSheet, SHA256OffWithSHA1OnChoosesTheSeparateCertificate) {
    // A reference into the document's configuration, so the test sees at once what a click on the
    // page stores.
    CCodeSigningSettings& s = Config("Default")->CodeSigning;
    s.CodeSignSetups = 1;
    s.CodeSignWithSHA256 = 1;
    s.CodeSignWithSHA1 = 1;
    // Both digests are on and SHA-1 shares the main certificate, so radio 0 is checked and the
    // separate certificate field is disabled at the start.
    s.CodeSignSHA1CertificateToUse = 0;
    auto sheet = OpenSheet(2);
    auto* page = static_cast<CBuildSettingsCodeSigning*>(sheet->GetSettingsPage(2));
    ASSERT_EQ(page->GetShownConfig(), Config("Default"));
    EXPECT_TRUE(page->CertificateRadio(0)->isChecked());
    EXPECT_FALSE(page->SHA1CertificateEdit()->isEnabled());

    // Turning SHA-256 off leaves no certificate to share. The page therefore moves to radio 1,
    // disables radio 0 and enables the SHA-1 field, and the stored setting changes with the click,
    // before the page is left.
    page->SHA256Check()->click();
    EXPECT_TRUE(page->CertificateRadio(1)->isChecked());
    EXPECT_FALSE(page->CertificateRadio(0)->isEnabled());
    EXPECT_TRUE(page->SHA1CertificateEdit()->isEnabled());
    EXPECT_EQ(s.CodeSignSHA1CertificateToUse, 1);

    // Now both digests are off while signing is still on, so the page refuses to be left.
    page->SHA1Check()->click();
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(m_prompt.Messages().back().text, "You must enable SHA-256 or SHA-1 to code sign the setup.");
}

} // namespace
