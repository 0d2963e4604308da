/*
 * Drives the property pages of the fixed screen types through their widgets and checks what
 * reaches the screen object. A test builds a screen with Make, shows its page with Open, works the
 * boxes and edits, then calls Leave and reads the screen back through Control or Text. Make has to
 * come before Open, because the page gets a plain pointer to the screen. Some choices reach the
 * screen at the click, and those tests check without calling Leave. The typed tests further down
 * run the same body on the two pages that hold a scrolling text.
 */
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsInstallFolder.h"
#include "screenedit/ui/ScreenPropsLicenseAgreement.h"
#include "screenedit/ui/ScreenPropsListBox.h"
#include "screenedit/ui/ScreenPropsProgressBars.h"
#include "screenedit/ui/ScreenPropsScrollingText.h"
#include "screenedit/ui/ScreenPropsScrollingTextProgress.h"
#include "screenedit/ui/ScreenPropsShortcutFolder.h"
#include "screenedit/ui/ScreenPropsStaticText.h"
#include "screenedit/ui/ScrollTextFileDialog.h"

#include "common/SpellCheckerLib.h"
#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/ModalDriver.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKCtrlProgressBar.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenInstallFolder.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenListBox.h"
#include "screens/VRKScreenProgressBars.h"
#include "screens/VRKScreenScrollingText.h"
#include "screens/VRKScreenScrollingTextProgress.h"
#include "screens/VRKScreenSelectShortcutFolder.h"
#include "screens/VRKScreenStaticText.h"
#include "testsupport/TempFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Primary language numbers as SelectLanguage takes them. The page's picker is addressed by
// position instead: in these tests index 0 shows English and index 1 German.
constexpr int kEnglish = 9;
constexpr int kGerman = 7;

class ScreenTypePagesTest : public GalleryTest {
protected:
    // Replaces the screen of the test, which destroys the one before it. A sheet still open on the
    // old screen has to be reset first, since its page points there. The cast is unchecked, so
    // TScreen::Create must return a TScreen.
    template <class TScreen>
    TScreen& Make() {
        m_screen.reset(TScreen::Create(false));
        // The screen takes the document's languages before a page opens, so that the texts can be
        // set and read for both English and German.
        m_screen->UpdateLanguages(&m_doc->m_Languages);
        return static_cast<TScreen&>(*m_screen);
    }
    // Opens the page on the screen in a sheet, as the property sheet does.
    template <class TPage>
    TPage& Open() {
        m_sheet = std::make_unique<CPropertySheet>("Screen Properties");
        auto* page = new TPage;
        // The page gets its screen before it is added and shown, so the pointer is in place by the
        // time the page fills its widgets.
        page->m_pScreen = m_screen.get();
        m_sheet->AddPage(page);
        m_sheet->show();
        return *page;
    }
    // Leaving the page stores it in the screen.
    void Leave() { m_sheet->GetActivePage()->UpdateData(true); }
    // Shows another language as the user does: the list drops down, then the choice is made.
    static void ChooseLanguage(CScreenTypePage& page, int index) {
        // Both signals are sent by hand because Qt emits activated only for a user's choice, not
        // for setCurrentIndex. The drop-down signal goes first and carries the language that is
        // still selected, the one about to be left.
        emit page.LanguagePicker()->languageDropDown(page.LanguagePicker()->GetSelectedLanguage());
        page.LanguagePicker()->setCurrentIndex(index);
        emit page.LanguagePicker()->activated(index);
    }
    // Reads the text from the screen and not from the page, so an edit shows up here only once the
    // page has stored it. The language asked for stays selected in the screen's language manager
    // afterwards.
    std::string Text(int primary, const std::string& id) {
        m_screen->GetLanguageManager().SelectLanguage(primary, {1});
        return m_screen->GetLanguageManager().GetMessage(id);
    }
    // Writes straight into the screen, past the page. A test calls it before Open so that the page
    // finds the text when it loads.
    void SetText(int primary, const std::string& id, const std::string& text) {
        m_screen->GetLanguageManager().SelectLanguage(primary, {1});
        m_screen->GetLanguageManager().SetMessage(id, text);
    }
    // The result of FindControl is dereferenced unchecked, so the id must belong to a control that
    // the current screen has.
    CVRKCtrlBase& Control(int id) { return *m_screen->FindControl(id); }
    template <class T>
    T& ControlOf(int id) {
        // A cast to a reference throws std::bad_cast when the control is of another class, so a
        // wrong id ends the test instead of reading a foreign object.
        return dynamic_cast<T&>(Control(id));
    }

    std::unique_ptr<CVRKScreenBase> m_screen;
    // Declared after m_screen and therefore destroyed before it, so the page is never left
    // pointing to a screen that is gone.
    std::unique_ptr<CPropertySheet> m_sheet;
};

// Each row pairs a screen type code with the help topic its page must report, so a type that got
// another type's page would show up by its topic.
TEST_F(ScreenTypePagesTest, EveryFixedScreenTypeGetsItsPageAndHelpTopic) {
    const struct {
        int type;
        const char* topic;
    } pages[] = {
        {100, "STATIC_TEXT_PROPERTIES"},        {105, "SCROLLING_TEXT_PROPERTIES"},
        {110, "SELECT_INSTALL_FOLDER_PROPERTIES"}, {115, "SELECT_SHORTCUT_FOLDER_PROPERTIES"},
        {125, "LICENSE_AGREEMENT_PROPERTIES"},  {130, "PROGRESS_BARS_PROPERTIES"},
        {145, "SELECT_PACKAGES_SCREEN_PROPERTIES"},
        {155, "SCROLLING_TEXT_PROGRESS_PROPERTIES"}, {160, "LIST_BOX_SCREEN_PROPERTIES"},
    };
    CScreenPropertiesDisplayer displayer;
    for (const auto& expected : pages) {
        CGalleryTestScreen screen(expected.type);
        // The page is declared after the screen and so is destroyed first, while the screen it
        // points to still exists.
        std::unique_ptr<CPropertyPage> page(displayer.CreateTypePage(screen));
        auto* typePage = dynamic_cast<CScreenTypePage*>(page.get());
        // The cast gives null both when no page was made and when the page is of another kind. The
        // test stops here because the next lines use the pointer.
        ASSERT_TRUE(typePage) << expected.type;
        EXPECT_EQ(typePage->m_pScreen, &screen);
        EXPECT_EQ(typePage->GetHelpTopic(), expected.topic);
    }
}

TEST_F(ScreenTypePagesTest, StaticTextHeadingIsHiddenButKeepsItsText) {
    Make<CVRKScreenStaticText>();
    SetText(kEnglish, "IDS_CTRL_HEADINGTEXT_BODY", "Welcome");
    auto& page = Open<CScreenPropsStaticText>();
    // The box has to start ticked, because click only toggles it: from an unticked start the click
    // below would show the heading instead of hiding it.
    ASSERT_TRUE(page.ShowHeadingBox()->isChecked());
    EXPECT_EQ(page.HeadingEdit()->text(), "Welcome");
    page.ShowHeadingBox()->click();
    EXPECT_FALSE(page.HeadingEdit()->isEnabled());
    Leave();
    // Hiding is stored in the control's visible state and the text is left alone, so ticking the
    // box again can bring "Welcome" back.
    EXPECT_EQ(Control(STATIC_TEXT_HEADING).IsVisible(), 0);
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_HEADINGTEXT_BODY"), "Welcome");
}

// The texts shown in a language are checked with that language's dictionary, the English ones
// with the English one.
TEST_F(ScreenTypePagesTest, EachLanguagesTextsAreSpellCheckedWithItsOwnDictionary) {
    // A pair of tiny dictionaries in the Hunspell format: the .aff file names the encoding, and
    // the first line of the .dic file is the number of words that follow. The two share no word,
    // so a phrase is either fully known or fully unknown: 0 or 2 unknown words.
    CTempFolder dictionaries;
    dictionaries.Write("en_US.aff", "SET UTF-8\n");
    dictionaries.Write("en_US.dic", "2\nwelcome\nhome\n");
    dictionaries.Write("de_DE.aff", "SET UTF-8\n");
    dictionaries.Write("de_DE.dic", "2\nwillkommen\nzuhause\n");
    // The folder is switched before the page opens, so the page's spell checker finds the small
    // dictionaries. The former folder is kept, to be put back at the end.
    const std::string previous = SetSystemSpellFolder(dictionaries.Path());
    Make<CVRKScreenStaticText>();
    auto& page = Open<CScreenPropsStaticText>();
    auto* body = qobject_cast<CSpellCheckEdit*>(page.BodyEdit());
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->m_bSpellCheck);
    // The checker is fetched from the edit at each call instead of being captured once, so the
    // lambda asks whichever checker the edit uses after a language change.
    const auto unknown = [body](const std::string& text) { return body->m_pSpellChecker->FindUnknownWords(text).size(); };
    ChooseLanguage(page, 0);
    EXPECT_EQ(unknown("Welcome home"), 0u);
    EXPECT_EQ(unknown("Willkommen zuhause"), 2u);
    ChooseLanguage(page, 1);
    EXPECT_EQ(unknown("Willkommen zuhause"), 0u) << "German texts, German words";
    EXPECT_EQ(unknown("Welcome home"), 2u);
    // The page is closed while the dictionary folder is still set and still on disk. The setting
    // is shared beyond this test, so it is restored afterwards.
    m_sheet.reset();
    SetSystemSpellFolder(previous);
}

TEST_F(ScreenTypePagesTest, InstallFolderOptionsReachTheirControlsAndTextsStayPerLanguage) {
    auto& screen = Make<CVRKScreenInstallFolder>();
    auto& page = Open<CScreenPropsInstallFolder>();
    // Each box against the control state it shows: ticking it the other way reaches the screen.
    const struct {
        // Says which state the box stands for: the control's visibility when true, its enabled
        // state when false. The browse button has two boxes, 1015 for enabled and 1016 for
        // visible.
        int box;
        int control;
        bool visible;
    } rows[] = {
        {1001, INSTALL_FOLDER_SPACE_REQUIRED, true}, {1003, INSTALL_FOLDER_SPACE_AVAILABLE, true},
        {1010, INSTALL_FOLDER_EDIT, false},          {1015, INSTALL_FOLDER_BROWSE, false},
        {1016, INSTALL_FOLDER_BROWSE, true},
    };
    // Reads the control anew on each call, so the same lambda serves for the state before the
    // click and the one stored by Leave.
    const auto state = [&](int control, bool visible) {
        return visible ? Control(control).IsVisible() : Control(control).IsEnabled();
    };
    for (const auto& row : rows) {
        QCheckBox* box = page.Box(row.box);
        ASSERT_TRUE(box) << row.box;
        // The check needs no fixed starting value. The box must first agree with the control, then
        // the click flips it, Leave stores it, and the two must agree again. Box 1001, for
        // example, starts ticked and ends unticked with the space text hidden.
        EXPECT_EQ(box->isChecked(), state(row.control, row.visible) != 0) << row.box;
        box->click();
        Leave();
        EXPECT_EQ(state(row.control, row.visible) != 0, box->isChecked()) << row.box;
    }
    // Show space required is now off: its text is greyed and kept.
    EXPECT_FALSE(page.Box(1001)->isChecked());
    EXPECT_FALSE(page.Edit(1002)->isEnabled());
    EXPECT_FALSE(Text(kEnglish, "IDS_CTRL_STATICTEXT_SPACEREQUIRED").empty());

    // The folder in edit 1009 is a text kept for each language, while the variable in edit 1018 is
    // one value for the whole screen. Only the first may change when another language is shown.
    ChooseLanguage(page, 0);
    page.Edit(1009)->setText("%ProgramFilesFolder%\\Tool");
    page.Edit(1018)->setText("%AppFolder%");
    ChooseLanguage(page, 1);
    // German still shows its own folder text here. Finding the English path would mean that the
    // edit was not reloaded on the switch.
    EXPECT_NE(page.Edit(1009)->text(), "%ProgramFilesFolder%\\Tool");
    EXPECT_EQ(page.Edit(1018)->text(), "%AppFolder%");
    page.Edit(1009)->setText("%ProgramFilesFolder%\\Werkzeug");
    // Switching away from German has to store "Werkzeug" first, since the final Leave happens with
    // English on show and German is then read from the screen.
    ChooseLanguage(page, 0);
    EXPECT_EQ(page.Edit(1009)->text(), "%ProgramFilesFolder%\\Tool");
    Leave();
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_EDIT_FOLDER"), "%ProgramFilesFolder%\\Tool");
    EXPECT_EQ(Text(kGerman, "IDS_CTRL_EDIT_FOLDER"), "%ProgramFilesFolder%\\Werkzeug");
    EXPECT_EQ(screen.GetVariable(), "%AppFolder%");
}

TEST_F(ScreenTypePagesTest, ListBoxOptionsReachTheList) {
    Make<CVRKScreenListBox>();
    auto& list = ControlOf<CVRKCtrlListBox>(LIST_BOX_SCREEN_LIST);
    // Set before the page opens so that the sort box starts ticked. The click further down then
    // clears it, and the test can tell a stored 0 from a value nobody touched.
    list.SetSorted(1);
    auto& page = Open<CScreenPropsListBox>();
    EXPECT_TRUE(page.Box(1200)->isChecked());
    // The style buttons are numbered by list type, so the control's own type picks the button that
    // must be on.
    EXPECT_TRUE(page.StyleButton(list.GetListType())->isChecked());
    page.StyleButton(1)->click();
    page.Box(1020)->click();
    page.Box(1200)->click();
    page.Box(1013)->click();
    // The items are one string with semicolons between them, and it arrives in the control's text
    // exactly as typed.
    page.ItemsEdit()->setPlainText("One;Two");
    Leave();
    EXPECT_EQ(list.GetListType(), 1);
    EXPECT_EQ(list.GetMultiSelect(), 1);
    EXPECT_EQ(list.GetSorted(), 0);
    EXPECT_EQ(list.IsVisible(), 0);
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_LISTBOX"), "One;Two");
}

TEST_F(ScreenTypePagesTest, ProgressBarTwoHiddenGreysItsDependantsAndIsStoredInvisible) {
    Make<CVRKScreenProgressBars>();
    auto& page = Open<CScreenPropsProgressBars>();
    // Without a ticked start the click below would show the second bar and the greying could not
    // be seen.
    ASSERT_TRUE(page.Box(1737)->isChecked());
    page.Box(1737)->click();
    // The second bar's widgets are greyed, and the first bar's, checked in the next loop, stay
    // usable. Both lists matter, because greying the whole page would pass the first loop alone.
    for (int dependant : {1740, 1011, 1756, 1757, 1013})
        EXPECT_FALSE(page.Control(dependant)->isEnabled()) << dependant;
    for (int other : {1735, 1008, 1754, 1755, 1012})
        EXPECT_TRUE(page.Control(other)->isEnabled()) << other;
    // The cast is unchecked and relies on 1755 being a radio button. It belongs to the first bar,
    // whose control 900 must then have style 1.
    static_cast<QRadioButton*>(page.Control(1755))->click();
    Leave();
    EXPECT_EQ(Control(901).IsVisible(), 0);
    EXPECT_EQ(Control(900).IsVisible(), 1);
    EXPECT_EQ(ControlOf<CVRKCtrlProgressBar>(900).GetStyle(), 1);
}

TEST_F(ScreenTypePagesTest, ShortcutFolderProfileBoxReadsAllUsersFirstAndSavesBothEqual) {
    auto& screen = Make<CVRKScreenSelectShortcutFolder>();
    // The two controls are set to disagree, so the ticked box below shows which one the page
    // reads: the all-users one.
    Control(SHORTCUT_FOLDER_PER_USER).SetVisible(0);
    Control(SHORTCUT_FOLDER_ALL_USERS).SetVisible(1);
    auto& page = Open<CScreenPropsShortcutFolder>();
    EXPECT_TRUE(page.ProfileBox()->isChecked());
    EXPECT_TRUE(page.PerUserEdit()->isEnabled());
    page.VariableEdit()->setText("%ShortcutFolderName%");
    Leave();
    // Storing brings the controls into line. The per-user control was hidden before and is now
    // visible and enabled like the other, since one box stands for both.
    for (int control : {SHORTCUT_FOLDER_PER_USER, SHORTCUT_FOLDER_ALL_USERS}) {
        EXPECT_EQ(Control(control).IsVisible(), 1) << control;
        EXPECT_EQ(Control(control).IsEnabled(), 1) << control;
    }
    EXPECT_EQ(screen.GetNameVariable(), "%ShortcutFolderName%");
    // There is no Leave after this click: the box writes both controls at once, which the checks
    // on the screen below depend on.
    page.ProfileBox()->click();
    EXPECT_FALSE(page.AllUsersEdit()->isEnabled());
    EXPECT_EQ(Control(SHORTCUT_FOLDER_PER_USER).IsVisible(), 0);
    EXPECT_EQ(Control(SHORTCUT_FOLDER_ALL_USERS).IsEnabled(), 0);

    // Without the all-users choice the per-user one tells, and a page opened unticked starts
    // with the prompts greyed.
    m_sheet.reset();
    // The sheet was closed before this line because Make destroys the screen that its page pointed
    // to.
    Make<CVRKScreenSelectShortcutFolder>();
    Control(SHORTCUT_FOLDER_PER_USER).SetVisible(0);
    CObjectList<CVRKCtrlBase>& controls = m_screen->GetControls();
    // With the all-users control out of the list, the hidden per-user control is the one left to
    // read, so the box must open unticked.
    controls.RemoveAt(size_t(controls.Find(&Control(SHORTCUT_FOLDER_ALL_USERS))));
    auto& unticked = Open<CScreenPropsShortcutFolder>();
    EXPECT_FALSE(unticked.ProfileBox()->isChecked());
    EXPECT_FALSE(unticked.PerUserEdit()->isEnabled());
}

TEST_F(ScreenTypePagesTest, ScrollingTextProgressChangesOnlyItsTwoTexts) {
    Make<CVRKScreenScrollingTextProgress>();
    // The whole stored form of a screen as bytes, so two screens can be compared without naming
    // their fields.
    const auto bytes = [](CVRKScreenBase& screen) {
        std::vector<uint8_t> stored;
        CArchive store(stored, CArchive::store);
        screen.Serialize(store);
        return stored;
    };
    // The same screen with only the two texts changed by hand.
    std::vector<uint8_t> original = bytes(*m_screen);
    std::unique_ptr<CVRKScreenBase> expected(CVRKScreenScrollingTextProgress::Create(false));
    CArchive load(original, CArchive::load);
    expected->Serialize(load);
    expected->GetLanguageManager().SelectLanguage(kEnglish, {1});
    expected->GetLanguageManager().SetMessage("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Above");
    expected->GetLanguageManager().SetMessage("IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS", "Below");

    auto& page = Open<CScreenPropsScrollingTextProgress>();
    page.TopEdit()->setPlainText("Above");
    page.BottomEdit()->setPlainText("Below");
    Leave();
    // Any other value the page changed while loading or storing would make the two byte strings
    // differ, even one that has no widget on the page.
    EXPECT_EQ(bytes(*m_screen), bytes(*expected));
}

// The License Agreement and Scrolling Text pages share their text's controls; each test runs
// on both.
template <class TPage>
struct STextPage;
// The general template has no body, so a page type without a screen named here fails to compile
// instead of running on a wrong screen.
template <>
struct STextPage<CScreenPropsLicenseAgreement> {
    using Screen = CVRKScreenLicenseAgreement;
};
template <>
struct STextPage<CScreenPropsScrollingText> {
    using Screen = CVRKScreenScrollingText;
};

template <class TPage>
class ScrollTextPageTest : public ScreenTypePagesTest {
protected:
    TPage& OpenTextPage() {
        this->template Make<typename STextPage<TPage>::Screen>();
        return this->template Open<TPage>();
    }
    // Both screens give their scrolling text the id 400, which lets one test body serve the two
    // pages.
    CVRKCtrlScrollingText& Text400() { return this->template ControlOf<CVRKCtrlScrollingText>(400); }
};
using TextPages = ::testing::Types<CScreenPropsLicenseAgreement, CScreenPropsScrollingText>;
// Each TYPED_TEST below is built once for every type in this list, with TypeParam standing for the
// page class.
TYPED_TEST_SUITE(ScrollTextPageTest, TextPages);

TYPED_TEST(ScrollTextPageTest, TheSourceChoiceSwitchesTheControlsAndIsStored) {
    // Members are reached through this-> because the fixture depends on the template parameter,
    // and the compiler does not look up plain names in such a base.
    TypeParam& page = this->OpenTextPage();
    // Source 0 takes the text from a file and source 1 from the edit. Each enables its own widgets
    // and greys the other's, and the choice is in the control right after the click.
    page.SourceButton(0)->click();
    EXPECT_TRUE(page.PathEdit()->isEnabled());
    EXPECT_TRUE(page.BrowseButton()->isEnabled());
    EXPECT_FALSE(page.TextEdit()->isEnabled());
    EXPECT_FALSE(page.ImportButton()->isEnabled());
    EXPECT_EQ(this->Text400().GetSpecifyType(), 0);
    // HTML is chosen while the file source is on and must still be set after the change to typed
    // text, so the two choices are kept apart.
    page.TypeButton(1)->click();
    page.SourceButton(1)->click();
    EXPECT_FALSE(page.PathEdit()->isEnabled());
    EXPECT_TRUE(page.TextEdit()->isEnabled());
    EXPECT_EQ(this->Text400().GetSpecifyType(), 1);
    EXPECT_EQ(this->Text400().GetIsHTML(), 1);
}

TYPED_TEST(ScrollTextPageTest, EachLanguageKeepsItsOwnPathAndText) {
    TypeParam& page = this->OpenTextPage();
    this->ChooseLanguage(page, 0);
    page.PathEdit()->setText("english.txt");
    page.TextEdit()->setPlainText("Terms");
    this->ChooseLanguage(page, 1);
    page.PathEdit()->setText("deutsch.txt");
    page.TextEdit()->setPlainText("Bedingungen");
    this->ChooseLanguage(page, 0);
    EXPECT_EQ(page.PathEdit()->text(), "english.txt");
    EXPECT_EQ(page.TextEdit()->toPlainText(), "Terms");
    // English is on show when the page is left. The German path and text can only have been stored
    // by the earlier switch from index 1 to 0.
    this->Leave();
    EXPECT_EQ(this->Text(kGerman, "IDS_CTRL_SCROLLTEXT_FILE"), "deutsch.txt");
    EXPECT_EQ(this->Text(kGerman, "IDS_CTRL_SCROLLTEXT_BODY"), "Bedingungen");
    EXPECT_EQ(this->Text(kEnglish, "IDS_CTRL_SCROLLTEXT_BODY"), "Terms");
}

TYPED_TEST(ScrollTextPageTest, BrowseStartsInTheExpandedFolderAndOffersHtmlFirstForHtml) {
    const std::string folder = this->m_t.MakeFolder("licences");
    this->m_t.Write("licences/eula.htm", "<p>Terms</p>");
    this->m_doc->m_SessionVarMgr.SetVariable("%LicenceDir%", folder, 0);
    TypeParam& page = this->OpenTextPage();
    page.SourceButton(0)->click();
    page.TypeButton(1)->click();
    // No old.htm exists in the folder. The dialog must still start there, so the variable is
    // expanded and the folder part of the path is used.
    page.PathEdit()->setText("%LicenceDir%\\old.htm");
    QString started;
    QStringList filters;
    // Set up before Browse is called, because Browse does not return until its modal dialog is
    // closed and the handler is what closes it.
    WhenModalShown([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_TRUE(dialog);
        started = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        dialog->selectFile(QString::fromStdString(folder + "/eula.htm"));
        // QFileDialog makes accept protected while QDialog has it public, so the call goes through
        // the base. It is virtual, so the file dialog's own version runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    page.Browse();
    // Both sides go through QDir so that they are compared in the same form, whatever separators
    // the temporary folder's name uses.
    EXPECT_EQ(started, QDir(QString::fromStdString(folder)).absolutePath());
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters[0].startsWith("HTML Files")) << filters[0].toStdString();
    EXPECT_TRUE(filters[2].startsWith("All Files")) << filters[2].toStdString();
    // The picked file is in the screen without a Leave, as a full path in place of the one with
    // the variable.
    EXPECT_EQ(this->Text(kEnglish, "IDS_CTRL_SCROLLTEXT_FILE"), QDir(QString::fromStdString(folder)).absoluteFilePath("eula.htm").toStdString());
}

TYPED_TEST(ScrollTextPageTest, ImportFillsTheTextOrSaysWhyNot) {
    this->m_t.Write("text.txt", "Licence text");
    const std::string tooBig = this->m_t.Write("big.txt");
    // Ten mebibytes are 10 * 1024 * 1024 = 10,485,760 bytes, so this file is one byte over the
    // limit.
    std::filesystem::resize_file(tooBig, 10485761);
    TypeParam& page = this->OpenTextPage();
    page.SourceButton(1)->click();
    page.TextEdit()->setPlainText("Before");
    const auto import = [&](const std::string& path) {
        WhenModalShown([path](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            dialog->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(dialog)->accept();
        });
        page.Import();
    };
    import(tooBig);
    EXPECT_TRUE(this->SawMessage("Error: The specified file: '" + tooBig + "' is to large to read.", "Error"));
    // A refused file leaves the edit as it was, so the user's typed text is not lost.
    EXPECT_EQ(page.TextEdit()->toPlainText(), "Before");
    import(this->m_t / "text.txt");
    EXPECT_EQ(this->Text(kEnglish, "IDS_CTRL_SCROLLTEXT_BODY"), "Licence text");
}

// An imported file is read as the preview and the build read it: by its mark, as UTF-8 where it
// is UTF-8, else as code page 1252; a character the setup's text cannot hold is named.
TYPED_TEST(ScrollTextPageTest, ImportReadsAUtf8FileAndNamesACharacterTheTextCannotHold) {
    // The UTF-8 pairs C3 A9 and C3 A0 and the three bytes E2 82 AC become E9, E0 and 80 in code
    // page 1252. The edit shows Unicode characters, while the screen stores the single bytes.
    const std::string utf8 = this->m_t.Write("utf8.txt", "d\xC3\xA9j\xC3\xA0 vu, 5 \xE2\x82\xAC");
    // The three bytes E4 B8 AD make up U+4E2D. "Licence " before them takes eight bytes, which
    // gives the byte offset 8 in the message.
    const std::string chinese = this->m_t.Write("chinese.txt", "Licence \xE4\xB8\xAD");
    TypeParam& page = this->OpenTextPage();
    page.SourceButton(1)->click();
    const auto import = [&](const std::string& path) {
        WhenModalShown([path](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            dialog->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(dialog)->accept();
        });
        page.Import();
    };
    import(utf8);
    EXPECT_EQ(page.TextEdit()->toPlainText(), QString::fromUtf16(u"d\u00e9j\u00e0 vu, 5 \u20ac"));
    EXPECT_EQ(this->Text(kEnglish, "IDS_CTRL_SCROLLTEXT_BODY"), "d\xE9j\xE0 vu, 5 \x80");
    import(chinese);
    EXPECT_TRUE(this->SawMessage("Error: The specified file: '" + chinese +
                                     "' could not be read: it holds character U+4E2D at line 1 (byte offset 8), which "
                                     "the setup's text (code page 1252) cannot hold.",
                                 "Error"));
    // The text of the import before is still there: nothing of the refused file is stored, not
    // even the part ahead of the bad character.
    EXPECT_EQ(this->Text(kEnglish, "IDS_CTRL_SCROLLTEXT_BODY"), "d\xE9j\xE0 vu, 5 \x80");
}

TEST_F(ScreenTypePagesTest, ImportTakesAFileOfExactlyTenMebibytes) {
    const std::string path = m_t.Write("exact.txt", "");
    // The limit itself is still allowed. Growing the file fills it with zero bytes, and the size
    // check shows that they all arrive and do not end the text early.
    std::filesystem::resize_file(path, 10485760);
    std::string text;
    EXPECT_TRUE(ImportScrollTextFile(path, text));
    EXPECT_EQ(text.size(), 10485760u);
    const std::string missing = m_t / "missing.txt";
    EXPECT_FALSE(ImportScrollTextFile(missing, text));
    EXPECT_TRUE(SawMessage("Error: The specified file: '" + missing + "' could not be found.", "Error"));
}

TEST_F(ScreenTypePagesTest, LicenceDefaultChoiceAndOptionTextsReachTheScreen) {
    auto& screen = Make<CVRKScreenLicenseAgreement>();
    auto& page = Open<CScreenPropsLicenseAgreement>();
    // Button 0 is the choice on opening, so only the click on button 1 can lead to the stored
    // value 1.
    EXPECT_TRUE(page.DefaultButton(0)->isChecked());
    page.DefaultButton(1)->click();
    page.AgreeEdit()->setText("Yes");
    page.DisagreeEdit()->setText("No");
    Leave();
    EXPECT_EQ(screen.GetChecked(), 1);
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_RADIOBTN_AGREE"), "Yes");
    EXPECT_EQ(Text(kEnglish, "IDS_CTRL_RADIOBTN_DISAGREE"), "No");
}

} // namespace
