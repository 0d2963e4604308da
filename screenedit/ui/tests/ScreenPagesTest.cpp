/*
 * Tests the dialogs that edit a project's screens: the property sheet of one screen, the page that
 * lists screens, the page for the screen shown while installing, and the sheet that joins them.
 * Most tests build a page or sheet on the fixture's document and list, act through its controls or
 * commands, and then check the screens themselves. Modal sheets block, so WhenModalShown is armed
 * first and its callback does the edits and presses the closing button. Prompts are answered and
 * recorded by the gallery fixture's m_prompt.
 */
#include "screenedit/ScreenListEdits.h"
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/AddScreenGallery.h"
#include "screenedit/ui/CreateScreenDialog.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsAttributes.h"
#include "screenedit/ui/ScreenTypePages.h"
#include "screenedit/ui/ScreensManagerPage.h"
#include "screenedit/ui/ScreensSheet.h"
#include "screenedit/ui/ScreensWhileInstallingPage.h"

#include "common/ClipboardText.h"
#include "common/ui/QNXTPopupButton.h"
#include "common/ui/VRKEdit.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "screens/VRKScreenStaticText.h"
#include "screens/ui/PreviewServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Several rounds, since handling one event can post further ones, such as a paint after a layout.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The screen in its stored form, so that two states can be compared in everything Serialize
// writes.
std::vector<uint8_t> ArchiveBytes(CVRKScreenBase& screen) {
    std::vector<uint8_t> bytes;
    CArchive store(bytes, CArchive::store);
    screen.Serialize(store);
    return bytes;
}

// A page standing in for a screen type's own page.
class CTypePage : public CPropertyPage {
public:
    // It has no controls. Its use is to take the first place in the sheet and so move the
    // Attributes page to index 1.
    CTypePage() : CPropertyPage("Static Text") {}
};

class ScreenPagesTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        // Real Static Text screens, with their navigation buttons.
        RegisterScreenType(100, &CVRKScreenStaticText::Create);
        for (const char* name : {"Welcome", "Ready", "Finish"})
            m_list.AddTail(MakeScreen(name));
    }
    // Page registrations are shared by the tests of the process. One test replaces the page for
    // type 100, so the built-in one is put back for those that follow.
    void TearDown() override {
        RegisterScreenTypePage(100, BuiltInScreenTypePages().at(100));
        GalleryTest::TearDown();
    }
    // Gives the screen the document's languages, which the tests need for texts in two languages.
    // The callers hand the returned pointer straight to a list.
    CVRKScreenBase* MakeScreen(const std::string& name) {
        CVRKScreenBase* screen = CVRKScreenStaticText::Create(false);
        screen->SetName(name);
        screen->UpdateLanguages(&m_doc->m_Languages);
        return screen;
    }
    // Reading a text switches the screen's language manager to that language and leaves it there,
    // so this changes the screen's state. In this test project 9 is English and 7 is German.
    std::string Text(CVRKScreenBase& screen, int primary, const std::string& id) {
        screen.GetLanguageManager().SelectLanguage(primary, {1});
        return screen.GetLanguageManager().GetMessage(id);
    }
    // The Attributes page, made the active page.
    static CScreenPropsAttributes* AttributesPage(QWidget* sheet) {
        // The page is searched for by type because its index varies: a type page may stand before
        // it. Null means that the sheet has no such page.
        auto* pages = static_cast<CPropertySheet*>(sheet);
        for (int i = 0; i < pages->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CScreenPropsAttributes*>(pages->GetPage(i))) {
                pages->SetActivePage(i);
                return page;
            }
        return nullptr;
    }
    // Shows another language in the page's picker as the user does: the list drops down, then
    // the choice is made.
    static void ChooseLanguage(CScreenPropsAttributes& page, int index) {
        // The order matters: the drop-down signal reports the language still shown, and the choice
        // follows. setCurrentIndex alone doesn't emit activated in Qt, so that signal is sent by
        // hand.
        emit page.LanguagePicker()->languageDropDown(page.LanguagePicker()->GetSelectedLanguage());
        page.LanguagePicker()->setCurrentIndex(index);
        emit page.LanguagePicker()->activated(index);
    }

    CObjectList<CVRKScreenBase> m_list;
};

TEST_F(ScreenPagesTest, CancelPutsTheScreenBackAndOkKeepsTheLastPage) {
    CVRKScreenBase& screen = *m_list[0];
    // The sheet opens and closes on the Attributes page, so the page it keeps stays the same.
    screen.SetLastPropertyPage(1);
    const std::vector<uint8_t> before = ArchiveBytes(screen);
    CScreenPropertiesDisplayer displayer;
    // The names include the edited screen's own, which must not count as a duplicate of itself.
    displayer.m_namesInUse = GetScreenNames(m_list);
    WhenModalShown([&](QWidget* sheet) {
        CScreenPropsAttributes* page = AttributesPage(sheet);
        ASSERT_TRUE(page);
        page->ScreenIDEdit()->setText("Changed");
        ChooseLanguage(*page, 1);
        page->ButtonText(100)->setText("Weiter");
        ChooseLanguage(*page, 0);
        page->ButtonText(100)->setText("Onward");
        page->BannerButton(1)->click();
        // The banner choice reaches the screen while the sheet is still open. Cancel therefore
        // can't just drop the page's contents: it has to put the screen back.
        EXPECT_EQ(screen.GetBannerStyle(), 1);
        static_cast<CPropertySheet*>(sheet)->PressButton(IDCANCEL);
    });
    EXPECT_EQ(displayer.Show(&screen, nullptr), IDCANCEL);
    // Covers the name, the button texts in both languages and the banner in a single comparison.
    EXPECT_EQ(ArchiveBytes(screen), before);
    // With no screen there is nothing to show. The call returns at once, so no modal callback is
    // armed for it.
    EXPECT_EQ(displayer.Show(nullptr, nullptr), IDCANCEL);

    // With a type page first, OK on the Attributes page opens that page first next time.
    screen.SetLastPropertyPage(0);
    RegisterScreenTypePage(100, [](CVRKScreenBase&) -> CPropertyPage* { return new CTypePage; });
    WhenModalShown([&](QWidget* sheet) {
        auto* pages = static_cast<CPropertySheet*>(sheet);
        // The registered type page adds one page in front, and the Attributes page moves to index
        // 1.
        ASSERT_EQ(pages->GetPageCount(), 3);
        // The stored page 0 now means the type page, so the sheet opens there.
        EXPECT_EQ(pages->GetActiveIndex(), 0);
        pages->SetActivePage(1);
        AttributesPage(sheet)->ScreenIDEdit()->setText("Renamed");
        pages->PressButton(IDOK);
    });
    EXPECT_EQ(displayer.Show(&screen, nullptr), IDOK);
    EXPECT_EQ(screen.GetName(), "Renamed");
    // Starts at -1, so the check below also fails if the sheet never opens.
    int opened = -1;
    WhenModalShown([&](QWidget* sheet) {
        opened = static_cast<CPropertySheet*>(sheet)->GetActiveIndex();
        static_cast<CPropertySheet*>(sheet)->PressButton(IDCANCEL);
    });
    // Closed with Cancel: this opening serves just to see which page the previous OK stored.
    displayer.Show(&screen, nullptr);
    EXPECT_EQ(opened, 1);
}

TEST_F(ScreenPagesTest, TheAttributesPageKeepsEachLanguagesTextsAndRefusesAnotherScreensName) {
    CVRKScreenBase& screen = *m_list[0];
    CScreenPropertiesDisplayer displayer;
    displayer.m_namesInUse = GetScreenNames(m_list);
    bool stayed = false;
    std::string englishAgain, germanAgain;
    bool topEnables = false, sideDisables = false;
    WhenModalShown([&](QWidget* sheet) {
        CScreenPropsAttributes* page = AttributesPage(sheet);
        // Each language gets a text, and then both are visited again. A page that forgot to store
        // the texts on a switch would show the wrong one on the way back.
        ChooseLanguage(*page, 0);
        page->ButtonText(100)->setText("Next please");
        ChooseLanguage(*page, 1);
        page->ButtonText(100)->setText("Weiter bitte");
        ChooseLanguage(*page, 0);
        englishAgain = page->ButtonText(100)->text().toStdString();
        ChooseLanguage(*page, 1);
        germanAgain = page->ButtonText(100)->text().toStdString();

        page->BannerButton(1)->click();
        // Button 1 selects the banner style without a header, so both header fields must be off.
        // Button 0 turns them on again.
        sideDisables = !page->HeaderEdit()->isEnabled() && !page->SubheaderEdit()->isEnabled();
        page->BannerButton(0)->click();
        topEnables = page->HeaderEdit()->isEnabled() && page->SubheaderEdit()->isEnabled();

        // Ready belongs to the second screen of the list, so OK must refuse it and leave the sheet
        // open.
        page->ScreenIDEdit()->setText("Ready");
        static_cast<CPropertySheet*>(sheet)->PressButton(IDOK);
        // Read directly after the refused OK, because the second OK closes the sheet.
        stayed = sheet->isVisible();
        // The screen's own name is also among the names in use, yet OK has to accept it.
        page->ScreenIDEdit()->setText("Welcome");
        static_cast<CPropertySheet*>(sheet)->PressButton(IDOK);
    });
    EXPECT_EQ(displayer.Show(&screen, nullptr), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(SawMessage("That Screen ID has already been used during this screen stage.", "Duplicate Screen ID"));
    // One message in total: the second OK gave none.
    EXPECT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(englishAgain, "Next please");
    EXPECT_EQ(germanAgain, "Weiter bitte");
    EXPECT_TRUE(sideDisables);
    EXPECT_TRUE(topEnables);
    // Both texts reach the screen with a single OK, although one language was showing at the time.
    EXPECT_EQ(Text(screen, 9, "IDS_CTRL_BUTTON_NEXT"), "Next please");
    EXPECT_EQ(Text(screen, 7, "IDS_CTRL_BUTTON_NEXT"), "Weiter bitte");
    // The buttons are not numbered like the styles: button 0 was clicked last and stands for style
    // 2, while button 1 stands for style 1.
    EXPECT_EQ(screen.GetBannerStyle(), 2);

    // The progress screens get the page with the Cancel row alone; other codes get none.
    for (int type : {130, 155, 175, 100, 170}) {
        CGalleryTestScreen other(type);
        // The page belongs to no sheet here, so the test has to delete it.
        std::unique_ptr<CPropertyPage> page(displayer.CreateAttributesPage(other));
        auto* attributes = dynamic_cast<CScreenPropsAttributes*>(page.get());
        ASSERT_TRUE(attributes) << type;
        // Of the five codes, 130, 155 and 175 expect the progress page, and 100 and 170 the
        // ordinary one.
        const bool progress = type != 100 && type != 170;
        EXPECT_EQ(dynamic_cast<CScreenPropsAttributesProgress*>(attributes) != nullptr, progress) << type;
        // ButtonText gives null for a row the page lacks. The progress page has no row 100, but
        // row 102 exists on both kinds.
        EXPECT_EQ(attributes->ButtonText(100) == nullptr, progress) << type;
        EXPECT_TRUE(attributes->ButtonText(102)) << type;
    }
    CGalleryTestScreen unknown(180);
    EXPECT_EQ(displayer.CreateAttributesPage(unknown), nullptr);
}

class CTestManagerPage : public CScreensManagerPage {
public:
    using CScreensManagerPage::CScreensManagerPage;
    // OnInitDialog normally runs when a sheet shows the page. Opening it up here lets a test fill
    // the page and use its commands without a sheet.
    bool Init() { return OnInitDialog(); }
};

TEST_F(ScreenPagesTest, TheListPageEditsTheListWithUndo) {
    // Held by pointer so that the page can be destroyed in the middle of the test, which is when
    // it stores its column widths.
    auto page = std::make_unique<CTestManagerPage>(*m_doc, m_list, "Before Installing", kGalleryBeforeInstalling);
    page->Init();
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{0}));
    EXPECT_FALSE(page->IsCommandEnabled(ID_SCREENS_UNDO));

    // Commands by selection: none, one, two.
    const int commands[] = {ID_SCREENS_REMOVE, ID_SCREENS_MOVE_DOWN, ID_SCREENS_PROPERTIES, ID_SCREENS_PREVIEW};
    const std::vector<std::vector<int>> selections = {{}, {0}, {0, 1}};
    // One line for each selection, one column for each command. Remove works on several screens at
    // once, while moving, properties and preview need exactly one. Screen 0 can move down because
    // others follow it.
    const bool expected[3][4] = {{false, false, false, false}, {true, true, true, true}, {true, false, false, false}};
    for (size_t s = 0; s < selections.size(); ++s) {
        page->SelectRows(selections[s]);
        for (size_t c = 0; c < std::size(commands); ++c)
            EXPECT_EQ(page->IsCommandEnabled(commands[c]), expected[s][c]) << commands[c] << " with " << s;
    }
    // Two rows are still selected from the last pass, so the button must be off like its command.
    EXPECT_FALSE(page->Button(ID_SCREENS_PROPERTIES)->isEnabled());

    // Copy Welcome and Finish, paste before the focused selected row (Ready).
    page->SelectRows({0, 2});
    page->OnCommand(ID_SCREENS_COPY);
    EXPECT_TRUE(ClipboardTextHasElement("VRK7_CB_SCREENS"));
    page->SelectRows({1});
    page->OnCommand(ID_SCREENS_PASTE);
    // A pasted name that is already taken gets a number: Welcome becomes Welcome 01, and the next
    // paste gives Welcome 02. The copies go in before row 1 and keep their own order.
    EXPECT_EQ(GetScreenNames(m_list),
              (std::vector<std::string>{"Welcome", "Welcome 01", "Finish 01", "Ready", "Finish"}));
    // The pasted rows are selected, not the row they were put in front of.
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(page->List()->GetShownText(1, 1), "Static Text");
    // With nothing selected there is no row to insert before, so the copies go to the end, at rows
    // 5 and 6.
    page->SelectRows({});
    page->OnCommand(ID_SCREENS_PASTE);
    EXPECT_EQ(GetScreenNames(m_list)[5], "Welcome 02");
    EXPECT_EQ(GetScreenNames(m_list)[6], "Finish 02");

    // Remove, then Undo brings it back.
    page->SelectRows({3});
    page->OnCommand(ID_SCREENS_REMOVE);
    EXPECT_EQ(m_list.GetCount(), 6u);
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_TRUE(page->IsCommandEnabled(ID_SCREENS_UNDO));
    page->OnCommand(ID_SCREENS_UNDO);
    // The screen returns to its old row 3 and not to the end of the list.
    EXPECT_EQ(GetScreenNames(m_list)[3], "Ready");
    EXPECT_EQ(page->List()->GetItemCount(), 7);

    // A dragged row: row 0 below row 2, then row 3 to the top.
    page->OnRowsDropped(3, 0);
    // The first argument is the row to insert before, the second the dragged row. Row 0 put before
    // row 3 ends at row 2, because taking it out moves the rows in between up by one.
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(GetScreenNames(m_list)[2], "Welcome");
    // Row 3 is Ready at this point. Moving up needs no such correction, so it ends exactly at row
    // 0.
    page->OnRowsDropped(0, 3);
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{0}));
    EXPECT_EQ(GetScreenNames(m_list)[0], "Ready");

    // Alt+Down moves the selected screen.
    page->OnCommand(ID_SCREENS_MOVE_DOWN);
    EXPECT_EQ(GetScreenNames(m_list)[1], "Ready");
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{1}));

    // The column widths are kept when the page goes.
    page->List()->SetColumnWidth(0, 201);
    // Destroying the page is what writes the widths, so the profile is read after this.
    page.reset();
    EXPECT_EQ(GetProfileInt("ScreenManager", "Col0", 0), 201);
    // The fallback passed here is 0, so reading 125 shows that the untouched column was written
    // too.
    EXPECT_EQ(GetProfileInt("ScreenManager", "Col1", 0), 125);
}

TEST_F(ScreenPagesTest, CreateScreenOffersTheBuiltInTypesAndRefusesANameInUse) {
    CTestManagerPage page(*m_doc, m_list, "Before Installing", kGalleryBeforeInstalling);
    page.Init();
    std::vector<std::string> types;
    bool stayed = false;
    WhenModalShown([&](QWidget* window) {
        auto* dialog = static_cast<CCreateScreenDialog*>(window);
        for (int i = 0; i < dialog->TypeList()->count(); ++i)
            types.push_back(dialog->TypeList()->itemText(i).toStdString());
        // The name proposed when the dialog opens.
        EXPECT_EQ(dialog->NameEdit()->text(), "Screen ID");
        dialog->NameEdit()->setText("Ready");
        // Ready is already in the list, so accept must show the message and leave the dialog open
        // for the second attempt.
        static_cast<QDialog*>(dialog)->accept();
        stayed = dialog->isVisible();
        dialog->TypeList()->setCurrentIndex(dialog->TypeList()->findText("Static Text"));
        dialog->NameEdit()->setText("Notes");
        static_cast<QDialog*>(dialog)->accept();
    });
    page.CreateScreen();
    ASSERT_EQ(types.size(), 14u);
    EXPECT_EQ(types.front(), "Buttons");
    // The combo box was read from top to bottom, so this checks the order in which the user sees
    // the types.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(SawMessage("That screen name already exists.  Choose a unique name", ""));
    // The refused attempt must have added nothing: three screens and the new one make four, with
    // Notes at the end.
    ASSERT_EQ(m_list.GetCount(), 4u);
    EXPECT_EQ(m_list[3]->GetName(), "Notes");
    EXPECT_EQ(m_list[3]->GetType(), 100);
    // The new screen has the two languages of the document, so it can be edited in both from the
    // start.
    EXPECT_EQ(m_list[3]->GetLanguages().GetCount(), 2u);
    EXPECT_EQ(page.List()->GetItemCount(), 4);
}

// Lets a test initialise the page without a sheet and click its progress box as a user would.
class CTestWhilePage : public CScreensWhileInstallingPage {
public:
    using CScreensWhileInstallingPage::CScreensWhileInstallingPage;
    bool Init() { return OnInitDialog(); }
    void Click() { ShowProgressBox()->click(); }
};

TEST_F(ScreenPagesTest, TheWhilePageReplacesItsScreenAndShowsWhenThereIsNone) {
    CDuringInstallingScreenData data;
    // Built while the data holds no screen. A second page is made on the same data once a screen
    // has been added.
    CTestWhilePage empty(*m_doc, data, false, "While Installing");
    empty.Init();
    EXPECT_EQ(empty.NameEdit()->text(), "No screen has been configured");

    data.GetScreens().AddTail(MakeScreen("Copying"));
    // Puts a Progress entry into the gallery for the replacement below to choose.
    WriteGalleryFile(3, "Progress/Progress.dat", "Progress", "16");
    CTestWhilePage page(*m_doc, data, false, "While Installing");
    page.Init();
    EXPECT_EQ(page.NameEdit()->text(), "Copying");
    EXPECT_TRUE(page.Group()->isEnabled());
    // The click clears the progress flag and disables the group. The second click turns both back
    // on before Replace is tried.
    page.Click();
    EXPECT_EQ(page.m_bShowProgress, 0);
    EXPECT_FALSE(page.Group()->isEnabled());
    page.Click();

    // Replace asks first; Cancel keeps the screen. A chosen file that no longer reads puts the
    // old screen back.
    const auto choose = [&](bool spoil) {
        WhenModalShown([&, spoil](QWidget* window) {
            auto* gallery = static_cast<CAddScreenGallery*>(window);
            // Whatever the gallery selected on opening is cleared first, so that Progress is the
            // one screen chosen.
            gallery->List()->clearSelection();
            gallery->List()->findItems(QStringLiteral("Progress"), Qt::MatchExactly).front()->setSelected(true);
            // The file is cut short after the gallery has listed it and before the choice is
            // accepted. The entry can thus be chosen, but reading it fails.
            if (spoil)
                m_t.Write("bin/Screens/Progress/Progress.dat", "<VRK7ScreenData><Name>Progress");
            static_cast<QDialog*>(gallery)->accept();
        });
        page.Replace();
    };
    // The answer is queued before the call, because the prompt comes up inside Replace.
    m_prompt.QueueAnswer(IDCANCEL);
    choose(false);
    EXPECT_EQ(data.GetScreens()[0]->GetName(), "Copying");
    EXPECT_TRUE(SawMessage("Warning: Selecting a different screen from the gallery will overwrite your current screen "
                           "with its settings.",
                           "Confirm"));
    m_prompt.QueueAnswer(IDOK);
    choose(true);
    EXPECT_TRUE(SawMessage("Failed to add screen.", "Error"));
    // Still one screen after the failed read: the old one is neither lost nor joined by a broken
    // one.
    ASSERT_EQ(data.GetScreens().GetCount(), 1u);
    EXPECT_EQ(data.GetScreens()[0]->GetName(), "Copying");

    // Writes a readable file again, since the previous step left it spoiled.
    WriteGalleryFile(3, "Progress/Progress.dat", "Progress", "16");
    m_prompt.QueueAnswer(IDOK);
    choose(false);
    // The new screen takes the place of the old one, so the count stays at 1.
    ASSERT_EQ(data.GetScreens().GetCount(), 1u);
    EXPECT_EQ(data.GetScreens()[0]->GetName(), "Progress");
    EXPECT_EQ(page.NameEdit()->text(), "Progress");
}

TEST_F(ScreenPagesTest, TheScreensSheetsListPageShowsTheSelectedScreensThumbnail) {
    InstallScreenPreviewServices();
    CPropertySheet sheet("Screens");
    auto* page = new CScreensManagerPage(*m_doc, m_list, "Before Installing", kGalleryBeforeInstalling);
    // Set before the sheet is shown, as the page selects this row when it opens.
    page->m_nLastSelected = 1;
    sheet.AddPage(page);
    sheet.resize(720, 420);
    sheet.show();
    Settle();
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{1}));
    const CScreenPreviewData* shown = page->Thumbnail()->GetCurrent();
    ASSERT_TRUE(shown);
    // Compared by the screen's identity and not by its name, so the thumbnail is tied to this very
    // screen.
    EXPECT_EQ(shown->m_nScreen, m_list[1]->GetIdentity());
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    // Saved for viewing. The test checks that the picture could be written, not its contents.
    EXPECT_TRUE(sheet.grab().save(folder + "/screens-list-page.png"));
    sheet.close();
}

TEST_F(ScreenPagesTest, DraggingARowReordersTheScreensWithAnUndoState) {
    CPropertySheet sheet("Screens");
    auto* page = new CScreensManagerPage(*m_doc, m_list, "Before Installing", kGalleryBeforeInstalling);
    sheet.AddPage(page);
    sheet.resize(720, 420);
    sheet.show();
    Settle();
    CScreensListCtrl& list = *page->List();
    // The drag functions are given points in global coordinates, as a mouse drag would supply
    // them. The row is looked up on each call, so the point is right for the current order.
    const auto rowCentre = [&](int row) {
        return list.viewport()->mapToGlobal(list.visualItemRect(list.topLevelItem(row)).center());
    };
    // Welcome dropped on Finish goes before it.
    list.BeginDrag(0);
    list.DragMoveTo(rowCentre(2));
    list.DropAt(rowCentre(2));
    // Welcome goes in before Finish at row 2. Once its old row 0 is gone that place is row 1, and
    // the selection follows it there.
    EXPECT_EQ(GetScreenNames(m_list), (std::vector<std::string>{"Ready", "Welcome", "Finish"}));
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(list.GetShownText(1, 0), "Welcome");
    ASSERT_TRUE(page->IsCommandEnabled(ID_SCREENS_UNDO));
    page->OnCommand(ID_SCREENS_UNDO);
    EXPECT_EQ(GetScreenNames(m_list), (std::vector<std::string>{"Welcome", "Ready", "Finish"}));
    sheet.close();
}

TEST_F(ScreenPagesTest, TheSheetsReopenWithTheSizeTheyWereLeftWith) {
    // The sheet edits the document's own list, not m_list, so that list gets a known content
    // first.
    m_doc->m_BeforeInstallingScreens.RemoveAll();
    m_doc->m_BeforeInstallingScreens.AddTail(MakeScreen("Welcome"));
    const auto resizeThen = [](int button, QSize size) {
        // Button and size are captured by value: this lambda has returned long before the callback
        // runs inside the modal sheet.
        WhenModalShown([=](QWidget* window) {
            window->resize(size);
            static_cast<CPropertySheet*>(window)->PressButton(button);
        });
    };
    QSize reopened;
    // Reads the size on opening and then cancels, with no resize of its own.
    const auto measure = [&] {
        WhenModalShown([&](QWidget* window) {
            reopened = window->size();
            static_cast<CPropertySheet*>(window)->PressButton(IDCANCEL);
        });
    };
    int page = 0;
    // Sizes that fit the test's screen: a larger one would reopen fitted to the screen.
    resizeThen(IDOK, QSize(711, 533));
    ShowScreensSheet(*m_doc, false, page, nullptr);
    measure();
    ShowScreensSheet(*m_doc, false, page, nullptr);
    EXPECT_EQ(reopened, QSize(711, 533));

    CScreenPropertiesDisplayer displayer;
    // This sheet is left with Cancel: the size is kept even though edits would be dropped.
    resizeThen(IDCANCEL, QSize(655, 477));
    displayer.Show(m_list[0], nullptr);
    measure();
    displayer.Show(m_list[0], nullptr);
    EXPECT_EQ(reopened, QSize(655, 477));
}

TEST_F(ScreenPagesTest, TheScreensSheetPutsEveryListBackOnCancelAndKeepsTheEditsOnOk) {
    for (const bool uninstall : {false, true}) {
        SCOPED_TRACE(uninstall ? "Uninstall Screens" : "Screens");
        // References to the lists of the installation or the uninstallation, so one body of steps
        // checks both sheets on the document's real data.
        CObjectList<CVRKScreenBase>& beforeList =
            uninstall ? m_doc->m_UninstallData.BeforeScreens : m_doc->m_BeforeInstallingScreens;
        CObjectList<CVRKScreenBase>& afterList =
            uninstall ? m_doc->m_UninstallData.AfterScreens : m_doc->m_AfterInstallingScreens;
        CDuringInstallingScreenData& during =
            uninstall ? m_doc->m_UninstallData.DuringScreens : m_doc->m_DuringInstallingScreens;
        // Every list gets known contents in each pass, whatever the fixture or an earlier pass
        // left behind.
        beforeList.RemoveAll();
        afterList.RemoveAll();
        during.GetScreens().RemoveAll();
        during.m_nShowProgress = 1;
        for (const char* name : {"Welcome", "License", "Ready"})
            beforeList.AddTail(MakeScreen(name));
        afterList.AddTail(MakeScreen("Finish"));
        during.GetScreens().AddTail(MakeScreen("Copying"));
        // The row to select on opening: entry 0 belongs to the Screens sheet, entry 2 to Uninstall
        // Screens. Row 1 is License.
        m_doc->m_ScreensDlgState[uninstall ? 2 : 0] = 1;

        // Move the selected before screen up, remove the one then selected, clear the progress
        // flag, and leave with BUTTON.
        const auto edit = [&](int button) {
            // The button is captured by value because edit returns before ShowScreensSheet runs
            // the callback.
            WhenModalShown([button](QWidget* window) {
                auto* sheet = static_cast<CPropertySheet*>(window);
                // The before, while and after pages are the last three. Counting from the end
                // works whether or not other pages stand in front of them.
                const int first = sheet->GetPageCount() - 3;
                auto* before = dynamic_cast<CScreensManagerPage*>(sheet->GetPage(first));
                ASSERT_TRUE(before);
                // Checked in all three openings, so it also shows that the two cancelled ones
                // didn't store the changed selection.
                EXPECT_EQ(before->GetSelectedRows(), (std::vector<int>{1}));
                // Cancel puts every list back, so no Apply is offered that it would take back.
                QPushButton* apply = sheet->GetButton(ID_APPLY_NOW);
                EXPECT_TRUE(apply == nullptr || !apply->isVisible());
                // License moves from row 1 to row 0 and stays selected, so the Remove below takes
                // out License and not Welcome.
                before->OnCommand(ID_SCREENS_MOVE_UP);
                EXPECT_EQ(before->GetSelectedRows(), (std::vector<int>{0}));
                before->OnCommand(ID_SCREENS_REMOVE);
                sheet->SetActivePage(first + 1);
                static_cast<CScreensWhileInstallingPage*>(sheet->GetPage(first + 1))->ShowProgressBox()->click();
                sheet->PressButton(button);
            });
        };
        int page = 0;
        // A clean starting point, since filling the lists is not the change under test.
        m_doc->SetModifiedFlag(false);
        edit(IDCANCEL);
        EXPECT_FALSE(ShowScreensSheet(*m_doc, uninstall, page, nullptr));
        EXPECT_EQ(GetScreenNames(beforeList), (std::vector<std::string>{"Welcome", "License", "Ready"}));
        EXPECT_EQ(during.GetScreens()[0]->GetName(), "Copying");
        EXPECT_EQ(afterList[0]->GetName(), "Finish");
        EXPECT_EQ(during.m_nShowProgress, 1);
        // The edits inside the sheet may mark the project as modified, so Cancel must restore the
        // flag along with the lists.
        EXPECT_FALSE(m_doc->IsModified()) << "Cancel leaves a project that did not change unmarked";

        // The opposite start: clearing the flag on every Cancel would pass the first check but
        // lose earlier unsaved changes here.
        m_doc->SetModifiedFlag(true);
        edit(IDCANCEL);
        EXPECT_FALSE(ShowScreensSheet(*m_doc, uninstall, page, nullptr));
        EXPECT_TRUE(m_doc->IsModified()) << "and a project changed before stays marked";

        m_doc->SetModifiedFlag(false);
        edit(IDOK);
        EXPECT_TRUE(ShowScreensSheet(*m_doc, uninstall, page, nullptr));
        // The same edits as before, now kept: License is gone and the other two remain in their
        // order.
        EXPECT_EQ(GetScreenNames(beforeList), (std::vector<std::string>{"Welcome", "Ready"}));
        EXPECT_EQ(during.m_nShowProgress, 0);
        // OK stores the selection it was left with, row 0 after the move and the removal, for the
        // next opening.
        EXPECT_EQ(m_doc->m_ScreensDlgState[uninstall ? 2 : 0], 0);
        EXPECT_TRUE(m_doc->IsModified());
    }
}

} // namespace
