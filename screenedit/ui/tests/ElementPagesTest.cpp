/*
 * Runs the element list pages of check box, combo box, edit field and radio button screens, then
 * the property sheet and the preview around them. A table of page kinds lets the list tests repeat
 * the same steps for each kind, on a screen built with chosen slots in use. Commands go to the
 * page, and the checks read the screen's index list, message tables, controls or archived bytes to
 * see what arrived there. A modal dialog holds up the command that opens it, so the handler that
 * answers it is registered beforehand.
 */
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/ScreenElementListPage.h"
#include "screenedit/ui/ScreenElementPropsDlg.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsCheckBoxes.h"
#include "screenedit/ui/ScreenPropsPropertySheet.h"
#include "screenedit/ui/ScreenPropsRadioButtons.h"

#include "common/ui/VRKEdit.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/ModalDriver.h"
#include "screens/VRKCtrlBase.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "screens/VRKScreenComboBoxes.h"
#include "screens/VRKScreenEditFields.h"
#include "screens/VRKScreenRadioButtons.h"
#include "screens/ui/PreviewServices.h"
#include "screens/ui/ScreenCanvasWnd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

constexpr int kEnglish = 9, kGerman = 7;

// One kind of element page: how to make its screen, the slotCount, the ID of an element's first
// control and the message IDs that travel with an element.
struct SPageKind {
    // Goes into SCOPED_TRACE, so that a failure inside a loop over the kinds tells which one it
    // was.
    const char* name;
    // Slots run from 0 to slotCount - 1; with all of them in use, Add is disabled.
    int slotCount;
    // Slot i has the control firstControl + i: radio buttons start at 604, so slot 1 is control
    // 605.
    int firstControl;
    // printf patterns to be filled with the slot plus 1. The first must be the text that box 0 of
    // the element dialog edits, as the Cancel test relies on it.
    std::vector<std::string> formats;
    // Returns a new screen that the caller owns.
    std::function<CVRKScreenBase*()> make;
    // Must be given a screen of this same kind, because the cast behind it is unchecked.
    std::function<CScreenIndexList&(CVRKScreenBase&)> indexes;
};

// Ties both functions to the one screen class S, so that the screen made and the cast used to
// reach its indexes can't disagree. The return type of the second lambda is written out because it
// would otherwise return a copy of the list instead of the screen's own.
template <class S> SPageKind Kind(const char* name, int slotCount, int firstControl, std::vector<std::string> formats) {
    return {name, slotCount, firstControl, std::move(formats), [] { return new S; },
            [](CVRKScreenBase& screen) -> CScreenIndexList& { return static_cast<S&>(screen).GetIndexes(); }};
}

// Built on the first call and kept, so references to its entries stay valid. The order matters:
// tests pick check boxes as [0], edit fields as [2] and radio buttons as [3].
const std::vector<SPageKind>& Kinds() {
    static const std::vector<SPageKind> kinds = {
        Kind<CVRKScreenCheckBoxes>("check boxes", 32, 1300, {"IDS_CTRL_CHECK_BOX_%02d"}),
        Kind<CVRKScreenComboBoxes>("combo boxes", 4, 502,
                                   {"IDS_CTRL_STATICTEXT_LABEL_%02d", "IDS_CTRL_COMBOBOX_%02d_DEFAULT",
                                    "IDS_CTRL_COMBOBOX_%02d_ITEMS"}),
        Kind<CVRKScreenEditFields>("edit fields", 32, 821,
                                   {"IDS_CTRL_STATICTEXT_LABEL_%02d", "IDS_CTRL_BUTTON_%02d", "IDS_CTRL_EDIT_%02d",
                                    "IDS_CTRL_EDIT_MASK_%.2d", "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d"}),
        Kind<CVRKScreenRadioButtons>("radio buttons", 32, 604, {"IDS_CTRL_RADIO_BUTTON_%.2d"}),
    };
    return kinds;
}

// Makes screens with the document's languages, opens their pages and reads back what the pages
// changed. Screens and pages are handed out as owning pointers; in these tests the screen is
// declared before its page and so outlives it.
class ElementPagesTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        // Pages start in the document's first language, English; index 1 of the picker is German.
        m_doc->m_CurrentLanguage = *m_doc->m_Languages[0];
    }
    // Gives a screen whose used slots are exactly those listed, in that order. The order counts,
    // since it is also the order of the rows on the page.
    std::unique_ptr<CVRKScreenBase> MakeScreen(const SPageKind& kind, const std::vector<int>& used) {
        std::unique_ptr<CVRKScreenBase> screen(kind.make());
        screen->UpdateLanguages(&m_doc->m_Languages);
        CScreenIndexList& indexes = kind.indexes(*screen);
        // The entries a new screen starts with must go first, or they would stand in front of the
        // ones added here.
        indexes.ClearEntries();
        indexes.SetCount(0);
        for (int index : used)
            indexes.Add(index);
        return screen;
    }
    // The screen's type page, opened.
    std::unique_ptr<CScreenElementListPage> OpenPage(CVRKScreenBase& screen) {
        CScreenPropertiesDisplayer displayer;
        std::unique_ptr<CScreenElementListPage> page(
            dynamic_cast<CScreenElementListPage*>(displayer.CreateTypePage(screen)));
        // EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used in a
        // function that returns one. The caller gets null when the page is of another class and
        // has to check for it.
        EXPECT_TRUE(page);
        if (page)
            page->OnInitDialog();
        return page;
    }
    static std::vector<int> Used(const SPageKind& kind, CVRKScreenBase& screen) {
        return kind.indexes(screen).GetUsed();
    }
    // Selecting a language is a lasting change to the screen's manager, so this and SetText each
    // select their own and rely on no earlier choice.
    static std::string Text(CVRKScreenBase& screen, int primary, const std::string& id) {
        screen.GetLanguageManager().SelectLanguage(primary, {1});
        return screen.GetLanguageManager().GetMessage(id);
    }
    static void SetText(CVRKScreenBase& screen, int primary, const std::string& id, const std::string& text) {
        screen.GetLanguageManager().SelectLanguage(primary, {1});
        screen.GetLanguageManager().SetMessage(id, text);
    }
    static void ChooseLanguage(CLanguageSelectorComboBox* picker, int index) {
        // languageDropDown goes out while the old language is still selected, as when the user
        // opens the list. activated has to be emitted by hand after the change, because
        // setCurrentIndex doesn't emit it.
        emit picker->languageDropDown(picker->GetSelectedLanguage());
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }
    // Only registers the answer and returns; call it before the command that opens the dialog.
    static void AcceptNextDialog() {
        WhenModalShown([](QWidget* window) { static_cast<QDialog*>(window)->accept(); });
    }
    // The screen as Serialize writes it. Comparing two such byte strings compares everything
    // archived at once, but a value that Serialize leaves out would go unnoticed.
    static std::vector<uint8_t> Archived(CVRKScreenBase& screen) {
        std::vector<uint8_t> bytes;
        CArchive store(bytes, CArchive::store);
        screen.Serialize(store);
        return bytes;
    }
};

// The preview window is no modal dialog: it is a window of the sheet's with an event loop of its
// own, so waiting for a modal window never finds it. It is looked for among the sheet's
// children instead, and ACTION runs once it shows. Any preview still open after the time limit
// is closed, so that a broken preview fails the test rather than leaving it waiting.
void WhenPreviewShown(QWidget* sheet, std::function<void(CScreenCanvasWnd*)> action, int timeoutMs = 5000) {
    // Turns null when the sheet is deleted, so that a timer firing later doesn't touch it.
    QPointer<QWidget> owner = sheet;
    // The action, the time waited and the polling function are shared because the timers use them
    // after this function has returned.
    auto shared = std::make_shared<std::function<void(CScreenCanvasWnd*)>>(std::move(action));
    auto waited = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        // With the sheet gone there is nothing left to find, and no further look is scheduled.
        if (!owner)
            return;
        for (CScreenCanvasWnd* canvas : owner->findChildren<CScreenCanvasWnd*>())
            if (canvas->isVisible()) {
                (*shared)(canvas);
                *poll = nullptr;
                // Clearing poll has ended the polling and released what the lambda captured, so
                // nothing captured may be used from here on.
                return;
            }
        // Counts 5 ms per look instead of measuring time: with a limit of 5000 the 999th look
        // still schedules another at 4995, and the 1000th is the last.
        if ((*waited += 5) < timeoutMs)
            QTimer::singleShot(5, [poll] { if (*poll) (*poll)(); });
    };
    // The first look waits for an event loop to run, so the caller can register the action and
    // then click Preview.
    QTimer::singleShot(0, [poll] { (*poll)(); });
    // This timer also fires when the action has already run; it then closes only a preview that is
    // visible at that moment.
    QTimer::singleShot(timeoutMs, [owner] {
        if (owner)
            for (CScreenCanvasWnd* canvas : owner->findChildren<CScreenCanvasWnd*>())
                if (canvas->isVisible())
                    canvas->close();
    });
}

TEST_F(ElementPagesTest, TheListAndTheScreensSlotsStayInStep) {
    for (const SPageKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto screen = MakeScreen(kind, {0, 2});
        auto page = OpenPage(*screen);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->List()->GetItemCount(), 2);
        EXPECT_FALSE(page->IsCommandEnabled(ID_ELEMENTS_UNDO));

        // Add opens the element's dialog, and the new element stays only if that is accepted.
        AcceptNextDialog();
        page->OnCommand(ID_ELEMENTS_ADD);
        // Slots 0 and 2 are used, so the new element takes the free slot 1, but its row goes to
        // the end: 0, 2, 1.
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{0, 2, 1}));
        EXPECT_EQ(page->GetSelectedRows(), std::vector<int>{2});

        page->OnCommand(ID_ELEMENTS_MOVE_UP);
        // Carries the page's row order over to the screen before the slots are read.
        page->UpdateData(true);
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{0, 1, 2}));
        // Each command is one undo step: the first Undo takes back the move, the second the Add,
        // and then nothing is left to undo.
        page->OnCommand(ID_ELEMENTS_UNDO);
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{0, 2, 1}));
        page->OnCommand(ID_ELEMENTS_UNDO);
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{0, 2}));
        EXPECT_EQ(page->List()->GetItemCount(), 2);
        EXPECT_FALSE(page->IsCommandEnabled(ID_ELEMENTS_UNDO));
        page->OnCommand(ID_ELEMENTS_REDO);
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{0, 2, 1}));

        // Rows and slots are different numbers: row 0 holds slot 0 here, and after its removal row
        // 0 holds slot 2.
        page->SelectRows({0});
        page->OnCommand(ID_ELEMENTS_REMOVE);
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{2, 1}));
        EXPECT_EQ(page->List()->GetItemCount(), 2);
        // The freed slot is the one Add takes next, appended last.
        AcceptNextDialog();
        page->OnCommand(ID_ELEMENTS_ADD);
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{2, 1, 0}));

        // Every slot in use: no Add.
        std::vector<int> all(size_t(kind.slotCount));
        for (int i = 0; i < kind.slotCount; ++i)
            all[size_t(i)] = i;
        auto full = MakeScreen(kind, all);
        auto fullPage = OpenPage(*full);
        EXPECT_FALSE(fullPage->IsCommandEnabled(ID_ELEMENTS_ADD));
        EXPECT_FALSE(fullPage->Button(ID_ELEMENTS_ADD)->isEnabled());

        // An element whose control is gone is dropped, from the list and from the screen.
        auto broken = MakeScreen(kind, {0, 1, 2});
        auto& controls = broken->GetControls();
        // Takes away the control of slot 1, for combo boxes 503, while the index list still names
        // that slot. The loop must stop after RemoveAt, as the controls behind it have moved.
        for (size_t i = 0; i < controls.GetCount(); ++i)
            if (controls[i]->GetID() == kind.firstControl + 1) {
                controls.RemoveAt(i);
                break;
            }
        auto brokenPage = OpenPage(*broken);
        EXPECT_EQ(brokenPage->List()->GetItemCount(), 2);
        // The page left out the broken element when it opened; this writes the shorter list back
        // to the screen.
        brokenPage->UpdateData(true);
        EXPECT_EQ(Used(kind, *broken), (std::vector<int>{0, 2}));
    }
}

TEST_F(ElementPagesTest, PastedElementsTakeFreeSlotsWithEveryTextInEveryLanguage) {
    for (const SPageKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto screen = MakeScreen(kind, {0, 1});
        // Each text names its pattern, its language and the slot it came from, so a text that
        // lands in the wrong message, language or slot can't pass for the right one.
        const auto textOf = [&](const std::string& format, int language, int index) {
            return format + (language == kEnglish ? " en " : " de ") + std::to_string(index);
        };
        for (const std::string& format : kind.formats)
            for (int language : {kEnglish, kGerman})
                for (int index : {0, 1})
                    SetText(*screen, language, FormatIndexed(format.c_str(), index + 1), textOf(format, language, index));
        auto page = OpenPage(*screen);
        page->OnCommand(ID_ELEMENTS_SELECT_ALL);
        page->OnCommand(ID_ELEMENTS_COPY);
        // With the old rows deselected, the selection checked after the paste shows the pasted
        // rows alone.
        page->OnCommand(ID_ELEMENTS_DESELECT_ALL);
        ASSERT_TRUE(page->IsCommandEnabled(ID_ELEMENTS_PASTE));
        page->OnCommand(ID_ELEMENTS_PASTE);
        EXPECT_EQ(Used(kind, *screen), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{2, 3}));
        for (const std::string& format : kind.formats)
            for (int language : {kEnglish, kGerman})
                for (int index : {0, 1}) {
                    // Source slot 0 has message number 1 and is pasted into slot 2 with number 3,
                    // and slot 1 goes to slot 3 with number 4; hence index + 3.
                    EXPECT_EQ(Text(*screen, language, FormatIndexed(format.c_str(), index + 3)),
                              textOf(format, language, index));
                    // The originals must keep their texts too.
                    EXPECT_EQ(Text(*screen, language, FormatIndexed(format.c_str(), index + 1)),
                              textOf(format, language, index));
                }

        // One free slot: one of the two copied elements is taken.
        std::vector<int> allButOne;
        // Leaves only the last slot free: a combo box screen with 4 slots gets 0, 1 and 2, and
        // slot 3 is open.
        for (int i = 0; i < kind.slotCount - 1; ++i)
            allButOne.push_back(i);
        auto nearlyFull = MakeScreen(kind, allButOne);
        auto fullPage = OpenPage(*nearlyFull);
        // Nothing is copied on this page: the two elements copied from the other screen's page are
        // still there to paste.
        fullPage->OnCommand(ID_ELEMENTS_PASTE);
        EXPECT_EQ(fullPage->List()->GetItemCount(), kind.slotCount);
        EXPECT_EQ(Used(kind, *nearlyFull).back(), kind.slotCount - 1);
        EXPECT_FALSE(fullPage->IsCommandEnabled(ID_ELEMENTS_ADD));
    }
}

TEST_F(ElementPagesTest, CancelInTheElementDialogPutsItsTextsBack) {
    for (const SPageKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto screen = MakeScreen(kind, {0});
        const std::string id = FormatIndexed(kind.formats[0].c_str(), 1);
        SetText(*screen, kEnglish, id, "Before");
        SetText(*screen, kGerman, id, "Vorher");
        auto page = OpenPage(*screen);
        bool sawOld = false;
        // The handler runs inside the OnCommand call below, so it can use this test's locals by
        // reference.
        WhenModalShown([&](QWidget* window) {
            auto* dialog = static_cast<CScreenElementPropsDlg*>(window);
            sawOld = dialog->TextBox(0)->text() == "Before";
            dialog->TextBox(0)->setText("After");
            // Both languages get a new text and the dialog ends on English again, so Cancel has to
            // put back more than the text then showing.
            ChooseLanguage(dialog->LanguagePicker(), 1);
            dialog->TextBox(0)->setText("Nachher");
            ChooseLanguage(dialog->LanguagePicker(), 0);
            static_cast<QDialog*>(dialog)->reject();
        });
        page->SelectRows({0});
        page->OnCommand(ID_ELEMENTS_PROPERTIES);
        EXPECT_TRUE(sawOld);
        EXPECT_EQ(Text(*screen, kEnglish, id), "Before");
        EXPECT_EQ(Text(*screen, kGerman, id), "Vorher");
        EXPECT_EQ(page->List()->GetItemCount(), 1);
    }
}

// The default selection is a control ID, not a row, so it has to survive moves, while removing its
// button has to reset it. Columns are checked when the page is stored.
TEST_F(ElementPagesTest, RadioButtonsKeepTheirDefaultSelectionAndColumnsInRange) {
    const SPageKind& kind = Kinds()[3];
    auto screen = MakeScreen(kind, {0, 1, 2});
    auto& radios = static_cast<CVRKScreenRadioButtons&>(*screen);
    // 605 is 604 + 1, the button of slot 1, which the page shows as CTRL_RADIO_BUTTON_02.
    radios.SetDefaultSelection(605);
    auto page = OpenPage(*screen);
    auto* radioPage = dynamic_cast<CScreenPropsRadioButtons*>(page.get());
    ASSERT_TRUE(radioPage);
    QComboBox* choices = radioPage->DefaultSelectionBox();
    // NONE comes first, followed by one entry for each of the three buttons.
    ASSERT_EQ(choices->count(), 4);
    EXPECT_EQ(choices->itemText(0), "NONE");
    EXPECT_EQ(choices->currentText(), "CTRL_RADIO_BUTTON_02");

    // A move changes the order, not the buttons: the default still names the same one.
    page->SelectRows({1});
    page->OnCommand(ID_ELEMENTS_MOVE_DOWN);
    page->UpdateData(true);
    // Row 1 moved below row 2, so slot 1 is now last and its button is the one in row 2.
    EXPECT_EQ(Used(kind, *screen), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(page->List()->GetShownText(2, 0), "CTRL_RADIO_BUTTON_02");
    EXPECT_EQ(radios.GetDefaultSelection(), 605);

    // Removing the default selection makes it NONE; Undo rebuilds the choices.
    page->SelectRows({2});
    page->OnCommand(ID_ELEMENTS_REMOVE);
    EXPECT_EQ(choices->count(), 3);
    EXPECT_EQ(choices->currentText(), "NONE");
    EXPECT_EQ(radioPage->GetDefaultSelection(), CScreenPropsRadioButtons::kNoSelection);
    page->OnCommand(ID_ELEMENTS_UNDO);
    EXPECT_EQ(choices->count(), 4);
    // Undo brings the button back as a choice but doesn't make it the default again.
    EXPECT_EQ(choices->currentText(), "NONE");
    // The screen itself keeps -99 when no button is the default.
    EXPECT_EQ(radios.GetDefaultSelection(), -99);

    // Columns outside 1 to 4 are refused and the screen keeps its value.
    const int before = radios.GetCols();
    for (const char* refused : {"0", "5"}) {
        page->ColumnsEdit()->setText(refused);
        // UpdateData returns false for a refused value; 0 and 5 are the nearest numbers outside
        // the range.
        EXPECT_FALSE(page->UpdateData(true)) << refused;
        EXPECT_EQ(radios.GetCols(), before) << refused;
    }
    page->ColumnsEdit()->setText("4");
    EXPECT_TRUE(page->UpdateData(true));
    EXPECT_EQ(radios.GetCols(), 4);
}

TEST_F(ElementPagesTest, AnEditFieldsButtonShowsOnlyWithAVisibleFieldThatShowsIt) {
    const SPageKind& kind = Kinds()[2];
    struct Case {
        int fieldVisible;
        int buttonVisible;
        int buttonAfter;
    };
    // The last case is the telling one: the button's own flag is on, but its field is hidden, so
    // the button ends up hidden.
    const Case cases[] = {{1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    for (const Case& c : cases) {
        auto screen = MakeScreen(kind, {0});
        // 821 is the edit field of slot 0 and 121 the button that belongs to it.
        screen->FindControl(821)->SetVisible(c.fieldVisible);
        screen->FindControl(121)->SetVisible(c.buttonVisible);
        auto page = OpenPage(*screen);
        // The page has read the screen by now, so the button is set to the opposite of the
        // expected value; the check can then pass only if UpdateData writes it. For {1, 1, 1} the
        // button is hidden here and must be visible again afterwards.
        screen->FindControl(121)->SetVisible(!c.buttonAfter);
        page->UpdateData(true);
        EXPECT_EQ(screen->FindControl(121)->IsVisible(), c.buttonAfter) << c.fieldVisible << c.buttonVisible;
        EXPECT_EQ(screen->FindControl(821)->IsVisible(), c.fieldVisible);
    }
}

TEST_F(ElementPagesTest, CancelOfTheSheetUndoesEveryPageEditAndTheLastPageOpensNext) {
    auto screen = MakeScreen(Kinds()[0], {0, 1});
    // The sheet is left on its second page, which the screen keeps whatever the result.
    screen->SetLastPropertyPage(1);
    // Taken after SetLastPropertyPage, so that the page number kept with the screen is the same in
    // both archives.
    std::vector<uint8_t> before;
    {
        CArchive store(before, CArchive::store);
        screen->Serialize(store);
    }
    CScreenPropertiesDisplayer displayer;
    // Runs while Show below is waiting in the sheet, and has to close the sheet for Show to
    // return.
    WhenModalShown([&](QWidget* window) {
        auto* sheet = static_cast<CPropertySheet*>(window);
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        sheet->SetActivePage(0);
        auto* page = dynamic_cast<CScreenPropsCheckBoxes*>(sheet->GetPage(0));
        ASSERT_TRUE(page);
        page->TopInstructions()->setText("Pick what you want.");
        ChooseLanguage(page->LanguagePicker(), 1);
        page->TopInstructions()->setText(QStringLiteral("Wählen Sie aus."));
        page->ColumnsEdit()->setText("3");
        // Registered from inside the sheet's handler: the dialog that Add opens comes up on top of
        // the sheet.
        AcceptNextDialog();
        page->OnCommand(ID_ELEMENTS_ADD);
        page->SelectRows({0});
        page->OnCommand(ID_ELEMENTS_REMOVE);
        // Leaving the first page stores its edits in the screen, so the two checks below prove
        // that Cancel really has something to undo. It also makes page 1 the last page again, as
        // it was in the first archive.
        sheet->SetActivePage(1);
        // The message table keeps one byte per character, so the box's ä is the single byte E4
        // here.
        EXPECT_EQ(Text(*screen, kGerman, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "W\xE4hlen Sie aus.");
        EXPECT_EQ(static_cast<CVRKScreenCheckBoxes&>(*screen).GetCols(), 3);
        sheet->PressButton(IDCANCEL);
    });
    EXPECT_EQ(displayer.Show(screen.get(), nullptr), IDCANCEL);
    std::vector<uint8_t> after;
    {
        CArchive store(after, CArchive::store);
        screen->Serialize(store);
    }
    // Equal bytes mean that texts, columns, slots and the last page are all back as they were.
    EXPECT_EQ(after, before);

    // Left on the first page, the sheet opens there next time.
    WhenModalShown([](QWidget* window) {
        static_cast<CPropertySheet*>(window)->SetActivePage(0);
        static_cast<CPropertySheet*>(window)->PressButton(IDCANCEL);
    });
    // This run only moves to the first page and cancels; the next one reports the page that the
    // sheet opened on.
    displayer.Show(screen.get(), nullptr);
    // -1 is no page index, so the check also fails if the handler doesn't run.
    int opened = -1;
    WhenModalShown([&](QWidget* window) {
        opened = static_cast<CPropertySheet*>(window)->GetActiveIndex();
        static_cast<CPropertySheet*>(window)->PressButton(IDCANCEL);
    });
    displayer.Show(screen.get(), nullptr);
    EXPECT_EQ(opened, 0);
}

// Previews an edit that is typed but not stored, tries a second preview meanwhile, and then
// cancels the sheet. Three archives are compared: before the sheet opens, while the preview shows
// and after it has closed.
TEST_F(ElementPagesTest, PreviewShowsAnUnsavedEditAndTheSheetsCancelStillPutsTheScreenBack) {
    // The services have to be in place before the Preview button is pressed.
    InstallScreenPreviewServices();
    auto screen = MakeScreen(Kinds()[0], {0});
    const std::vector<uint8_t> before = Archived(*screen);
    const QString edit = QStringLiteral("Choose the parts to install.");
    std::string shown;
    std::vector<uint8_t> whilePreviewing, afterPreview;
    int previewWindows = 0;
    // The starting values are the opposite of what is expected, so a handler that doesn't run
    // fails the test.
    bool busyWhileShown = false, busyAfter = true, sheetOpen = false;
    QString pageAfter;
    CScreenPropertiesDisplayer displayer;
    WhenModalShown([&](QWidget* window) {
        auto* sheet = static_cast<CScreenPropsPropertySheet*>(window);
        sheet->SetActivePage(0);
        auto* page = dynamic_cast<CScreenPropsCheckBoxes*>(sheet->GetPage(0));
        ASSERT_TRUE(page);
        // Typed, not yet stored: the page is neither left nor saved.
        page->TopInstructions()->setText(edit);
        // Has to be set up before the click below, which returns only when the preview has closed.
        WhenPreviewShown(sheet, [&](CScreenCanvasWnd* canvas) {
            busyWhileShown = sheet->IsPreviewing();
            // A second Preview while one shows is refused.
            sheet->GetPreviewButton()->click();
            previewWindows = int(sheet->findChildren<CScreenCanvasWnd*>().size());
            whilePreviewing = Archived(*screen);
            // Looks at the screen the canvas holds, not at the one being edited, as this is what
            // the preview really shows.
            const auto* top = dynamic_cast<const CVRKCtrlStaticText*>(canvas->GetScreen()->FindControl(203));
            shown = top ? top->GetText() : "(no top instructions)";
            // The caption's close box.
            canvas->close();
        });
        // Blocks here while the preview runs; the lines after it see the sheet once the canvas is
        // closed.
        sheet->GetPreviewButton()->click();
        busyAfter = sheet->IsPreviewing();
        afterPreview = Archived(*screen);
        pageAfter = page->TopInstructions()->text();
        sheetOpen = sheet->isVisible();
        sheet->PressButton(IDCANCEL);
    });
    EXPECT_EQ(displayer.Show(screen.get(), nullptr), IDCANCEL);

    // The text is plain ASCII, so its UTF-8 form is the same as the bytes the control holds.
    EXPECT_EQ(shown, edit.toStdString());
    EXPECT_TRUE(busyWhileShown);
    EXPECT_EQ(previewWindows, 1);
    EXPECT_FALSE(busyAfter);
    // The preview worked on a copy: the screen, holding the page's edit, is as it was.
    EXPECT_NE(whilePreviewing, before);
    EXPECT_EQ(afterPreview, whilePreviewing);
    EXPECT_TRUE(sheetOpen);
    EXPECT_EQ(pageAfter, edit);
    // Previewing stored the page's edit in the screen, and the sheet's Cancel must take that back
    // as well.
    EXPECT_EQ(Archived(*screen), before);
}

} // namespace
