/*
 * Checks the parts of the packages page one at a time against the project that the shared fixture
 * builds. The dialog tests set the dialog's pointers by hand, edit its widgets from inside the
 * modal loop and compare the messages that the prompt collected. The tree tests fill a tree
 * control straight from the project's package list and read its items, icons and tips. The string
 * tests reach export and import through the page's menu and command for the good path and call the
 * two functions directly for the failures, reading the outcome from the last prompt message.
 */
#include "settings/resources/ui/tests/PackagesFixture.h"

#include "common/QNXMLDocument.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/AppProfile.h"
#include "platform/qt/CommandMap.h"
#include "settings/resources/PackageStrings.h"
#include "testsupport/FileContents.h"
#include "testsupport/FileSizeLimit.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <fstream>

namespace {

class PackagePropertiesDlgTest : public PackagesFixture {
protected:
    // Runs the dialog over Docs; ACT types, then OK is pressed. Returns the messages shown,
    // after which the dialog is cancelled if it stayed open.
    std::vector<std::string> RunOK(CPackagePropertiesDlg& dialog, std::function<void()> act) {
        // The prompt keeps its messages for the whole test, so this count separates what this run
        // adds from what earlier cases left behind.
        const size_t before = m_prompt.Messages().size();
        int result = 0;
        // DoModal returns only after the dialog has ended, so the edits and the press of OK are
        // registered before it is called.
        WhenModalShown([&](QWidget*) {
            act();
            // accept is a public virtual of QDialog, so the call through the base still reaches an
            // override in the dialog class.
            static_cast<QDialog&>(dialog).accept();
            // A refused OK leaves the dialog visible. Without the reject, DoModal would not return
            // and the test would hang.
            if (dialog.isVisible())
                static_cast<QDialog&>(dialog).reject();
        });
        result = dialog.DoModal();
        std::vector<std::string> shown;
        for (size_t i = before; i < m_prompt.Messages().size(); ++i)
            shown.push_back(m_prompt.Messages()[i].text);
        // "OK" comes last and only for an accepted dialog: a clean run gives exactly {"OK"}, a
        // refused one only its message.
        if (result == IDOK)
            shown.push_back("OK");
        return shown;
    }
};

TEST_F(PackagePropertiesDlgTest, TheIDMustBeUniqueInAnyLetterCaseAndNeverEmpty) {
    AddPackage("Package01");
    const std::string used = "That package ID already exists. Choose a different ID name.";
    const std::string empty = "You must specify a package ID.";
    struct Case {
        const char* id;
        bool editable;
        std::vector<std::string> shown;
    };
    // The first and fourth cases type the same clashing ID, so only the editable flag decides
    // between the refusal and OK. An empty ID is refused in both modes.
    const Case cases[] = {
        {"package01", true, {used}},
        {"Docs", true, {"OK"}},  // its own ID
        {"", true, {empty}},
        {"package01", false, {"OK"}},  // locked: no uniqueness check
        {"", false, {empty}},
    };
    CVRKPackage* docs = Package("Docs");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.editable ? "" : " locked"));
        CPackagePropertiesDlg dialog(nullptr, m_doc.get());
        dialog.m_pPackage = docs;
        dialog.m_pPackageList = &m_doc->m_Packages;
        dialog.m_bIDEditable = c.editable;
        // setText works on a disabled edit too, which is how the locked cases get their ID into
        // the field.
        EXPECT_EQ(RunOK(dialog, [&] { dialog.IDEdit()->setText(c.id); }), c.shown);
        EXPECT_EQ(dialog.IDEdit()->isEnabled(), c.editable);
        // An accepted case can leave the typed ID in the package, as the locked "package01" would,
        // so the next case starts from "Docs" again.
        docs->m_strID = "Docs";
    }
}

TEST_F(PackagePropertiesDlgTest, ChangingTheLanguageStoresTheTextsIntoThePreviousOne) {
    CPackagePropertiesDlg dialog(nullptr, m_doc.get());
    dialog.m_pPackage = Package("Docs");
    const std::vector<std::string> shown = RunOK(dialog, [&] {
        EXPECT_EQ(dialog.NameEdit()->text().toStdString(), "Documentation");
        dialog.NameEdit()->setText("Manual");
        dialog.LanguageList()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand to make the dialog switch language.
        emit dialog.LanguageList()->activated(1);
        // The edits now show the French texts, and "Manual" must already have gone to the English
        // table, as the check after OK confirms.
        EXPECT_EQ(dialog.NameEdit()->text().toStdString(), "Documents");
        EXPECT_EQ(dialog.DescriptionEdit()->toPlainText().toStdString(), "Les manuels");
        // No language change follows this edit, so it is OK that has to store it, into French, the
        // language shown at that moment.
        dialog.DescriptionEdit()->setPlainText("Manuels");
        dialog.SpaceEdit()->setText("40");
        dialog.InstallCheck()->setChecked(false);
    });
    EXPECT_EQ(shown, std::vector<std::string>{"OK"});
    CVRKPackage& docs = *Package("Docs");
    EXPECT_EQ(Text(docs, "English", "IDS_PACKAGE_NAME"), "Manual");
    EXPECT_EQ(Text(docs, "French", "IDS_PACKAGE_DESCRIPTION"), "Manuels");
    EXPECT_EQ(docs.m_nAddSpace, 40);
    EXPECT_EQ(docs.m_nInstall, 0);
}

using PackageTreeTest = PackagesFixture;

TEST_F(PackageTreeTest, FilesShowUnderEveryPackageThatNamesThemExactly) {
    AddPackage("Tools");
    AddPackage("Empty");
    CPackageTreeCtrl tree(nullptr, m_doc.get());
    // The package list and the flag are set before FillTree, which builds the items from them.
    tree.m_pPackageList = &m_doc->m_Packages;
    tree.m_bShowFiles = true;
    tree.FillTree();
    auto children = [&](int row) {
        std::vector<std::string> texts;
        for (int i = 0; i < tree.topLevelItem(row)->childCount(); ++i)
            texts.push_back(tree.topLevelItem(row)->child(i)->text(0).toStdString());
        return texts;
    };
    // Archive files sorted, then external ones; "lower.txt" belongs to "docs", not to Docs.
    EXPECT_EQ(children(0), (std::vector<std::string>{"(Archive) %AppFolder%\\a.txt", "(Archive) %AppFolder%\\b.txt",
                                                     "(External) %AppFolder%\\c.txt"}));
    // "b.txt" names both Docs and Tools, so it has an item under each of the two packages.
    EXPECT_EQ(children(1), std::vector<std::string>{"(Archive) %AppFolder%\\b.txt"});
    EXPECT_TRUE(children(2).empty());

    QTreeWidgetItem* docs = tree.topLevelItem(0);
    EXPECT_EQ(CPackageTreeCtrl::ImageOf(docs), CPackageTreeCtrl::kClosedPackage);
    docs->setExpanded(true);
    EXPECT_EQ(CPackageTreeCtrl::ImageOf(docs), CPackageTreeCtrl::kOpenPackage);
    EXPECT_EQ(CPackageTreeCtrl::ImageOf(docs->child(0)), CPackageTreeCtrl::kFile);
    // A file item is not a package: the call returns 0 and the count stays at Docs, Tools and
    // Empty.
    EXPECT_EQ(tree.DeletePackage(docs->child(0)), 0);
    EXPECT_EQ(m_doc->m_Packages.GetCount(), 3u);

    tree.m_bShowFiles = false;
    // The tree is filled again after the flag changes, and the file items are gone while the
    // packages remain.
    tree.FillTree();
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
}

TEST_F(PackageTreeTest, TipsSummariseTheItemAndALongOneEndsInDots) {
    CPackageTreeCtrl tree(nullptr, m_doc.get());
    tree.m_pPackageList = &m_doc->m_Packages;
    tree.m_bShowFiles = true;
    tree.FillTree();
    QTreeWidgetItem* docs = tree.topLevelItem(0);
    // With m_bShowInfoTips not yet set, the tip is empty even for an item that has plenty to say.
    EXPECT_EQ(tree.GetInfoTip(docs), "");
    tree.m_bShowInfoTips = true;
    EXPECT_EQ(tree.GetInfoTip(docs),
              "Docs\nDisplay Name: Documentation\nInstall: true\nEnabled: true\nDescription:\nThe manuals");
    EXPECT_EQ(tree.GetInfoTip(docs->child(0)), "a.txt\nSource: /src/a.txt\nDestination: %AppFolder%");

    // 2000 characters are more than a tip can hold, so the text has to be cut.
    SetText(*Package("Docs"), "English", "IDS_PACKAGE_DESCRIPTION", std::string(2000, 'x'));
    const std::string tip = tree.GetInfoTip(docs);
    EXPECT_EQ(tip.size(), CPackageTreeCtrl::kInfoTipSize - 1);
    // The dots follow the cut description directly and count towards the length checked above, so
    // they replace text and do not extend the tip.
    EXPECT_EQ(tip.substr(tip.size() - 4), "x...");
}

class PackageStringsTest : public PackagesFixture {
protected:
    // Joins caption and text of the messages shown so far, oldest first, so back() is the latest,
    // for example "Status: Messages exported successfully.".
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& message : m_prompt.Messages())
            captions.push_back(message.caption + ": " + message.text);
        return captions;
    }
};

TEST_F(PackageStringsTest, ExportProposesTheNameAndFolderAndImportRestoresTheTexts) {
    Open();
    Select("Docs");
    std::string proposed, folder, title;
    std::string answer = m_t / "out/Docs_English.xml";
    std::filesystem::create_directories(m_t / "out");
    // Takes the place of the file chooser: it records what the page proposes and answers with a
    // path in another folder, so that proposal and choice can be told apart.
    m_page->m_chooseExportFile = [&](const std::string& t, const std::string& f, const std::string& name) {
        title = t, folder = f, proposed = name;
        return answer;
    };
    QMenu menu;
    m_page->FillAdvancedMenu(menu);
    // The first entry of the menu is a submenu with one action per project language, in project
    // order: English, then French.
    ASSERT_NE(menu.actions().front()->menu(), nullptr);
    const QList<QAction*> languages = menu.actions().front()->menu()->actions();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[1]->text().toStdString(), "French");
    languages[0]->trigger();
    EXPECT_EQ(title, "Export English Strings");
    EXPECT_EQ(proposed, "Docs_English.xml");
    EXPECT_EQ(folder, m_t / "Projects/Exported Package Strings");
    // The proposed folder has to exist on disk, although the test itself created only "out".
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The folder remembered is that of the chosen file, not the one proposed.
    EXPECT_EQ(GetProfileString("Preferences", "LastExportedPackagesFolder"), m_t / "out");
    EXPECT_EQ(Captions().back(), "Status: Messages exported successfully.");
    // The next export starts in the folder used last.
    languages[0]->trigger();
    EXPECT_EQ(folder, m_t / "out");

    // Both texts are changed after the export, so the old values can only come back from the file.
    SetText(*Package("Docs"), "English", "IDS_PACKAGE_NAME", "Changed");
    SetText(*Package("Docs"), "English", "IDS_PACKAGE_DESCRIPTION", "Changed too");
    m_page->m_chooseImportFile = [&] { return answer; };
    m_page->Commands().Execute(CPackagesPage::kImportLanguage);
    EXPECT_EQ(Captions().back(), "Status: Messages imported successfully.");
    EXPECT_EQ(Text(*Package("Docs"), "English", "IDS_PACKAGE_NAME"), "Documentation");
    EXPECT_EQ(Text(*Package("Docs"), "English", "IDS_PACKAGE_DESCRIPTION"), "The manuals");
    // The file holds English only, so the French table must come through the import unchanged.
    EXPECT_EQ(Text(*Package("Docs"), "French", "IDS_PACKAGE_NAME"), "Documents");
}

TEST_F(PackageStringsTest, ImportRefusalsLeaveThePackageAsItWas) {
    CVRKPackage& docs = *Package("Docs");
    auto file = [&](const std::string& name, const std::string& text) {
        const std::string path = m_t / name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before an import reads it.
        std::ofstream(path) << text;
        return path;
    };
    // Builds a file with one language. An empty ID leaves the PackageID element out altogether,
    // which is not the same as writing an empty one.
    auto messages = [](const std::string& id, const std::string& language, int primary, const std::string& body) {
        return "<ExportedPackageData>" + (id.empty() ? std::string() : "<PackageID>" + id + "</PackageID>") +
               "<VRK70Messages><Language><Name>" + language + "</Name><Primary>" + std::to_string(primary) +
               "</Primary></Language><Messages>" + body + "</Messages></VRK70Messages></ExportedPackageData>";
    };
    const std::string nameOnly = "<IDS_PACKAGE_NAME>Handbuch</IDS_PACKAGE_NAME>";

    // Another package's file asks first; No changes nothing.
    m_prompt.QueueAnswer(IDNO);
    EXPECT_FALSE(ImportPackageStrings(docs, file("other.xml", messages("Tools", "English", 9, nameOnly))));
    // rfind with position 0 can match only at the start, so this tests the caption and leaves the
    // wording of the question open.
    EXPECT_EQ(Captions().back().rfind("Wrong Package ID: ", 0), 0u);
    EXPECT_EQ(Text(docs, "English", "IDS_PACKAGE_NAME"), "Documentation");

    // The ID fits this time, so no question is asked. The refusal comes from the language, since
    // the project has only English and French.
    EXPECT_FALSE(ImportPackageStrings(docs, file("german.xml", messages("Docs", "German", 7, nameOnly))));
    EXPECT_EQ(Captions().back(), "Error: Cannot import messages. Your project does not include support for: German");

    // Well-formed XML whose root is the element normally found inside the export, so it fails on
    // loading.
    const std::string wrongRoot = file("root.xml", "<VRK70Messages/>");
    EXPECT_FALSE(ImportPackageStrings(docs, wrongRoot));
    EXPECT_EQ(Captions().back(), "Error: Failed to load language file: " + wrongRoot);
    // Root and package ID are right but there is no message table, which gives a different error
    // from the wrong root.
    const std::string noTable = file("empty.xml", "<ExportedPackageData><PackageID>Docs</PackageID></ExportedPackageData>");
    EXPECT_FALSE(ImportPackageStrings(docs, noTable));
    EXPECT_EQ(Captions().back(), "Error: Invalid language file: " + noTable);
    // Text that is not XML fails without any message, so the number of messages must stay the
    // same.
    const size_t shown = m_prompt.Messages().size();
    EXPECT_FALSE(ImportPackageStrings(docs, file("text.xml", "just words")));
    EXPECT_EQ(m_prompt.Messages().size(), shown);

    // A file without a package ID holding only the name changes only the name, without asking.
    EXPECT_TRUE(ImportPackageStrings(docs, file("name.xml", messages("", "English", 9, nameOnly))));
    EXPECT_EQ(Text(docs, "English", "IDS_PACKAGE_NAME"), "Handbuch");
    EXPECT_EQ(Text(docs, "English", "IDS_PACKAGE_DESCRIPTION"), "The manuals");
    // The single queued answer was used up by the import of the file for "Tools".
    EXPECT_EQ(m_prompt.PendingAnswers(), 0u);
}

TEST_F(PackageStringsTest, AFailedExportKeepsTheOldFile) {
    const std::string path = m_t / "Docs_English.xml";
    // The old content is what shows later whether a failed save has touched the file.
    std::ofstream(path) << "old";
    CVRKPackage& docs = *Package("Docs");
    // A file-size limit below the export's size makes the save fail, for the superuser too.
    bool written = true;
    {
        // The limit holds only inside this block, so it is lifted before the checks and the
        // reading of the file.
        const FileSizeLimit limit(64);
        written = ExportPackageStrings(docs, *Table(docs, "English"), path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Captions().back(), "Error: Failed to save file: " + path);
    EXPECT_EQ(ReadFileText(path), "old");
}

} // namespace
