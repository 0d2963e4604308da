/*
 * Checks the Buttons page of a screen's properties by sending it commands and reading the results
 * from the page's rows, the screen's button indexes and the texts in its language manager. Tests
 * build a screen with MakeScreen and open a page, or the whole property sheet, on it. The button
 * dialog is modal, so its answer has to be queued before the command that opens it. The manager's
 * selected language and the document's current language are shared state that helpers and dialogs
 * change, so tests set them again between steps.
 */
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/ScreenButtonProps.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsButtons.h"

#include "common/ClipboardText.h"
#include "common/ui/VRKEdit.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/ModalDriver.h"
#include "screens/VRKCtrlBase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

namespace {

// Windows primary language identifiers, the form in which SelectLanguage takes a language here.
constexpr int kEnglish = 9, kGerman = 7;

// Lets a test read the page's button numbers in the order of its records. Numbers count from 0
// while control names and message IDs count from 1: number 2 is shown as CTRL_BUTTON_03.
class CTestButtonsPage : public CScreenPropsButtons {
public:
    using CScreenPropsButtons::CScreenPropsButtons;
    std::vector<int> Numbers() const {
        std::vector<int> numbers;
        for (const auto& record : Records())
            numbers.push_back(record->m_nID);
        return numbers;
    }
};

class ButtonsPageTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        // Each test starts in the project's first language, English here; German is the second, at
        // index 1 of the language picker.
        m_doc->m_CurrentLanguage = *m_doc->m_Languages[0];
    }
    // A Buttons screen in the project's languages with these buttons in use.
    std::unique_ptr<CVRKScreenButtons> MakeScreen(const std::vector<int>& numbers) {
        auto screen = std::make_unique<CVRKScreenButtons>();
        screen->UpdateLanguages(&m_doc->m_Languages);
        // The screen is emptied first, so that its used indexes are exactly the numbers passed in,
        // in that order: {0, 2} gives {0, 2}.
        screen->ClearButtonIndexes();
        screen->GetIndexes().SetCount(0);
        for (int number : numbers)
            screen->AddButtonIndex(number);
        return screen;
    }
    // Leaves the manager on the language asked for. The page's list reads through the same
    // manager, so what it shows afterwards depends on the last call made here.
    static std::string Text(CVRKScreenBase& screen, int primary, const std::string& id) {
        screen.GetLanguageManager().SelectLanguage(primary, {1});
        return screen.GetLanguageManager().GetMessage(id);
    }
    static void SetText(CVRKScreenBase& screen, int primary, const std::string& id, const std::string& text) {
        screen.GetLanguageManager().SelectLanguage(primary, {1});
        screen.GetLanguageManager().SetMessage(id, text);
    }
    // Answers the next button dialog: the caption in the language shown, then OK or Cancel.
    static void AnswerDialog(const std::string& caption, bool ok, bool visible = true) {
        // This only queues the answer and returns; the lambda runs later, inside the command that
        // opens the dialog. It therefore captures by value, since the caption reference may be
        // gone by then.
        WhenModalShown([=](QWidget* window) {
            auto* dialog = static_cast<CScreenButtonProps*>(window);
            dialog->TextBox(0)->setText(QString::fromStdString(caption));
            dialog->VisibleBox()->setChecked(visible);
            if (ok)
                static_cast<QDialog*>(dialog)->accept();
            else
                static_cast<QDialog*>(dialog)->reject();
        });
    }
};

// With 0 and 2 in use the smallest free number is 1. The new button goes to the end of the order,
// not between the others, which gives {0, 2, 1}, and its texts are those numbered 02.
TEST_F(ButtonsPageTest, AddTakesTheSmallestFreeNumberAndUndoTakesItAway) {
    auto screen = MakeScreen({0, 2});
    CTestButtonsPage page(screen.get());
    page.OnInitDialog();
    EXPECT_EQ(page.Numbers(), (std::vector<int>{0, 2}));
    EXPECT_EQ(page.List()->GetShownText(1, 0), "CTRL_BUTTON_03");
    EXPECT_FALSE(page.IsCommandEnabled(ID_ELEMENTS_UNDO));

    // The last argument unticks the Visible box, which is what the two control checks below look
    // for.
    AnswerDialog("Third", true, false);
    page.OnCommand(ID_ELEMENTS_ADD);
    EXPECT_EQ(page.Numbers(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(screen->GetIndexes().GetUsed(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(page.GetSelectedRows(), std::vector<int>{2});
    EXPECT_EQ(Text(*screen, kEnglish, "IDS_CTRL_BUTTON_02"), "Third");
    EXPECT_EQ(page.List()->GetShownText(2, 1), "Third");
    // The new button's controls are 122 and 212: the page puts the states into them.
    page.UpdateData(true);
    EXPECT_EQ(screen->FindControl(122)->IsVisible(), 0);
    EXPECT_EQ(screen->FindControl(212)->IsVisible(), 0);

    // Undo has to take the number out of the screen's indexes as well as out of the rows, and Redo
    // has to put it back in the same place.
    ASSERT_TRUE(page.IsCommandEnabled(ID_ELEMENTS_UNDO));
    page.OnCommand(ID_ELEMENTS_UNDO);
    EXPECT_EQ(page.Numbers(), (std::vector<int>{0, 2}));
    EXPECT_EQ(screen->GetIndexes().GetUsed(), (std::vector<int>{0, 2}));
    page.OnCommand(ID_ELEMENTS_REDO);
    EXPECT_EQ(screen->GetIndexes().GetUsed(), (std::vector<int>{0, 2, 1}));

    // Six in use: Add is off.
    for (int i = 0; i < 3; ++i) {
        // Three buttons are in use after the redo, so three more reach the limit of six. Each Add
        // opens its own dialog and needs its own queued answer.
        AnswerDialog("More", true);
        page.OnCommand(ID_ELEMENTS_ADD);
    }
    EXPECT_EQ(page.List()->GetItemCount(), 6);
    EXPECT_FALSE(page.IsCommandEnabled(ID_ELEMENTS_ADD));
    EXPECT_FALSE(page.Button(ID_ELEMENTS_ADD)->isEnabled());
}

// Checks which buttons are enabled for no row, one row and several rows, then that a move reaches
// the screen when the page is stored.
TEST_F(ButtonsPageTest, UpDownAndEditFollowTheSelection) {
    auto screen = MakeScreen({0, 1, 2});
    CTestButtonsPage page(screen.get());
    page.OnInitDialog();
    struct Case {
        std::vector<int> rows;
        bool up, down, edit, remove;
    };
    // There are three rows, so row 0 cannot go up and row 2 cannot go down. With two rows selected
    // only Remove stays on, since moving and editing work on a single row.
    const Case cases[] = {
        {{}, false, false, false, false},
        {{0}, false, true, true, true},
        {{1}, true, true, true, true},
        {{2}, true, false, true, true},
        {{0, 1}, false, false, false, true},
    };
    for (const Case& c : cases) {
        page.SelectRows(c.rows);
        page.UpdateButtons();
        EXPECT_EQ(page.Button(ID_ELEMENTS_MOVE_UP)->isEnabled(), c.up) << c.rows.size();
        EXPECT_EQ(page.Button(ID_ELEMENTS_MOVE_DOWN)->isEnabled(), c.down) << c.rows.size();
        EXPECT_EQ(page.Button(ID_ELEMENTS_PROPERTIES)->isEnabled(), c.edit) << c.rows.size();
        EXPECT_EQ(page.Button(ID_ELEMENTS_REMOVE)->isEnabled(), c.remove) << c.rows.size();
    }

    // A move changes the screen's order at the next store, not the numbers.
    page.SelectRows({0});
    // The selection follows the moved button to row 1. After the store, number 1 comes first, so
    // row 0 shows CTRL_BUTTON_02.
    page.OnCommand(ID_ELEMENTS_MOVE_DOWN);
    EXPECT_EQ(page.GetSelectedRows(), std::vector<int>{1});
    page.UpdateData(true);
    EXPECT_EQ(screen->GetIndexes().GetUsed(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(page.List()->GetShownText(0, 0), "CTRL_BUTTON_02");
}

// Edits the second button, whose number is 1 and whose caption is IDS_CTRL_BUTTON_02, first with
// Cancel, then with OK, then with Undo.
TEST_F(ButtonsPageTest, EditKeepsItsTextsOnOkUndoesThemOnCancelAndUndoBringsThemBack) {
    auto screen = MakeScreen({0, 1});
    SetText(*screen, kEnglish, "IDS_CTRL_BUTTON_02", "Old");
    SetText(*screen, kGerman, "IDS_CTRL_BUTTON_02", "Alt");
    CTestButtonsPage page(screen.get());
    page.OnInitDialog();

    // Cancel after changes in two languages: both are as before.
    WhenModalShown([](QWidget* window) {
        auto* dialog = static_cast<CScreenButtonProps*>(window);
        dialog->TextBox(0)->setText("Changed");
        CLanguageSelectorComboBox* picker = dialog->LanguagePicker();
        // The signals come in the order a user causes them: the list drops down while the old
        // language is still shown, then the choice changes. setCurrentIndex does not emit
        // activated by itself, so the test does.
        emit picker->languageDropDown(picker->GetSelectedLanguage());
        picker->setCurrentIndex(1);
        emit picker->activated(1);
        dialog->TextBox(0)->setText("Anders");
        // Dropping the list down once more, with German shown, lets the dialog take in "Anders"
        // before the Cancel. Otherwise the German half of the check would prove little.
        emit picker->languageDropDown(picker->GetSelectedLanguage());
        static_cast<QDialog*>(dialog)->reject();
    });
    page.SelectRows({1});
    page.OnCommand(ID_ELEMENTS_PROPERTIES);
    EXPECT_EQ(Text(*screen, kEnglish, "IDS_CTRL_BUTTON_02"), "Old");
    EXPECT_EQ(Text(*screen, kGerman, "IDS_CTRL_BUTTON_02"), "Alt");
    // The language chosen last in the dialog is the current one, also for the page.
    EXPECT_EQ(page.List()->GetShownText(1, 1), "Alt");
    EXPECT_EQ(page.LanguagePicker()->currentIndex(), 1);
    // The cancelled dialog left German current. Without this reset the next dialog would open in
    // German and "New" would land there.
    m_doc->m_CurrentLanguage = *m_doc->m_Languages[0];

    AnswerDialog("New", true);
    page.SelectRows({1});
    page.OnCommand(ID_ELEMENTS_PROPERTIES);
    EXPECT_EQ(Text(*screen, kEnglish, "IDS_CTRL_BUTTON_02"), "New");
    EXPECT_EQ(page.GetSelectedRows(), std::vector<int>{1});
    // The list shows the caption in the manager's selected language, so English is selected before
    // reading it.
    screen->GetLanguageManager().SelectLanguage(kEnglish, {1});
    EXPECT_EQ(page.List()->GetShownText(1, 1), "New");

    page.OnCommand(ID_ELEMENTS_UNDO);
    EXPECT_EQ(Text(*screen, kEnglish, "IDS_CTRL_BUTTON_02"), "Old");
    screen->GetLanguageManager().SelectLanguage(kEnglish, {1});
    EXPECT_EQ(page.List()->GetShownText(1, 1), "Old");
    // Undoing an edit restores texts and leaves the buttons and their order as they were.
    EXPECT_EQ(page.Numbers(), (std::vector<int>{0, 1}));
}

// Texts are stored under IDs made from the button number, so pasting has to rename them. Number 1
// is copied with its texts 02; the target already uses 0 and 1, so the copy becomes number 2 and
// its texts go to 03.
TEST_F(ButtonsPageTest, PastedButtonsTakeFreeNumbersAndBringTheirTextsInEveryLanguage) {
    auto from = MakeScreen({1});
    SetText(*from, kEnglish, "IDS_CTRL_BUTTON_02", "Install");
    SetText(*from, kEnglish, "IDS_CTRL_STATICTEXT_LABEL_02", "Installs it.");
    SetText(*from, kGerman, "IDS_CTRL_BUTTON_02", "Installieren");
    SetText(*from, kGerman, "IDS_CTRL_STATICTEXT_LABEL_02", "Installiert es.");
    CTestButtonsPage source(from.get());
    source.OnInitDialog();
    source.SelectRows({0});
    source.OnCommand(ID_ELEMENTS_COPY);
    EXPECT_TRUE(ClipboardTextHasElement("VRK7_CB_BUTTONS"));

    auto to = MakeScreen({0, 1});
    SetText(*to, kEnglish, "IDS_CTRL_BUTTON_02", "Keep me");
    CTestButtonsPage page(to.get());
    page.OnInitDialog();
    // With nothing selected the pasted button goes to the end.
    page.SelectRows({});
    ASSERT_TRUE(page.IsCommandEnabled(ID_ELEMENTS_PASTE));
    page.OnCommand(ID_ELEMENTS_PASTE);
    EXPECT_EQ(page.Numbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(page.GetSelectedRows(), std::vector<int>{2});
    EXPECT_EQ(Text(*to, kEnglish, "IDS_CTRL_BUTTON_03"), "Install");
    EXPECT_EQ(Text(*to, kEnglish, "IDS_CTRL_STATICTEXT_LABEL_03"), "Installs it.");
    EXPECT_EQ(Text(*to, kGerman, "IDS_CTRL_BUTTON_03"), "Installieren");
    EXPECT_EQ(Text(*to, kGerman, "IDS_CTRL_STATICTEXT_LABEL_03"), "Installiert es.");
    // The target's own button 02 has the same number as the copied one and must not be
    // overwritten.
    EXPECT_EQ(Text(*to, kEnglish, "IDS_CTRL_BUTTON_02"), "Keep me");
    EXPECT_TRUE(page.IsCommandEnabled(ID_ELEMENTS_UNDO));

    // Three buttons pasted into five rows: only one fits.
    auto three = MakeScreen({0, 1, 2});
    CTestButtonsPage copier(three.get());
    copier.OnInitDialog();
    copier.OnCommand(ID_ELEMENTS_SELECT_ALL);
    copier.OnCommand(ID_ELEMENTS_COPY);
    auto five = MakeScreen({0, 1, 2, 3, 4});
    CTestButtonsPage full(five.get());
    full.OnInitDialog();
    // With row 0 selected the paste goes in front of it. One place is left of six and 5 is the
    // only free number, hence {5, 0, 1, 2, 3, 4}.
    full.SelectRows({0});
    full.OnCommand(ID_ELEMENTS_PASTE);
    EXPECT_EQ(full.Numbers(), (std::vector<int>{5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(five->GetIndexes().GetCount(), 6);
}

// Opens the whole sheet through the displayer, checks its first page, saves a picture of it and
// cancels.
TEST_F(ButtonsPageTest, TheSheetOfAButtonsScreenOpensOnItsButtonsPage) {
    auto screen = MakeScreen({0, 1, 2});
    SetText(*screen, kEnglish, "IDS_CTRL_BUTTON_01", "Typical");
    SetText(*screen, kEnglish, "IDS_CTRL_STATICTEXT_LABEL_01", "The most common features.");
    SetText(*screen, kEnglish, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Choose the kind of setup.");
    CScreenPropertiesDisplayer displayer;
    bool shown = false;
    // Capturing by reference works here because Show does not return until the sheet is closed, so
    // the locals outlive the lambda.
    WhenModalShown([&](QWidget* window) {
        auto* sheet = static_cast<CPropertySheet*>(window);
        auto* page = dynamic_cast<CScreenPropsButtons*>(sheet->GetPage(0));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->TopInstructions()->text(), "Choose the kind of setup.");
        EXPECT_EQ(page->List()->GetItemCount(), 3);
        page->SelectRows({0});
        page->UpdateButtons();
        sheet->resize(760, 520);
        // The resize and the layout it causes are handled through the event loop. Several rounds
        // let them settle before the picture is taken.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The picture goes to a test-screenshots folder next to the one holding the executable;
        // mkpath creates it when needed.
        const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(folder);
        shown = sheet->grab().save(folder + "/buttons-page.png");
        // An edit made just before Cancel: the text read after Show must still be the old one.
        page->TopInstructions()->setText("Changed");
        sheet->PressButton(IDCANCEL);
    });
    EXPECT_EQ(displayer.Show(screen.get(), nullptr), IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Text(*screen, kEnglish, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Choose the kind of setup.");
}

} // namespace
