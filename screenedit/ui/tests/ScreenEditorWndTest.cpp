/*
 * Drives a real CScreenEditorWnd over a CVRKScreenCustom with mouse and key events and checks what
 * the screen, the editor and the clipboard hold afterwards. The fixture owns these objects and
 * stores what the editor's notified signal delivers in m_notices, which the tests filter by
 * message. Input goes through QApplication::sendEvent, so its direct effects are there on return,
 * while posted work needs Settle. Body turns positions within the screen's body into viewport
 * points. A test that opens a modal dialog arms WhenModalShown before the double-click, because
 * the dialog blocks until the callback closes it.
 */
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtClipboard.h"
#include "screenedit/ui/CustCtrlSlideShowPropDlg.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screenedit/ui/SlideImageListCtrl.h"
#include "screens/VRKCtrlSlideShow.h"
#include "screens/VRKScreenCustom.h"
#include "screens/ui/PreviewServices.h"
#include "testsupport/InstalledService.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {


// Mouse and key input as the window system delivers it.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
    // The buttons held after the event, as Qt reports them: none once the button is released, and
    // the dragged button during a move. Without the held button a move would look like hovering
    // and not like a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::MouseButtons(type == QEvent::MouseMove ? button : Qt::NoButton)
                                      : Qt::MouseButtons(button);
    // A move has no button that caused it, so button() is NoButton there and the dragged one
    // appears in buttons() alone.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}
void Press(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) { Mouse(w, QEvent::MouseButtonPress, b, m, at); }
void Release(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) {
    Mouse(w, QEvent::MouseButtonRelease, b, m, at);
}
void MoveTo(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, Qt::LeftButton, {}, at); }
void Click(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) {
    Press(w, b, m, at);
    Release(w, b, m, at);
}
// Qt delivers a double-click as press, release, double-click, release. The widget therefore
// handles an ordinary click first, and the modifiers are the same in all four events.
void DoubleClick(QWidget* w, Qt::KeyboardModifiers m, QPoint at) {
    Click(w, Qt::LeftButton, m, at);
    Mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, m, at);
    Release(w, Qt::LeftButton, m, at);
}
// Sent straight to the widget, so the key arrives there whichever widget has the focus.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// One emission of the editor's notified signal. What wParam and lParam mean depends on the
// message: kNotifyControlMoved carries the control's pointer in wParam, kNotifyEditScreen carries
// 0x8000 there for a double-click with Ctrl. The rectangle is a copy and stays valid after the
// drag that reported it.
struct CNotice {
    unsigned message;
    quintptr wParam;
    qintptr lParam;
    QRect rect;
};

// A Custom screen in a shown editor, with its notifications recorded.
class ScreenEditorWndTest : public testing::Test {
protected:
    void SetUp() override {
        InstallScreenPreviewServices();
        m_editor = std::make_unique<CScreenEditorWnd>(&m_screen, nullptr, 497, 362);
        // The editor is also the context object, so the connection ends with it.
        QObject::connect(m_editor.get(), &CScreenEditorWnd::notified, m_editor.get(),
                         [this](unsigned message, quintptr w, qintptr l, QRect r) {
                             m_notices.push_back({message, w, l, r});
                         });
        m_editor->resize(760, 560);
        m_editor->show();
        m_editor->SetScreenSize(497, 362);
        Settle();
        // Showing and sizing the editor may notify too. Dropping those notices lets a test count
        // just what its own input caused.
        m_notices.clear();
    }
    // m_notices is declared after m_editor and would be destroyed before it. Resetting the editor
    // here means that a notification sent during its destruction still finds the vector alive.
    void TearDown() override { m_editor.reset(); }

    // Handling one event can post others, such as a layout followed by a paint, so the queue is
    // run several times and not once.
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    QWidget* View() const { return m_editor->viewport(); }
    // A point of the screen's body in the viewport's coordinates.
    QPoint Body(int x, int y) const {
        // The body is asked for on each call because its place can change with the size of the
        // screen. The scroll position is not taken into account: a test that scrolls subtracts it
        // from the coordinates itself.
        const CRect body = m_editor->Model().BodyRect();
        return {body.left + x, body.top + y};
    }
    // Adds a control directly to the model, without mouse input, and leaves nothing selected, so
    // the test decides on the selection. The result can be null when no control was made for the
    // type.
    CVRKCtrlBase* Add(int type, const CRect& rect) {
        CVRKCtrlBase* control = m_editor->Model().AddControl(rect, type);
        m_editor->Model().DeselectAllControls();
        return control;
    }
    // Returns copies in order of arrival, so the result outlives a later m_notices.clear().
    std::vector<CNotice> Notices(unsigned message) const {
        std::vector<CNotice> found;
        for (const CNotice& notice : m_notices)
            if (notice.message == message)
                found.push_back(notice);
        return found;
    }
    // The screen in its stored form. Comparing two of these covers everything Serialize writes
    // without naming each property.
    std::vector<uint8_t> ScreenBytes() {
        std::vector<uint8_t> bytes;
        CArchive store(bytes, CArchive::store);
        m_screen.Serialize(store);
        return bytes;
    }

    // Declared first and so destroyed last: the clipboard service outlives the screen and the
    // editor that use it.
    CInstalled<CClipboard, CQtClipboard> m_clipboard;
    // The editor works on this object through a plain pointer, so it must be declared before
    // m_editor.
    CVRKScreenCustom m_screen;
    std::unique_ptr<CScreenEditorWnd> m_editor;
    std::vector<CNotice> m_notices;
};

} // namespace

TEST_F(ScreenEditorWndTest, ContextMenuAddPlacesTheDefaultSizeAtTheRightClick) {
    // The right click comes first because the add command has no position of its own: the new
    // control goes where the button was pressed, here 40, 50 in the body.
    Press(View(), Qt::RightButton, {}, Body(40, 50));
    Release(View(), Qt::RightButton, {}, Body(40, 50));
    // The menu is built directly and never shown, so nothing blocks. The caller owns it.
    std::unique_ptr<QMenu> menu(m_editor->CreateContextMenu());
    QAction* listBox = nullptr;
    // The first entry is the submenu of the add items. They are told apart by the command number
    // in their data, not by their text, and the type check below confirms that 33101 adds a list
    // box.
    for (QAction* action : menu->actions().front()->menu()->actions())
        if (action->data().toInt() == 33101)
            listBox = action;
    ASSERT_TRUE(listBox);
    ASSERT_TRUE(listBox->isEnabled());
    listBox->trigger();
    Settle();
    CVRKCtrlBase* added = m_editor->GetSelectedControl();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetType(), CTRL_TYPE_LISTBOX);
    const CSize size = added->GetDefaultSize();
    EXPECT_EQ(added->GetRect(), (CRect{40, 50, 40 + size.cx, 50 + size.cy}));
    const std::vector<CNotice> changed = Notices(kNotifySelectionChanged);
    // One match is enough, as other selection notices may arrive for the same command. An lParam
    // of 1 marks those where a control came or went.
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(), [](const CNotice& n) { return n.lParam == 1; }))
        << "the set of controls changed";
    // With a control selected the add items are off and the arrange items on.
    menu.reset(m_editor->CreateContextMenu());
    EXPECT_FALSE(menu->actions().front()->menu()->actions().front()->isEnabled());
    EXPECT_TRUE(menu->actions()[1]->menu()->actions().front()->isEnabled());
}

TEST_F(ScreenEditorWndTest, RubberBandAddsAtLeastTheMinimumSizeAndLineAddsNothing) {
    m_editor->SetAddMode("CheckBox");
    // The drag covers 3 by 3 pixels, well under the minimum of 10. The control must grow to the
    // right and down, since its left edge has to stay at 100.
    Press(View(), Qt::LeftButton, {}, Body(100, 100));
    MoveTo(View(), Body(103, 103));
    Release(View(), Qt::LeftButton, {}, Body(103, 103));
    CVRKCtrlBase* box = m_editor->GetSelectedControl();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetType(), CTRL_TYPE_CHECKBOX);
    EXPECT_GE(box->GetRect().Width(), 10);
    EXPECT_GE(box->GetRect().Height(), 10);
    EXPECT_EQ(box->GetRect().left, 100);
    EXPECT_FALSE(m_editor->IsAddMode());

    // Line is accepted as an add mode, yet a drag of 40 by 30 creates no control. It must still
    // end the mode, or the next click would start another band instead of selecting.
    const size_t count = m_screen.GetControls().GetCount();
    m_editor->SetAddMode("Line");
    EXPECT_TRUE(m_editor->IsAddMode());
    Press(View(), Qt::LeftButton, {}, Body(300, 200));
    MoveTo(View(), Body(340, 230));
    Release(View(), Qt::LeftButton, {}, Body(340, 230));
    EXPECT_EQ(m_screen.GetControls().GetCount(), count);
    EXPECT_FALSE(m_editor->IsAddMode());
    // The next press selects as usual.
    Click(View(), Qt::LeftButton, {}, Body(102, 102));
    // The click at 102, 102 falls in the check box, which starts at 100, 100 and is at least 10
    // wide and high.
    EXPECT_EQ(m_editor->GetSelectedControl(), box);
    m_editor->SetAddMode("Pointer");
    EXPECT_FALSE(m_editor->IsAddMode());
}

TEST_F(ScreenEditorWndTest, CopyPasteAndCutThroughTheKeys) {
    CVRKCtrlBase* button = Add(CTRL_TYPE_BUTTON, {20, 30, 110, 55});
    // A fresh screen gives its first control the ID 121. The IDs expected below all build on that.
    ASSERT_EQ(button->GetID(), 121);
    button->SetSelected(1);
    m_editor->setFocus();
    Key(m_editor.get(), Qt::Key_C, Qt::ControlModifier);
    Key(m_editor.get(), Qt::Key_V, Qt::ControlModifier);
    CVRKCtrlBase* copy = m_editor->GetSelectedControl();
    ASSERT_TRUE(copy && copy != button);
    EXPECT_EQ(copy->GetID(), 122);
    // A pasted control is set off by 6 in both directions, so it doesn't hide its source: 20, 30,
    // 110, 55 becomes 26, 36, 116, 61.
    EXPECT_EQ(copy->GetRect(), (CRect{26, 36, 116, 61}));

    // Cut with two selected: the front-most goes to the clipboard, both go.
    button->SetSelected(1);
    // The copy was added last and lies in front of the button, so its ID 122 is the one expected
    // in the clipboard text.
    copy->SetSelected(1);
    Key(m_editor.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(m_editor->FindControlByID(121), nullptr);
    EXPECT_EQ(m_editor->FindControlByID(122), nullptr);
    const std::string text = CClipboard::Current().GetText();
    EXPECT_NE(text.find("<ID>122</ID>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<ID>121</ID>"), std::string::npos);

    // Keys without Ctrl do nothing; Delete deletes.
    Key(m_editor.get(), Qt::Key_V);
    EXPECT_EQ(m_editor->GetSelectedControl(), nullptr);
    // Both IDs are free again by now and the pasted control has 122, the ID in the clipboard text.
    // The earlier paste was made while 121 was still taken and got another ID.
    Key(m_editor.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(m_editor->FindControlByID(122));
    Key(m_editor.get(), Qt::Key_Delete);
    EXPECT_EQ(m_editor->FindControlByID(122), nullptr);
}

TEST_F(ScreenEditorWndTest, PasteIsEnabledExactlyByTheStartTagInAnyLetterCase) {
    // The start tag alone decides: the second case has no end tag and still enables Paste. The
    // name must stand in angle brackets and match in full, so the bare word and the longer name
    // with a final S are refused.
    const struct {
        const char* text;
        bool enabled;
    } cases[] = {
        {"<VRK80_CB_CONTROL><Control/></VRK80_CB_CONTROL>", true},
        {"<?xml version=\"1.0\"?>\r\n<vrk80_cb_Control>", true},
        {"VRK80_CB_CONTROL", false},
        {"<VRK80_CB_CONTROLS>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        CClipboard::Current().SetText(c.text, true);
        // The command state and the menu item are both checked, because the keys and the menu must
        // agree about Paste.
        EXPECT_EQ(m_editor->IsCommandEnabled(kCmdPaste), c.enabled) << c.text;
        std::unique_ptr<QMenu> menu(m_editor->CreateContextMenu());
        for (QAction* action : menu->actions())
            if (action->data().toInt() == kCmdPaste) {
                EXPECT_EQ(action->isEnabled(), c.enabled) << c.text;
            }
    }
}

TEST_F(ScreenEditorWndTest, DoubleClickOnEmptyCanvasAsksToEditTheScreen) {
    DoubleClick(View(), Qt::ControlModifier, Body(250, 200));
    Settle();
    std::vector<CNotice> edit = Notices(kNotifyEditScreen);
    // The helper sends two presses, but the request to edit must come once. Ctrl shows up as
    // 0x8000 in wParam, and the plain double-click below gives 0.
    ASSERT_EQ(edit.size(), 1u);
    EXPECT_EQ(edit[0].wParam, 0x8000u);
    m_notices.clear();
    DoubleClick(View(), {}, Body(250, 200));
    Settle();
    edit = Notices(kNotifyEditScreen);
    ASSERT_EQ(edit.size(), 1u);
    EXPECT_EQ(edit[0].wParam, 0u);
}

TEST_F(ScreenEditorWndTest, TheFrameResizesOnlyForAScreenWithItsOwnStyle) {
    for (int overrides : {0, 1}) {
        SCOPED_TRACE(overrides);
        m_screen.SetOverrideProjTheme(overrides);
        // Set again in each pass after the style switch, so both drags start from 497 by 362.
        m_editor->SetScreenSize(497, 362);
        Settle();
        // The frame has to be selected before its handles react, and the body point 250, 200 is
        // free of controls.
        Click(View(), Qt::LeftButton, {}, Body(250, 200));
        ASSERT_TRUE(m_editor->IsScreenFrameSelected()) << "a click on the body selects the screen";
        const CRect frame = m_editor->Model().FrameRect();
        // A point 2 pixels outside the frame's bottom right corner, where the resize handle is
        // hit.
        const QPoint handle(frame.right + 2, frame.bottom + 2);
        Press(View(), Qt::LeftButton, {}, handle);
        MoveTo(View(), handle + QPoint(50, 40));
        Release(View(), Qt::LeftButton, {}, handle + QPoint(50, 40));
        Settle();
        // The drag of 50 by 40 gives 547 by 402 when the screen overrides the project's theme.
        // Otherwise the size comes from elsewhere and the same drag must change nothing.
        EXPECT_EQ(m_editor->Model().ScreenWidth(), overrides ? 547 : 497);
        EXPECT_EQ(m_editor->Model().ScreenHeight(), overrides ? 402 : 362);
        // The model's width and the style stored in the screen are separate values and have to
        // change together.
        EXPECT_EQ(m_screen.GetStyle().m_nScreenWidth, overrides ? 547 : 497);
        if (overrides) {
            EXPECT_EQ(m_editor->FrameImage().width(), frame.Width() + 50) << "the frame is rendered again";
        }
    }
}

TEST_F(ScreenEditorWndTest, DraggingAControlMovesItAndReportsEachRectangleByValue) {
    CVRKCtrlBase* text = Add(CTRL_TYPE_STATICTEXT, {20, 20, 120, 40});
    // The control is grabbed at 50, 30 and let go at 70, 45, a shift of 20 and 15. So 20, 20, 120,
    // 40 ends as 40, 35, 140, 55.
    Press(View(), Qt::LeftButton, {}, Body(50, 30));
    MoveTo(View(), Body(60, 35));
    MoveTo(View(), Body(70, 45));
    Release(View(), Qt::LeftButton, {}, Body(70, 45));
    Settle();
    EXPECT_EQ(text->GetRect(), (CRect{40, 35, 140, 55}));
    // The screen looks up its own record of the control by ID, and that rectangle must follow the
    // drag as well.
    EXPECT_EQ(m_screen.FindCustomCtrlInfo(text->GetID())->GetRect(), text->GetRect());
    const std::vector<CNotice> tracked = Notices(kNotifyTrackedRect);
    // Each of the two moves reports one rectangle, in viewport coordinates, whereas the finished
    // drag gives a single kNotifyControlMoved.
    ASSERT_EQ(tracked.size(), 2u);
    const QPoint at = Body(40, 35);
    EXPECT_EQ(tracked[1].rect, QRect(at.x(), at.y(), 100, 20));
    const std::vector<CNotice> moved = Notices(kNotifyControlMoved);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].wParam, reinterpret_cast<quintptr>(text));

    // Dragged past the body's edge, the control stays inside with its size.
    Press(View(), Qt::LeftButton, {}, Body(50, 40));
    // A shift of -150 would put the left edge at -110. It is held at 0, and the right edge goes to
    // 100 so that the width stays 100.
    MoveTo(View(), Body(-100, 40));
    Release(View(), Qt::LeftButton, {}, Body(-100, 40));
    EXPECT_EQ(text->GetRect(), (CRect{0, 35, 100, 55}));

    // Arrow keys nudge the selected control.
    m_editor->setFocus();
    Key(m_editor.get(), Qt::Key_Right);
    Key(m_editor.get(), Qt::Key_Down, Qt::ShiftModifier);
    // A plain arrow moves by 1 and one with Shift by 10: left goes from 0 to 1, top from 35 to 45.
    EXPECT_EQ(text->GetRect(), (CRect{1, 45, 101, 65}));
}

TEST_F(ScreenEditorWndTest, CancelInAPropertyDialogLeavesTheScreenAsBefore) {
    auto* show = static_cast<CVRKCtrlSlideShow*>(Add(CTRL_TYPE_SLIDESHOW, {10, 10, 210, 110}));
    show->m_ImageFiles = {"/pics/a.png"};
    // Laid out again (tab orders given, windows made) as the canvas does after the dialog.
    m_editor->Model().m_bControlWindowsMade = false;
    View()->repaint();
    Settle();
    // Taken after the relayout. Taken earlier, the bytes could differ after Cancel through the tab
    // orders alone.
    const std::vector<uint8_t> before = ScreenBytes();
    // Armed before the double-click, which returns only when this callback has closed the dialog.
    WhenModalShown([](QWidget* window) {
        auto* dialog = qobject_cast<CCustCtrlSlideShowPropDlg*>(window);
        ASSERT_TRUE(dialog);
        dialog->ImageList()->AddPath("/pics/b.png");
        dialog->IntervalEdit()->setText("500");
        // Called through QDialog, where reject is public, so the access the dialog class gives it
        // doesn't matter. The call is virtual and still runs the dialog's own version.
        static_cast<QDialog*>(dialog)->reject();
    });
    DoubleClick(View(), {}, Body(50, 50));
    Settle();
    EXPECT_EQ(ScreenBytes(), before);
    EXPECT_EQ(Notices(kNotifyPropertiesClosed).size(), 1u);
    // Cancel restores the screen by building its controls anew, so the slide show has to be found
    // again. Pointers to controls held from before the dialog must not be used after it.
    CVRKCtrlSlideShow* restored = nullptr;
    for (const auto& control : m_screen.GetControls())
        if (auto* found = dynamic_cast<CVRKCtrlSlideShow*>(control.get()))
            restored = found;
    ASSERT_TRUE(restored);
    EXPECT_NE(restored, show) << "the screen holds new controls after Cancel";
    EXPECT_EQ(restored->m_ImageFiles, (std::vector<std::string>{"/pics/a.png"}));

    // OK applies the dialog to the control.
    WhenModalShown([](QWidget* window) {
        auto* dialog = qobject_cast<CCustCtrlSlideShowPropDlg*>(window);
        ASSERT_TRUE(dialog);
        dialog->ImageList()->AddPath("/pics/b.png");
        dialog->IntervalEdit()->setText("500");
        static_cast<QDialog*>(dialog)->accept();
    });
    m_notices.clear();
    DoubleClick(View(), {}, Body(50, 50));
    Settle();
    EXPECT_EQ(restored->m_ImageFiles, (std::vector<std::string>{"/pics/a.png", "/pics/b.png"}));
    EXPECT_EQ(restored->m_nTimer, 500u);
    const std::vector<CNotice> changed = Notices(kNotifySelectionChanged);
    ASSERT_FALSE(changed.empty());
    // The last selection notice names the edited control, so a listener can refresh what it shows
    // about it.
    EXPECT_EQ(changed.back().wParam, reinterpret_cast<quintptr>(restored));
}

TEST_F(ScreenEditorWndTest, PictureOfTheEditorWithEveryKindOfControl) {
    m_screen.AddMessageToAllLanguages("IDS_WINDOW_TITLE", "Custom Setup");
    m_editor->SetScreenSize(497, 362);
    const int types[] = {CTRL_TYPE_BUTTON,   CTRL_TYPE_STATICTEXT,  CTRL_TYPE_SCROLLTEXT, CTRL_TYPE_COMBOBOX,
                         CTRL_TYPE_RADIOBUTTON, CTRL_TYPE_EDIT,     CTRL_TYPE_PROGRESSBAR, CTRL_TYPE_PACKAGETREE,
                         CTRL_TYPE_CHECKBOX, CTRL_TYPE_LISTBOX,     CTRL_TYPE_GROUPBOX,   CTRL_TYPE_SLIDESHOW};
    int x = 10, y = 10;
    CVRKCtrlBase* selected = nullptr;
    for (int type : types) {
        // The rectangle passed in is empty. The height is read back from the control afterwards,
        // so the layout goes by the size the control really got.
        CVRKCtrlBase* control = Add(type, {x, y, x, y});
        if (!control)
            continue;
        if (type == CTRL_TYPE_EDIT)
            selected = control;
        y += control->GetRect().Height() + 8;
        // Below 280 a new column starts 240 further right, which keeps the controls from piling up
        // past the body's bottom edge.
        if (y > 280) {
            y = 10;
            x += 240;
        }
    }
    ASSERT_TRUE(selected);
    selected->SetSelected(1);
    m_editor->Model().m_bControlWindowsMade = false;
    Settle();
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    const QImage picture = m_editor->grab().toImage();
    // The picture is there to be looked at. The test checks that it could be saved, not what it
    // shows.
    EXPECT_TRUE(picture.save(folder + "/screen-editor.png"));
    // The frame's title bar is drawn above the body.
    EXPECT_FALSE(m_editor->FrameImage().isNull());
}

TEST_F(ScreenEditorWndTest, AClickOnAControlsWindowSelectsTheControlWithoutGivingTheWindowTheFocus) {
    CVRKCtrlBase* button = Add(CTRL_TYPE_BUTTON, {60, 60, 150, 85});
    Settle();
    // The preview window comes as an interface type, so dynamic_cast is needed to reach the
    // QWidget behind it.
    auto* window = dynamic_cast<QWidget*>(button->GetPreviewWindow());
    ASSERT_TRUE(window) << "the button has its design-mode window";
    // Sent to the control's own window and not to the viewport: the editor must catch the click
    // there and turn it into a selection.
    Click(window, Qt::LeftButton, {}, QPoint(10, 10));
    Settle();
    EXPECT_EQ(m_editor->GetSelectedControl(), button);
    EXPECT_FALSE(window->hasFocus());
}

TEST_F(ScreenEditorWndTest, ScrollBarsFollowTheScrollerAndPointsFollowTheScrollPosition) {
    CVRKCtrlBase* text = Add(CTRL_TYPE_STATICTEXT, {300, 250, 400, 280});
    // Smaller than the contents of 523 by 406 or more, so both directions have something to
    // scroll.
    m_editor->resize(320, 240);
    Settle();
    const CScreenEditorScroller& scroller = m_editor->Scroller();
    EXPECT_EQ(scroller.DisplayWidth(), 497 + 6 + 20);
    EXPECT_EQ(scroller.DisplayHeight(), 362 + 6 + 19 + 20);
    QScrollBar* bar = m_editor->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The largest position leaves exactly the last page in view, hence the contents' width less
    // one page.
    EXPECT_EQ(bar->maximum(), scroller.DisplayWidth() - scroller.PageWidth());
    EXPECT_EQ(bar->singleStep(), 60);

    bar->setValue(100);
    m_editor->verticalScrollBar()->setValue(50);
    Settle();
    EXPECT_EQ(scroller.HorizontalPosition(), 100);
    EXPECT_EQ(scroller.VerticalPosition(), 50);
    EXPECT_EQ(m_editor->Model().GetScrollPosition(), (CPoint{100, 50}));
    // The control's window moved with the contents, and a click where it now shows selects it.
    Click(View(), Qt::LeftButton, {}, Body(310 - 100, 260 - 50));
    // The control covers 300 to 400 by 250 to 280. Its inner point 310, 260 shows at 210, 210
    // after scrolling by 100 and 50.
    EXPECT_EQ(m_editor->GetSelectedControl(), text);

    // A thumb dragged past the end is held to the last page.
    bar->setValue(bar->maximum() + 500);
    Settle();
    // QScrollBar itself bounds setValue to its maximum, so the scroller must end no further than
    // one page before the end.
    EXPECT_LE(scroller.HorizontalPosition(), scroller.DisplayWidth() - scroller.PageWidth());
}
