/*
 * Drives the project's language page, its add dialog, the language picker and the sheet that hosts
 * the page, using a real document built over a copy of the data folder. The fixture gives the
 * document English, French and German, copied from the document's language map, so project entries
 * and map entries are separate objects. Tests act through the page's handlers or widgets and then
 * read the same m_Languages list back. Messages shown to the user are recorded by m_prompt, and
 * modal windows are worked by a callback that has to be registered before the modal call starts.
 */
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageAddDlg.h"
#include "model/document/ui/LanguageManager.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "model/document/ui/LanguagesListCtrl.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The page with its file and language choices answered by the test.
class CTestLanguagePage : public CLanguageManager {
public:
    using CLanguageManager::CLanguageManager;
    // Init and Leave let a test run the page's entry and exit handlers directly, without a
    // property sheet around it.
    bool Init() { return OnInitDialog(); }
    bool Leave() { return OnKillActive(); }

    // Borrowed answer for OnAdd: tests point it at an entry that the document's language map goes
    // on owning.
    CVRKLanguageMap* m_chosen = nullptr;
    std::string m_file;

protected:
    CVRKLanguageMap* ChooseLanguage() override { return m_chosen; }
    std::string ChooseLanguageFile() override { return m_file; }
};

class LanguagesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be in place before the document is made, because languages are looked up
        // in its m_LanguageMap right after construction with no load call in between.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // Starting from an empty list makes the row numbers fixed: 0 is English, 1 is French, 2 is
        // German.
        m_doc->m_Languages.RemoveAll();
        // English (default), French, German: each with the message file of the Languages folder.
        for (const char* name : {"English", "French", "German"})
            AddProjectLanguage(name, std::string(name) == "English");
    }
    // The document was given a pointer to m_run, so it is destroyed here while the other members
    // still exist.
    void TearDown() override { m_doc.reset(); }

    // Finds a map entry by its exact name and returns a borrowed pointer, or null for an unknown
    // name. Changing the result changes the map, not the project's copy.
    CVRKLanguageMap* MapLanguage(const std::string& name) const {
        for (const auto& language : m_doc->m_LanguageMap.GetLanguages())
            if (language->m_strName == name)
                return language.get();
        return nullptr;
    }
    // The name must exist in the language map, since the lookup result is passed on unchecked.
    void AddProjectLanguage(const std::string& name, bool isDefault) {
        auto* language = new CVRKLanguageMap;
        CopyLanguageMap(MapLanguage(name), language);
        // Set after the copy, so the caller's choice wins over any default flag the copy left
        // there.
        language->m_nDefault = isDefault ? 1 : 0;
        m_doc->m_Languages.AddTail(language);
    }
    // Lists the project's languages in order with an asterisk after a default one, so one
    // comparison covers order, membership and the default flag: "English*", "French", "German".
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& language : m_doc->m_Languages)
            names.push_back(language->m_strName + (language->m_nDefault ? "*" : ""));
        return names;
    }
    void Select(CTestLanguagePage& page, std::initializer_list<int> rows) {
        // SetItemState only adds to the selection, so earlier rows are cleared first to leave
        // exactly the given ones selected.
        page.List()->DeselectAll();
        for (int row : rows)
            page.List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Searches everything recorded since the fixture was made, so a message from an earlier step
    // also matches. Steps that need a new message compare the message count before and after
    // instead.
    bool SawMessage(const std::string& text, const std::string& caption) const {
        for (const auto& message : m_prompt.Messages())
            if (message.text == text && message.caption == caption)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the folder roots outlive the prompt and the run
    // state.
    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
};

TEST_F(LanguagesPageTest, TheDefaultLanguageIsNeverRemovedAndRemovalsUndo) {
    CTestLanguagePage page(*m_doc, m_doc->m_Languages);
    ASSERT_TRUE(page.Init());
    // Column 1 holds "TRUE" for the default language and stays empty for another one.
    EXPECT_EQ(page.List()->GetShownText(0, 1), "TRUE");
    EXPECT_EQ(page.List()->GetShownText(1, 1), "");
    EXPECT_FALSE(page.RemoveButton()->isEnabled());

    // Several rows of which one is the default: none goes.
    Select(page, {0, 2});
    // The button follows the selection alone; it is OnRemove that refuses a selection containing
    // the default.
    EXPECT_TRUE(page.RemoveButton()->isEnabled());
    page.OnRemove();
    EXPECT_TRUE(SawMessage("You cannot remove the default language. You must set a different language as the "
                           "default before you remove the selected one.",
                           "Cannot Remove Item"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*", "French", "German"}));
    // A refused removal must not mark the document as changed, which would be a false prompt to
    // save.
    EXPECT_FALSE(m_doc->IsModified());

    Select(page, {1, 2});
    page.OnRemove();
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*"}));
    EXPECT_EQ(page.List()->GetItemCount(), 1);
    EXPECT_TRUE(m_doc->IsModified());

    // A single undo brings back both rows, so removing several languages counts as one step, and
    // they return to their old positions.
    page.OnUndo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*", "French", "German"}));
    EXPECT_EQ(page.List()->GetShownText(2, 0), "German");
    page.OnRedo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*"}));
}

TEST_F(LanguagesPageTest, OnlyALanguageWithAMessageFileBecomesTheDefault) {
    CTestLanguagePage page(*m_doc, m_doc->m_Languages);
    ASSERT_TRUE(page.Init());
    // The language map knows Spanish but ships no message file for it.
    page.m_chosen = MapLanguage("Spanish");
    ASSERT_TRUE(page.m_chosen);
    ASSERT_TRUE(page.m_chosen->m_strMsgFile.empty());
    page.OnAdd();
    // An added language goes to the end of the list and does not take over the default.
    ASSERT_EQ(Names(), (std::vector<std::string>{"English*", "French", "German", "Spanish"}));
    EXPECT_EQ(page.List()->GetShownText(3, 2), "[Same as Default Language]");
    // The new row becomes the selected one, and the button state and OnSetDefault below depend on
    // that selection.
    EXPECT_EQ(page.List()->GetNextSelected(), 3);

    EXPECT_FALSE(page.SetDefaultButton()->isEnabled());
    // The handler is called although its button is disabled: it has to refuse by itself, with
    // exactly one message and the default left on English.
    const size_t before = m_prompt.Messages().size();
    page.OnSetDefault();
    EXPECT_EQ(m_prompt.Messages().size(), before + 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*", "French", "German", "Spanish"}));

    Select(page, {2});
    EXPECT_TRUE(page.SetDefaultButton()->isEnabled());
    page.OnSetDefault();
    // Setting a default moves the flag: German gains it and English loses it in the same step, so
    // the single undo below restores both.
    EXPECT_EQ(Names(), (std::vector<std::string>{"English", "French", "German*", "Spanish"}));
    EXPECT_EQ(page.List()->GetShownText(2, 1), "TRUE");
    EXPECT_FALSE(page.SetDefaultButton()->isEnabled());  // already the default
    page.OnUndo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*", "French", "German", "Spanish"}));
}

TEST_F(LanguagesPageTest, LeavingThePageNeedsOneLanguageAndOneDefault) {
    CTestLanguagePage page(*m_doc, m_doc->m_Languages);
    ASSERT_TRUE(page.Init());
    EXPECT_TRUE(page.Leave());

    // The flag is set directly in the document, giving English and French both a default. Two
    // defaults are refused just like none, which is the next case.
    m_doc->m_Languages[1]->m_nDefault = 1;
    EXPECT_FALSE(page.Leave());
    EXPECT_TRUE(SawMessage("You must set one language as the default language.", "Data Validation Error"));
    m_doc->m_Languages[0]->m_nDefault = 0;
    m_doc->m_Languages[1]->m_nDefault = 0;
    EXPECT_FALSE(page.Leave());

    m_doc->m_Languages.RemoveAll();
    // The list was emptied behind the page's back, so its rows are removed by hand to keep the
    // control and the document in step.
    page.List()->DeleteAllItems();
    EXPECT_FALSE(page.Leave());
    EXPECT_TRUE(SawMessage("You must include at least one language module in your setup.", "Data Validation Error"));
}

TEST_F(LanguagesPageTest, BrowsingAddsAnOwnMessageFileOfANewLanguageOnly) {
    CTestLanguagePage page(*m_doc, m_doc->m_Languages);
    ASSERT_TRUE(page.Init());

    // German is already in the project, so its own shipped message file is refused as a language
    // in use.
    page.m_file = m_t / "bin/Languages/German.xml";
    page.OnBrowse();
    EXPECT_TRUE(SawMessage("Failed to add the Varkona language file: \r\n" + page.m_file +
                               "\r\n\r\nReason: Language map already in use.",
                           "Error adding language file"));

    // Well-formed XML with a foreign root element: the file is refused as one that cannot be
    // opened, with another caption than the duplicate above.
    page.m_file = m_t.Write("broken.xml", "<NotMessages/>");
    page.OnBrowse();
    EXPECT_TRUE(SawMessage("Failed to open the Varkona language file: \r\n" + page.m_file,
                           "Error opening language file"));
    // Neither refusal may leave a half-added language behind.
    EXPECT_EQ(m_doc->m_Languages.GetCount(), 3u);

    page.m_file = m_t.Write("mine/Spanish.xml", "<VRK70Messages><Language><Name>Spanish</Name><Primary>10</Primary>"
                                                "<Secondary><ID>1</ID></Secondary></Language><Messages>"
                                                "<IDS_HEADER_TEXT>Cabecera</IDS_HEADER_TEXT></Messages>"
                                                "</VRK70Messages>");
    page.OnBrowse();
    ASSERT_EQ(m_doc->m_Languages.GetCount(), 4u);
    const CVRKLanguageMap& added = *m_doc->m_Languages[3];
    EXPECT_EQ(added.m_strName, "Spanish");
    // The project refers to the file where the user picked it, not to a copy in the Languages
    // folder.
    EXPECT_EQ(added.m_strMsgFile, page.m_file);
    EXPECT_EQ(added.m_nHasMsgFile, 1);
    EXPECT_EQ(added.m_nDefault, 0);
    // With its own file it may become the default.
    EXPECT_TRUE(page.SetDefaultButton()->isEnabled());
}

TEST_F(LanguagesPageTest, TheAddDialogOffersOnlyLanguagesTheProjectLacks) {
    // A map language whose message file is gone shows without the mark.
    MapLanguage("French")->m_strMsgFile = m_t / "gone/French.xml";
    // Only the project's copy goes; the map entry changed above stays and is what the dialog
    // offers.
    m_doc->m_Languages.RemoveAt(1);  // French
    CLanguageAddDlg dialog(*m_doc, m_doc->m_Languages);
    std::vector<std::string> offered;
    bool refusedEmpty = false;
    // DoModal does not return until the dialog closes, so the checks inside it run from this
    // callback and leave their results in the captured variables.
    WhenModalShown([&](QWidget*) {
        for (int i = 0; i < dialog.List()->count(); ++i)
            offered.push_back(dialog.List()->item(i)->text().toStdString());
        const size_t before = m_prompt.Messages().size();
        dialog.List()->clearSelection();
        // Accepting without a selection must show one message and keep the dialog open. The call
        // goes through QDialog, where accept is public and virtual, so an override in the dialog
        // is still reached.
        static_cast<QDialog&>(dialog).accept();
        refusedEmpty = m_prompt.Messages().size() == before + 1 && dialog.isVisible();
        dialog.List()->setCurrentRow(0);
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(refusedEmpty);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered[0], "French");
    // A language with a message file is shown with " *" after its name, so the marked spelling is
    // what would appear if English or German were wrongly offered. Spanish has no message file and
    // is expected unmarked.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "English *"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "German *"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Spanish"), 1);
    // The dialog hands back the map's own entry, not a copy.
    EXPECT_EQ(dialog.m_pSelectedLanguage, MapLanguage("French"));
}

TEST_F(LanguagesPageTest, ThePickerShowsTheCurrentOrTheDefaultLanguage) {
    // Moving the default to the last row tells "shows the default" apart from "shows the first
    // row".
    m_doc->m_Languages[0]->m_nDefault = 0;
    m_doc->m_Languages[2]->m_nDefault = 1;
    CLanguageSelectorComboBox picker;
    picker.Attach(*m_doc);
    ASSERT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.currentText().toStdString(), "German");

    // A wanted sub-language the project lacks shows the first language.
    picker.SelectLanguage(7, {99});
    EXPECT_EQ(picker.currentIndex(), 0);
    // An empty sub-language list asks for the primary language alone, so 12 finds French.
    picker.SelectLanguage(12, {});
    EXPECT_EQ(picker.currentText().toStdString(), "French");
    ASSERT_EQ(picker.GetSelectedLanguage(), m_doc->m_Languages[1]);
    // Choosing a language also records it in the document, and the second picker below starts from
    // that record.
    EXPECT_EQ(m_doc->m_CurrentLanguage.m_nPrimary, 12);

    // With a current editing language the picker opens on it.
    CLanguageSelectorComboBox second;
    second.Attach(*m_doc);
    // German is still the default here, so the current language takes precedence over it.
    EXPECT_EQ(second.currentText().toStdString(), "French");

    CVRKLanguageMap* shownOnDropDown = nullptr;
    QObject::connect(&second, &CLanguageSelectorComboBox::languageDropDown,
                     [&](CVRKLanguageMap* shown) { shownOnDropDown = shown; });
    // Opening the popup emits the signal with the language shown at that moment; closing it at
    // once leaves the choice alone.
    second.showPopup();
    second.hidePopup();
    EXPECT_EQ(shownOnDropDown, m_doc->m_Languages[1]);
}

TEST_F(LanguagesPageTest, CancelPutsTheListBackAndOkGivesScreensTheirTables) {
    // Runs the sheet once, removes row 1 (French) while it is open, and closes it by OK or Cancel.
    // The result tells which: true for OK, false for Cancel.
    const auto removeFrench = [&](bool ok) {
        WhenModalShown([&, ok](QWidget* window) {
            auto* page = window->findChild<CLanguageManager*>();
            ASSERT_TRUE(page);
            page->List()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            page->OnRemove();
            auto* sheet = static_cast<QDialog*>(window);
            ok ? sheet->accept() : sheet->reject();
        });
        return RunLanguagesSheet(*m_doc);
    };
    // Cancel is tried first because it must restore French, which the second run then removes
    // again by the same row number.
    EXPECT_FALSE(removeFrench(false));
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*", "French", "German"}));
    EXPECT_TRUE(removeFrench(true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"English*", "German"}));
    EXPECT_TRUE(m_doc->IsModified());
}

} // namespace
