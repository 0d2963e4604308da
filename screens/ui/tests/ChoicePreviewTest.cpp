/*
 * Drives radio buttons, check boxes and list boxes of a screen preview with mouse and key events
 * and compares the windows' state, the messages sent and the pixels drawn. Tests of a whole screen
 * add controls to a CChoiceScreen, call Show to get their windows, find a window by its control's
 * id and read the messages from the screen's m_messages. Closing the controller writes the
 * windows' state back, so what a control holds at the end is read after Close, while the screen
 * that owns it still lives. Tests of the list window alone build it on a bare host widget, with no
 * screen behind it.
 */
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/ui/VRKCheckBox.h"
#include "screens/ui/VRKListBox.h"
#include "platform/qt/QtFont.h"
#include "screens/ui/tests/PreviewFixture.h"
#include "screens/ui/tests/PreviewPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A Static Text screen with choice controls below its heading.
class CChoiceScreen : public CControlsTestScreen {
public:
    CChoiceScreen() : CControlsTestScreen("Choices", "Options", "Choose what to install.", "Pick your options") {}
};

// A click where a user could make one: a point outside the window (or a window with no area)
// would never reach it, so such a click is a fault of the test.
void Click(QWidget* widget, QPoint at = {4, 4}, bool twice = false) {
    // A failed ASSERT leaves just this function: no event is sent, the failure is recorded and the
    // calling test goes on.
    ASSERT_TRUE(widget->rect().contains(at)) << "the point lies outside the window's " << widget->width() << "x"
                                             << widget->height() << " pixels";
    // The last argument is the set of buttons held down once the event has happened: the left one
    // for a press, none for a release.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt delivers the second press of a double click as a double-click event, so the whole
    // sequence is press, release, double click, release, with no second plain press.
    if (twice) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    Settle();
}

// The press goes straight to the given widget, whichever one has the keyboard focus, and no
// release follows it.
void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    Settle();
}

class ChoicePreview : public PreviewFixture {
protected:
    // Three options of one group and one on its own.
    void AddRadios(CChoiceScreen& screen) {
        // The tops are 100, 120 and 140 for ids 604, 605 and 606. Each button carries the whole
        // range 604 to 606, from which a click knows what else to uncheck; 607 below is given no
        // range.
        for (int id : {604, 605, 606}) {
            const int top = 100 + 20 * (id - 604);
            screen.Add<CVRKCtrlRadioButton>(id, {20, top, 200, top + 18}, "Option " + std::to_string(id))
                ->SetRange(604, 606);
        }
        screen.Add<CVRKCtrlRadioButton>(607, {20, 170, 200, 188}, "Alone");
    }
};

// The answers come in the order of the ids. The window found is used without a check, so each id
// must belong to a radio button whose window exists, between Show and Close.
std::vector<bool> Checks(CVRKScreenBase& screen, std::initializer_list<int> ids) {
    std::vector<bool> checks;
    for (int id : ids)
        checks.push_back(WindowOf<CVRKRadioButton>(screen, id)->GetCheck());
    return checks;
}

} // namespace

TEST_F(ChoicePreview, RadioClickChecksItselfAndUnchecksTheRestOfItsRange) {
    auto screen = std::make_unique<CChoiceScreen>();
    AddRadios(*screen);
    Show(*screen);
    // 607 is checked first so that the clicks inside the group can show that they leave it alone.
    // Setting a check from code sends no message: the list compared at the end holds the four
    // clicks and nothing else.
    WindowOf<CVRKRadioButton>(*screen, 607)->SetCheck(true);
    Click(WindowOf(*screen, 605));
    EXPECT_EQ(Checks(*screen, {604, 605, 606, 607}), (std::vector<bool>{false, true, false, true}));
    Click(WindowOf(*screen, 604));
    // The second click finds 604 already checked. It must stay checked, not toggle as a check box
    // would.
    Click(WindowOf(*screen, 604));
    EXPECT_EQ(Checks(*screen, {604, 605, 606, 607}), (std::vector<bool>{true, false, false, true}));
    WindowOf<CVRKRadioButton>(*screen, 607)->SetCheck(false);
    Click(WindowOf(*screen, 607));
    EXPECT_EQ(Checks(*screen, {604, 605, 606, 607}), (std::vector<bool>{true, false, false, true}))
        << "a range of 0..0 checks only the button itself";
    EXPECT_EQ(screen->m_messages, (std::vector<std::string>{"605 110 e_Details={Checked = true;};",
                                                            "604 110 e_Details={Checked = true;};",
                                                            "604 110 e_Details={Checked = true;};",
                                                            "607 110 e_Details={Checked = true;};"}))
        << "clicking a checked option still reports it checked";
    m_controller.Close();
}

TEST_F(ChoicePreview, TabEntersTheGroupAtItsCheckedOptionAndArrowsMoveTheCheck) {
    auto screen = std::make_unique<CChoiceScreen>();
    AddRadios(*screen);
    // The checked option is the middle one, so landing on 605 shows that Tab looks for the check
    // and does not just take the first button of the group.
    static_cast<CVRKCtrlRadioButton*>(screen->FindControl(605))->SetChecked(true);
    // Hidden before Show, so that Tab cannot stop at the button outside the group.
    screen->FindControl(607)->SetVisible(0);
    Show(*screen);
    auto* cancel = WindowOf(*screen, NAV_BUTTON_CANCEL);
    cancel->setFocus();
    // The screen keeps a focused window of its own beside Qt's focus. Both are set to Cancel, so
    // the Tab starts from the same place in either view.
    screen->SetFocusedWindow(dynamic_cast<CPreviewWindow*>(cancel));
    Key(cancel, Qt::Key_Tab);
    // The screen hands back its own window type; the cast crosses over to the QWidget side of the
    // same object so that the pointers can be compared.
    QWidget* focused = dynamic_cast<QWidget*>(screen->GetFocusedWindow());
    EXPECT_EQ(focused, WindowOf(*screen, 605)) << "Tab lands on the checked option";
    // The arrow moves the check from 605 to 606 and reports it with the same 110 message as a
    // click.
    Key(WindowOf(*screen, 605), Qt::Key_Down);
    EXPECT_EQ(Checks(*screen, {604, 605, 606}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(screen->m_messages.back(), "606 110 e_Details={Checked = true;};");
    m_controller.Close();
}

TEST_F(ChoicePreview, CheckBoxDoubleClickTogglesTwiceAndTheStateGoesBackToTheControl) {
    auto screen = std::make_unique<CChoiceScreen>();
    // The pointer stays good after Close, because the control belongs to the screen and only its
    // window goes.
    auto* box = screen->Add<CVRKCtrlCheckBox>(1300, {20, 100, 200, 118}, "&Desktop icon");
    Show(*screen);
    auto* window = WindowOf<CVRKCheckBox>(*screen, 1300);
    ASSERT_TRUE(window);
    Click(window, {4, 4}, true);
    // Each press of the double click toggles once: checked, then unchecked again. The box
    // therefore starts the mnemonic step below unchecked.
    EXPECT_EQ(screen->m_messages, (std::vector<std::string>{"1300 110 e_Details={Checked = true;};",
                                                            "1300 110 e_Details={Checked = false;};"}));
    // The letter after the '&' of "&Desktop icon" is the mnemonic. It toggles the box a third
    // time, to checked, which is the state expected in the control after Close.
    EXPECT_EQ(m_controller.DispatchMnemonic('D'), 1);
    Settle();
    EXPECT_TRUE(window->GetCheck());
    m_controller.Close();
    EXPECT_EQ(box->GetChecked(), 1) << "the window's state was written back when it went";
}

TEST_F(ChoicePreview, LongCaptionMakesTheWindowAsWideAsTheControlArea) {
    auto screen = std::make_unique<CChoiceScreen>();
    const std::string caption(300, 'W');
    screen->Add<CVRKCtrlCheckBox>(1300, {20, 100, 60, 118}, caption);
    screen->Add<CVRKCtrlCheckBox>(1301, {20, 130, 300, 148}, "Short");
    auto* limited = screen->Add<CVRKCtrlCheckBox>(1302, {20, 160, 60, 178}, caption);
    // The control's rectangle is 40 pixels wide (20 to 60) and the caption far wider than 120, so
    // a width of 120 can come from nothing but this limit.
    limited->SetColumnWidthLimit(120);
    Show(*screen);
    EXPECT_EQ(WindowOf(*screen, 1300)->width(), screen->GetControlAreaRect().Width());
    // The expected width is the glyph, its gap, the measured caption and one pixel more. The
    // control's rectangle is 280 pixels wide, so the window has to shrink to reach it.
    const int shortWidth = GetCheckGlyphMetrics().width + GetCheckGlyphMetrics().gap +
                           GetTextMetrics().GetTextWidth(FromQFont(WindowOf(*screen, 1301)->font()), "Short") + 1;
    EXPECT_EQ(WindowOf(*screen, 1301)->width(), shortWidth) << "a short caption narrows the window";
    EXPECT_EQ(WindowOf(*screen, 1302)->width(), 120) << "a column's limit";
    m_controller.Close();
}

// A caption wider than the control area wraps onto the lines a window has the height for; in a
// window one line high it stays on one line, as before. Seen as the rows its ink reaches.
TEST_F(ChoicePreview, ALongCaptionWrapsOnlyInAWindowTallEnoughForItsLines) {
    auto screen = std::make_unique<CChoiceScreen>();
    const std::string caption = "Install the help files, the samples and the tools for every user of this computer "
                                "and keep them up to date";
    // Both buttons get the same caption and differ in height: 604 is 18 pixels high, 605 is 50.
    screen->Add<CVRKCtrlRadioButton>(604, {20, 100, 60, 118}, caption)->SetRange(604, 605);
    screen->Add<CVRKCtrlRadioButton>(605, {20, 130, 60, 180}, caption)->SetRange(604, 605);
    Show(*screen);
    const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
    // Gives the height of the caption's ink, from its topmost to its bottommost dark row: ink on
    // rows 3 to 14 gives 12. The columns of the glyph and its gap are skipped, or the button's
    // circle would count as text.
    const auto inkRows = [&](int id) {
        const QImage picture = WindowOf(*screen, id)->grab().toImage();
        // Both start outside the picture, so the first dark pixel found replaces them both.
        int top = picture.height(), bottom = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = glyph.width + glyph.gap; x < picture.width(); ++x)
                if (picture.pixelColor(x, y).lightness() < 110) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    // The limit is taken from the window's own font, so the test does not depend on which font the
    // machine has.
    const int line = GetTextMetrics().GetLineHeight(FromQFont(WindowOf(*screen, 604)->font()));
    EXPECT_EQ(WindowOf(*screen, 605)->width(), screen->GetControlAreaRect().Width());
    EXPECT_LE(inkRows(604), line) << "one line";
    EXPECT_GT(inkRows(605), line) << "more than one line";
    EXPECT_LE(inkRows(605), WindowOf(*screen, 605)->height());
    m_controller.Close();
}

TEST_F(ChoicePreview, ListReportsClicksAndGivesItsItemsBackWhenItGoes) {
    auto screen = std::make_unique<CChoiceScreen>();
    auto* list = screen->Add<CVRKCtrlListBox>(1400, {20, 100, 220, 200});
    list->SetListType(1);
    list->SetItemsFromText("Say \"hi\"\r\nBeta\r\nGamma");
    // Data and check marks are set on the control before Show, which copies them into the window's
    // rows.
    list->GetItems()[1].m_strData = "beta-data";
    list->GetItems()[2].m_nChecked = 1;
    Show(*screen);
    auto* window = WindowOf<CVRKListBox>(*screen, 1400);
    ASSERT_TRUE(window && window->IsCheckList());
    EXPECT_EQ(window->GetRowCheck(2), 1);
    // A row carries a number, not the string itself; the control turns the number back into its
    // text. Row 0 was given no data and carries 0.
    EXPECT_EQ(list->GetDataString(window->GetRowData(1)), "beta-data");
    EXPECT_EQ(window->GetRowData(0), 0u);

    // The item's rectangle is in the coordinates of the viewport, so the click must go to the
    // viewport and not to the list around it.
    const QRect first = window->visualItemRect(window->item(0));
    Click(window->viewport(), first.center());
    ASSERT_FALSE(screen->m_messages.empty());
    // The index in a message counts from 1, so row 0 is reported as 1, and the quotes inside the
    // text are escaped. A click on the text selects the row but does not check it.
    EXPECT_EQ(screen->m_messages.back(), "1400 110 e_Details={Index = 1;Text = \"Say "
                                         "\\\"hi\\\"\";Selected = true;Checked = false;};");
    EXPECT_NE(std::find(screen->m_messages.begin(), screen->m_messages.end(), "1400 130 e_Details=nil;"),
              screen->m_messages.end())
        << "the selection change";

    // This changes the window alone. After Close the control's first item must hold both the
    // selection from the click and this check, with the other items' data and marks kept.
    window->SetRowCheck(0, 1);
    m_controller.Close();
    ASSERT_EQ(list->GetItems().size(), 3u);
    EXPECT_EQ(list->GetItems()[0].m_nSelected, 1);
    EXPECT_EQ(list->GetItems()[0].m_nChecked, 1);
    EXPECT_EQ(list->GetItems()[1].m_strData, "beta-data");
    EXPECT_EQ(list->GetItems()[2].m_nChecked, 1);
}

TEST_F(ChoicePreview, ListExtentAndItemHeightFollowTheWidestTextAndOnlyGrow) {
    CScreenCanvasWnd host(nullptr);
    for (bool checkList : {false, true}) {
        CListWindowStyle style;
        style.checkList = checkList;
        // The list is a child of the host but lives on the stack. It is declared after the host
        // and so destroyed first, which keeps the host from deleting it.
        CVRKListBox list(&host, style, false);
        list.InsertRow(0, "short", 0);
        list.InsertRow(1, std::string(80, 'm'), 0);
        list.UpdateHorizontalExtent();
        const int widest = GetTextMetrics().GetTextWidth(FromQFont(list.font()), std::string(80, 'm'));
        // The extent is the widest row's text plus three border heights, and in a check list the
        // column of the boxes as well.
        EXPECT_EQ(list.GetHorizontalExtent(),
                  widest + 3 * GetSystemMetrics().GetBorderHeight() + (checkList ? CVRKListBox::CheckColumnWidth() : 0));
        list.SetItemHeight(30);
        // A smaller height after a larger one is ignored, so the height stays at 30.
        list.SetItemHeight(10);
        EXPECT_EQ(list.GetItemHeight(), 30);
    }
}

// Records the mouse presses a host receives.
class CPressRecorder : public QWidget {
public:
    std::vector<QPoint> m_presses;

protected:
    // The position is kept in this widget's own coordinates, so a press passed on by a child must
    // have been converted before it arrives.
    void mousePressEvent(QMouseEvent* event) override { m_presses.push_back(event->position().toPoint()); }
};

TEST_F(ChoicePreview, ListInDesignModePassesClicksOnRowsAndScrollBarsToItsHost) {
    CPressRecorder host;
    host.resize(400, 300);
    CVRKListBox list(&host, CListWindowStyle(), true);
    list.setGeometry(50, 40, 120, 80);
    // Thirty rows do not fit into 80 pixels, so the vertical scroll bar appears; the second click
    // below needs it.
    for (int i = 0; i < 30; ++i)
        list.InsertRow(i, "Row " + std::to_string(i), 0);
    host.show();
    Settle();
    const int scrollBefore = list.verticalScrollBar()->value();
    ASSERT_TRUE(list.verticalScrollBar()->isVisible());

    const QPoint row = list.visualItemRect(list.item(0)).center();
    Click(list.viewport(), row);
    QScrollBar* bar = list.verticalScrollBar();
    // A point near the lower end of the bar, where a click outside design mode would scroll the
    // list down.
    const QPoint onBar(bar->width() / 2, bar->height() - 4);
    Click(bar, onBar);

    // Exactly two presses, in the order of the clicks, each at the place on the host that lies
    // under the clicked point.
    EXPECT_EQ(host.m_presses,
              (std::vector<QPoint>{list.viewport()->mapTo(&host, row), bar->mapTo(&host, onBar)}));
    EXPECT_TRUE(list.selectedItems().isEmpty()) << "the row was not selected";
    EXPECT_EQ(list.verticalScrollBar()->value(), scrollBefore) << "the list did not scroll";
}

TEST_F(ChoicePreview, IndeterminateItemInTheScreensColoursShowsAnEmptyBox) {
    CScreenCanvasWnd host(nullptr);
    CListWindowStyle style;
    style.checkList = true;
    CVRKListBox list(&host, style, false);
    list.resize(200, 100);
    const COLORREF text = VrkRGB(0, 0, 0), background = VrkRGB(255, 255, 255);
    list.SetListColors(&text, &background);
    // Row 0 becomes indeterminate (2) and row 1 checked (1). Each row is added at the end, and the
    // index InsertRow returns names the row to mark.
    for (int check : {2, 1})
        list.SetRowCheck(list.InsertRow(list.GetRowCount(), "Item", 0), check);
    const QImage picture = list.viewport()->grab().toImage();
    const auto darkInBox = [&](int row) {
        const QRect item = list.visualItemRect(list.item(row));
        const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
        // Finds the top of the box, centred in the row: with a row of 20 and a glyph of 13 pixels
        // it lies (20 - 13 + 1) / 2 = 4 pixels down. The loops below stay inside the box's frame,
        // which is dark itself and would count as a mark.
        const int top = item.top() + (std::max(item.height(), 13) - glyph.height + 1) / 2;
        int dark = 0;
        for (int y = top + 3; y < top + glyph.height - 3; ++y)
            for (int x = item.left() + 4; x < item.left() + glyph.width - 2; ++x)
                dark += picture.pixelColor(x, y).lightness() < 100;
        return dark;
    };
    EXPECT_EQ(darkInBox(0), 0) << "indeterminate: no mark";
    EXPECT_GT(darkInBox(1), 3) << "checked: a mark";
}

TEST_F(ChoicePreview, PicturesOfChoicesInSystemAndCustomColours) {
    for (bool custom : {false, true}) {
        auto screen = std::make_unique<CChoiceScreen>();
        if (custom) {
            // The colours are set before Show, so the windows are created with them.
            CStyleData& style = screen->GetStyle();
            style.m_nCustomColors = 1;
            style.m_colors[STYLE_CLR_BODY_BG] = VrkRGB(230, 240, 255);
            style.m_colors[STYLE_CLR_FOOTER_BG] = VrkRGB(230, 240, 255);
            style.m_colors[STYLE_CLR_CTRL_BG] = VrkRGB(255, 255, 240);
            style.m_colors[STYLE_CLR_CTRL_TEXT] = VrkRGB(0, 0, 128);
            style.m_colors[STYLE_CLR_BODY_TEXT] = VrkRGB(0, 0, 96);
        }
        screen->Add<CVRKCtrlCheckBox>(1300, {20, 100, 200, 118}, "Desktop shortcut")->SetChecked(1);
        screen->Add<CVRKCtrlCheckBox>(1301, {20, 120, 200, 138}, "Start menu entry");
        for (int id : {604, 605})
            screen->Add<CVRKCtrlRadioButton>(id, {20, 150 + 20 * (id - 604), 200, 168 + 20 * (id - 604)},
                                             id == 604 ? "Typical" : "Custom")
                ->SetRange(604, 605);
        static_cast<CVRKCtrlRadioButton*>(screen->FindControl(604))->SetChecked(true);
        auto* plain = screen->Add<CVRKCtrlListBox>(1400, {230, 100, 350, 200});
        plain->SetItemsFromText("English\r\nFrench\r\nGerman");
        plain->GetItems()[1].m_nSelected = 1;
        auto* checks = screen->Add<CVRKCtrlListBox>(1401, {360, 100, 480, 200});
        checks->SetListType(1);
        checks->SetItemsFromText("Help files\r\nSamples\r\nTools");
        checks->GetItems()[0].m_nChecked = 1;
        Show(*screen);
        CScreenCanvasWnd* canvas = m_controller.GetCanvas();
        // Each pass has its own file name, so the second picture does not replace the first.
        EXPECT_TRUE(SaveFramedPicture(*canvas, custom ? "choices-custom-colours.png" : "choices-system-colours.png"));
        const QImage client = canvas->grab().toImage();
        int dark = 0;
        // The area covers the two check boxes (100 to 138) and the two radio buttons (150 to 188).
        // The custom text colours count as dark too: 0, 0, 128 has a lightness of 64, while the
        // custom background has 242.
        for (int y = 100; y < 190; ++y)
            for (int x = 20; x < 200; ++x)
                dark += client.pixelColor(x, y).lightness() < 110;
        EXPECT_GT(dark, 50) << "captions and glyphs are drawn";
        // The screen is destroyed at the end of each pass, so its windows must be closed before
        // that.
        m_controller.Close();
        Settle();
    }
}
