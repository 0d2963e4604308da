/*
 * Runs the packages page through its commands and checks that the tree, the project's package list
 * and the file assignments stay in step. A test opens the page, selects an item, executes commands
 * and compares IDs with TreeTexts. Assignments live in the page's working copy until Close(true),
 * so they are read with Assignments while the page is open and with FilePackages once it is
 * closed. AnswerProperties installs its handler on the current page and therefore has to follow
 * Open.
 */
#include "settings/resources/ui/tests/PackagesFixture.h"

#include "common/ClipboardText.h"
#include "platform/qt/CommandMap.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using Lists = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

class PackagesPageTest : public PackagesFixture {};

TEST_F(PackagesPageTest, AddNumbersNewPackagesAndReusesAFreedNumber) {
    // Without the fixture's package, the numbering can be checked from an empty list.
    m_doc->m_Packages.RemoveAll();
    Open();
    // These checks run for every Add that follows until the handler is replaced, so each new
    // package must open with the same defaults.
    AnswerProperties([](CPackagePropertiesDlg& dialog) {
        EXPECT_TRUE(dialog.InstallCheck()->isChecked());
        EXPECT_EQ(dialog.SpaceEdit()->text().toStdString(), "0");
    });
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_page->Commands().Execute(CPackagesPage::kAdd));
    EXPECT_EQ(IDs(), (Names{"Package01", "Package02", "Package03"}));
    // Each new package has a table for every project language.
    EXPECT_EQ(Package("Package03")->GetLanguages().GetCount(), 2u);

    Select("Package02");
    EXPECT_TRUE(m_page->Button(CPackagesPage::kRemove)->isEnabled());
    m_page->Commands().Execute(CPackagesPage::kRemove);
    m_page->Commands().Execute(CPackagesPage::kAdd);
    // The freed number 02 is used before 04, but the package goes to the end of the list and not
    // into the old gap.
    EXPECT_EQ(IDs(), (Names{"Package01", "Package03", "Package02"}));
    EXPECT_EQ(TreeTexts(), IDs());

    // Undo takes the last Add out of the tree and the project; Cancel adds nothing.
    m_page->Commands().Execute(CPackagesPage::kUndo);
    EXPECT_EQ(IDs(), (Names{"Package01", "Package03"}));
    EXPECT_EQ(TreeTexts(), IDs());
    AnswerProperties([](CPackagePropertiesDlg&) {}, false);
    m_page->Commands().Execute(CPackagesPage::kAdd);
    EXPECT_EQ(IDs(), (Names{"Package01", "Package03"}));
    // Redo still brings Package02 back, so the cancelled Add in between has not discarded the
    // undone step.
    EXPECT_TRUE(m_page->Commands().Execute(CPackagesPage::kRedo));
    EXPECT_EQ(IDs(), (Names{"Package01", "Package03", "Package02"}));
}

TEST_F(PackagesPageTest, PastedCopiesOfAnExistingIDAreNumberedAndTakeItsFiles) {
    AddPackage("Setup");
    Open();
    Select("Docs");
    m_page->Commands().Execute(CPackagesPage::kCopy);
    EXPECT_TRUE(ClipboardTextHasElement("VRK7_CB_PACKAGES"));

    // With nothing selected the paste goes to the end of the list.
    m_page->Tree()->clearSelection();
    m_page->Commands().Execute(CPackagesPage::kPaste);
    // Pasted before the selected package.
    Select("Setup");
    m_page->Commands().Execute(CPackagesPage::kPaste);
    // The numbers follow the order of pasting, not the position: the second paste is "Docs [2]"
    // although it stands further up.
    EXPECT_EQ(IDs(), (Names{"Docs", "Docs [2]", "Setup", "Docs [1]"}));
    EXPECT_EQ(TreeTexts(), IDs());
    EXPECT_EQ(Text(*Package("Docs [2]"), "French", "IDS_PACKAGE_NAME"), "Documents");
    // The files of Docs are listed under the copy and belong to it after OK.
    EXPECT_EQ(m_page->Tree()->topLevelItem(1)->childCount(), 3);
    Close(true);
    // The copies are appended to each list that names Docs, in the order they were pasted, and
    // existing names keep their places.
    EXPECT_EQ(FilePackages(), (Lists{{"Docs", "Tools", "Docs [1]", "Docs [2]"},
                                     {"Docs", "Docs [1]", "Docs [2]"},
                                     {"docs"},
                                     {"Docs", "Docs [1]", "Docs [2]"}}));
}

TEST_F(PackagesPageTest, PasteRefusesForeignTextAndAFileSelection) {
    Open();
    // The inner Package element looks right, but the root is not VRK7_CB_PACKAGES, and that is
    // enough for a refusal.
    CopyTextToClipboard("<VRK7_CB_FILES><Package><ID>X</ID></Package></VRK7_CB_FILES>");
    EXPECT_FALSE(m_page->Commands().Execute(CPackagesPage::kPaste));
    Select("Docs");
    m_page->Commands().Execute(CPackagesPage::kCopy);
    m_page->Tree()->clearSelection();
    // The clipboard now holds a valid package, so the selected file item is the only reason left
    // for the paste to add nothing.
    m_page->Tree()->topLevelItem(0)->child(0)->setSelected(true);
    m_page->Commands().Execute(CPackagesPage::kPaste);
    EXPECT_EQ(IDs(), Names{"Docs"});
}

TEST_F(PackagesPageTest, DuplicateCopiesEveryLanguageAndTheFilesUnderTheNextFreeID) {
    // Both values differ from those of a new package, which starts with install on and space 0, so
    // a copy that merely kept the defaults would be noticed.
    Package("Docs")->m_nInstall = 0;
    Package("Docs")->m_nAddSpace = 12;
    AddPackage("Package01");
    Open();
    // Page and tree each have their own flag, so both are cleared before the tree is filled again.
    m_page->m_bShowFiles = false;
    m_page->Tree()->m_bShowFiles = false;
    m_page->Tree()->FillTree();
    Select("Docs");
    m_page->Commands().Execute(CPackagesPage::kDuplicate);
    // The copy does not build on the source's ID as a paste does; it takes the next free number,
    // and Package01 is in use.
    EXPECT_EQ(IDs(), (Names{"Docs", "Package01", "Package02"}));
    CVRKPackage& copy = *Package("Package02");
    EXPECT_EQ(copy.m_nInstall, 0);
    EXPECT_EQ(copy.m_nAddSpace, 12);
    for (const char* language : {"English", "French"})
        for (const char* id : {"IDS_PACKAGE_NAME", "IDS_PACKAGE_DESCRIPTION"})
            EXPECT_EQ(Text(copy, language, id), Text(*Package("Docs"), language, id));
    // Listed with the source's files although Show files is off.
    EXPECT_EQ(m_page->Tree()->topLevelItem(2)->childCount(), 3);
    EXPECT_EQ(Assignments(), (Lists{{"Docs", "Tools", "Package02"}, {"Docs", "Package02"}, {"docs"}, {"Docs", "Package02"}}));
}

TEST_F(PackagesPageTest, RenamingCarriesTheFilesAlsoWhenOnlyTheLetterCaseChanges) {
    // "DOCS" differs from the old ID in letter case only, which a comparison ignoring case would
    // take for no change at all.
    for (const char* newID : {"Manuals", "DOCS"}) {
        SCOPED_TRACE(newID);
        // Each round needs a fresh project, since the round before has written its new ID into the
        // files.
        MakeProject();
        Open();
        Select("Docs");
        AnswerProperties([newID](CPackagePropertiesDlg& dialog) { dialog.IDEdit()->setText(newID); });
        m_page->Commands().Execute(CPackagesPage::kProperties);
        EXPECT_EQ(TreeTexts(), Names{newID});
        Close(true);
        // The new ID stands where "Docs" stood, ahead of "Tools". "lower.txt" keeps "docs" even
        // when the package becomes "DOCS".
        EXPECT_EQ(FilePackages(), (Lists{{newID, "Tools"}, {newID}, {"docs"}, {newID}}));
    }
}

TEST_F(PackagesPageTest, UndoRestoresPackagesAndAssignmentsTogether) {
    struct Case {
        const char* name;
        std::function<void(PackagesFixture&, CPackagesPage&)> edit;
    };
    const Case cases[] = {
        {"remove", [](PackagesFixture&, CPackagesPage& page) { page.Commands().Execute(CPackagesPage::kRemove); }},
        {"rename",
         [](PackagesFixture& f, CPackagesPage& page) {
             f.AnswerProperties(
                 [](CPackagePropertiesDlg& dialog) { dialog.IDEdit()->setText("Manuals"); });
             page.Commands().Execute(CPackagesPage::kProperties);
         }},
        {"duplicate", [](PackagesFixture&, CPackagesPage& page) { page.Commands().Execute(CPackagesPage::kDuplicate); }},
        {"paste",
         [](PackagesFixture&, CPackagesPage& page) {
             // Copy and paste are run together, yet one Undo has to restore the start, so copying
             // must not add an undo step.
             page.Commands().Execute(CPackagesPage::kCopy);
             page.Commands().Execute(CPackagesPage::kPaste);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProject();
        Open();
        const Names ids = IDs();
        const Lists assignments = Assignments();
        Select("Docs");
        c.edit(*this, *m_page);
        const Names editedIDs = IDs();
        const Lists edited = Assignments();
        // Guards the checks below: an edit that changed no assignment would pass the comparison
        // after Undo without proving anything.
        EXPECT_NE(edited, assignments);
        m_page->Commands().Execute(CPackagesPage::kUndo);
        EXPECT_EQ(IDs(), ids);
        EXPECT_EQ(TreeTexts(), ids);
        EXPECT_EQ(Assignments(), assignments);
        m_page->Commands().Execute(CPackagesPage::kRedo);
        // Redo has to bring back both halves, the package list and the assignments, just as the
        // edit left them.
        EXPECT_EQ(IDs(), editedIDs);
        EXPECT_EQ(Assignments(), edited);
    }
}

TEST_F(PackagesPageTest, SheetCancelBringsThePackagesBackAndLeavesTheFiles) {
    const Lists files = FilePackages();
    Open();
    Select("Docs");
    m_page->Commands().Execute(CPackagesPage::kDuplicate);
    Select("Docs");
    m_page->Commands().Execute(CPackagesPage::kRemove);
    // Package01 is the duplicate, left alone in the project's list after Docs is removed; Cancel
    // must undo both steps at once.
    EXPECT_EQ(IDs(), Names{"Package01"});
    Close(false);
    EXPECT_EQ(IDs(), Names{"Docs"});
    EXPECT_EQ(Text(*Package("Docs"), "French", "IDS_PACKAGE_DESCRIPTION"), "Les manuels");
    EXPECT_EQ(FilePackages(), files);

    // The same removal confirmed drops the ID from every file.
    Open();
    Select("Docs");
    m_page->Commands().Execute(CPackagesPage::kRemove);
    Close(true);
    // "a.txt" and "c.txt" belonged to Docs alone and end with empty lists; "b.txt" keeps "Tools".
    EXPECT_EQ(FilePackages(), (Lists{{"Tools"}, {}, {"docs"}, {}}));
}

TEST_F(PackagesPageTest, PropertiesCancelLoadsThePackageBackAndCommandsNeedAPackage) {
    Open();
    Select("Docs");
    AnswerProperties(
        [](CPackagePropertiesDlg& dialog) {
            // Changes one field kept in the package itself and one kept in a language table, so
            // that both have to be restored.
            dialog.IDEdit()->setText("Other");
            dialog.NameEdit()->setText("Changed");
        },
        false);
    m_page->Commands().Execute(CPackagesPage::kProperties);
    EXPECT_EQ(IDs(), Names{"Docs"});
    EXPECT_EQ(Text(*Package("Docs"), "English", "IDS_PACKAGE_NAME"), "Documentation");
    EXPECT_EQ(m_page->Tree()->GetUndoCount(), 1u);

    // A file item is no package: nothing that needs one runs.
    m_page->Tree()->clearSelection();
    m_page->Tree()->topLevelItem(0)->child(0)->setSelected(true);
    EXPECT_FALSE(m_page->Button(CPackagesPage::kRemove)->isEnabled());
    // The commands have to refuse by themselves, since Execute does not go through the disabled
    // button.
    for (int command : {CPackagesPage::kRemove, CPackagesPage::kDuplicate, CPackagesPage::kCut})
        EXPECT_FALSE(m_page->Commands().Execute(command));
    EXPECT_EQ(IDs(), Names{"Docs"});
}

} // namespace
