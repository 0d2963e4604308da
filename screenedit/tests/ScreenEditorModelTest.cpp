/*
 * Drives the screen editor's model without a window: a fake canvas, a screen and fixed frame
 * metrics are enough to lay controls out. Tests add controls through the fixture, select them, and
 * run hit tests, nudges, ordering commands, pasting or deletion. Besides the control rectangles
 * and selection, they compare the screen's control list with its list of custom entries, because
 * an edit has to change both. Points given to the model are canvas points, while control
 * rectangles count from the body's top-left corner.
 */
#include "screenedit/ScreenEditorModel.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A canvas without a window system: it lays screens out and hears what is posted.
class CFakeCanvas : public CScreenCanvas {
public:
    bool IsWindow() const override { return true; }
    // Larger than the 505 x 392 frame of the fixture's screen, so a point such as (600, 500) is
    // inside the client area but outside the frame.
    CRect GetClientRect() const override { return {0, 0, 800, 600}; }
    CPreviewWindow* GetNextTabItem(CPreviewWindow*, bool) const override { return nullptr; }
    void PostMessage(unsigned, uintptr_t, intptr_t) override {}
    void Close() override {}
};

// Metrics unlike the classic ones, so that a mix-up of the three shows.
constexpr CEditorFrameMetrics kMetrics{4, 5, 20};

// A Custom screen of 497 x 362 laid out in the editor, with controls added at rectangles.
template <class Screen = CVRKScreenCustom>
struct CEditorFixture {
    // The size is set before the control windows are made, because setting a new size marks them
    // as not made.
    CEditorFixture() : model(&screen, &canvas, 497, 362, kMetrics) {
        model.SetScreenSize(497, 362);
        model.MakeControlWindows();
    }
    CVRKCtrlBase* Add(int type, const CRect& rect) {
        // AddControl leaves the new control selected. The fixture clears that, so each test starts
        // with just the selection it makes itself.
        CVRKCtrlBase* control = model.AddControl(rect, type);
        model.DeselectAllControls();
        return control;
    }
    // Lists the placed controls from back to front. The screen's own navigation buttons share the
    // list and are skipped, so the result can be compared with EntryIDs.
    std::vector<int> ControlIDs() {
        std::vector<int> ids;
        for (const auto& control : screen.GetControls())
            if (!CScreenEditorModel::IsNavigationButton(*control))
                ids.push_back(control->GetID());
        return ids;
    }
    std::vector<int> EntryIDs() {
        std::vector<int> ids;
        for (const auto& entry : screen.GetCustomCtrls().GetEntries())
            ids.push_back(entry->GetID());
        return ids;
    }
    // The canvas and the screen must stay declared before the model, which receives their
    // addresses in its constructor and is destroyed before them.
    CFakeCanvas canvas;
    Screen screen;
    CScreenEditorModel model;
};

} // namespace

TEST(ScreenEditorModel, FrameAndBodyFollowTheMetricsAndTheScrollRangeAddsTwenty) {
    CEditorFixture<> f;
    // The metrics add 4 on the left and right, 5 above and below, and a caption of 20 on top: 497
    // + 8 = 505 wide and 362 + 10 + 20 = 392 high. The body therefore starts at (4, 25), below
    // border and caption.
    EXPECT_EQ(f.model.FrameRect(), (CRect{0, 0, 497 + 8, 362 + 10 + 20}));
    EXPECT_EQ(f.model.BodyRect(), (CRect{4, 25, 4 + 497, 25 + 362}));
    EXPECT_EQ(f.model.ScrollDisplaySize(), (CSize{497 + 8 + 20, 362 + 30 + 20}));
    // The reverse calculation takes the same borders off a frame: 608 - 8 = 600 and 430 - 30 =
    // 400.
    EXPECT_EQ(f.model.ScreenSizeForFrame({0, 0, 608, 430}), (CSize{600, 400}));

    f.model.SetScreenSize(300, 200);
    EXPECT_EQ(f.screen.GetStyle().m_nScreenWidth, 300);
    EXPECT_EQ(f.screen.GetStyle().m_nScreenHeight, 200);
    EXPECT_FALSE(f.model.m_bControlWindowsMade) << "a new size makes the control windows again";
    EXPECT_EQ(f.model.FrameRect(), (CRect{0, 0, 308, 230}));
    EXPECT_EQ(CEditorFrameMetrics{}.caption, 19) << "classic caption height";
}

// The two controls overlap between (50, 30) and (110, 60). The point (60, 40) lies in both: the
// selected back control wins there, unless shift is held, when the front one does.
TEST(ScreenEditorModel, HitCodesAndTheSelectedControlWinningUnlessShift) {
    CEditorFixture<> f;
    CVRKCtrlBase* back = f.Add(CTRL_TYPE_STATICTEXT, {10, 10, 110, 60});
    CVRKCtrlBase* front = f.Add(CTRL_TYPE_STATICTEXT, {50, 30, 150, 80});
    back->SetSelected(1);
    const CRect body = f.model.BodyRect();
    // Turns a point in body coordinates into a canvas point by adding the body's corner: at(120,
    // 70) is (124, 95).
    const auto at = [&](int x, int y) { return CPoint{body.left + x, body.top + y}; };
    struct Row {
        CPoint point;
        bool shift;
        bool frameSelected;
        int hit;
        CVRKCtrlBase* control;
    };
    // The point (112, 62) is inside the front control too, yet the handle just outside the
    // selected back control wins. The last two rows use one point, two pixels beyond the frame's
    // corner, which counts as a handle only while the frame is selected.
    const Row rows[] = {
        {{600, 500}, false, false, kEditorHitNothing, nullptr},
        {{1, 1}, false, false, kEditorHitFrame, nullptr},
        {at(300, 300), false, false, kEditorHitBody, nullptr},
        {at(120, 70), false, false, kEditorHitControl, front},
        {at(60, 40), false, false, kEditorHitControl, back},
        {at(60, 40), true, false, kEditorHitControl, front},
        {at(110 + 2, 60 + 2), false, false, kEditorHitControlHandle, back},
        // A frame handle (outside the frame's bottom-right corner) wins when the frame is selected.
        {{505 + 2, 392 + 2}, false, true, kEditorHitFrameHandle, nullptr},
        {{505 + 2, 392 + 2}, false, false, kEditorHitNothing, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.point.x << "," << row.point.y << " shift " << row.shift);
        f.model.m_bScreenFrameSelected = row.frameSelected;
        // Set to null for each row, so that a control reported for an earlier point cannot pass
        // for this one's.
        CVRKCtrlBase* hit = nullptr;
        EXPECT_EQ(f.model.HitTest(row.point, row.shift, &hit), row.hit);
        EXPECT_EQ(hit, row.control);
    }

    // Scrolled by (30, 20): the same canvas point is 30, 20 pixels further up and left.
    f.model.m_bScreenFrameSelected = false;
    f.model.SetScrollPosition({30, 20});
    CVRKCtrlBase* hit = nullptr;
    // The point (124, 95) that hit the front control before is now given as (94, 75); the model
    // has to add the scroll position back to find the same control.
    EXPECT_EQ(f.model.HitTest({body.left + 120 - 30, body.top + 70 - 20}, false, &hit), kEditorHitControl);
    EXPECT_EQ(hit, front);
}

TEST(ScreenEditorModel, NavigationButtonsCannotBeHitOrListed) {
    CEditorFixture<> f;
    CVRKCtrlBase* nav = nullptr;
    for (const auto& control : f.screen.GetControls())
        if (CScreenEditorModel::IsNavigationButton(*control))
            nav = control.get();
    ASSERT_TRUE(nav) << "a custom screen has its navigation buttons";
    const CRect r = nav->GetScreenRect({0, 0});
    CVRKCtrlBase* hit = nullptr;
    // The point is inside a navigation button, but the answer is the body, so a click there cannot
    // select the button.
    EXPECT_EQ(f.model.HitTest({r.left + 1, r.top + 1}, false, &hit), kEditorHitBody);
    // An empty rectangle is enough here, since only the control's name matters and AddControl
    // gives it a default size.
    f.Add(CTRL_TYPE_CHECKBOX, {0, 0, 0, 0});
    std::vector<std::string> names;
    f.model.ListControlNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"CTRL_CHECK_BOX_01"}));
    EXPECT_TRUE(f.model.SelectControlByConstant("CTRL_CHECK_BOX_01"));
    // The lookup distinguishes upper and lower case. A failed one also drops the selection made by
    // the line before, as the next check shows.
    EXPECT_FALSE(f.model.SelectControlByConstant("ctrl_check_box_01"));
    EXPECT_EQ(f.model.GetSelectedControl(), nullptr);
}

TEST(ScreenEditorModel, NudgingMovesSelectedControlsInsideTheBodyKeepingTheirSize) {
    CEditorFixture<> f;
    CVRKCtrlBase* a = f.Add(CTRL_TYPE_STATICTEXT, {10, 10, 110, 60});
    CVRKCtrlBase* b = f.Add(CTRL_TYPE_STATICTEXT, {390, 0, 495, 20});
    CVRKCtrlBase* idle = f.Add(CTRL_TYPE_STATICTEXT, {200, 200, 250, 220});
    a->SetSelected(1);
    b->SetSelected(1);
    // Directions run clockwise from the top: 0 is up, 1 right, 2 down and 3 left. The rows build
    // on each other, each starting where the previous one left the controls.
    struct Row {
        int direction, step;
        CRect a, b;
    };
    // Each control is stopped on its own and keeps its size. In the second row b would reach a
    // right edge of 506, so it stops at 497, and its left edge at 497 - 105 = 392, while a still
    // moves the full 10. In the last row a, 50 high, stops at 362 - 50 = 312.
    const Row rows[] = {
        {1, 1, {11, 10, 111, 60}, {391, 0, 496, 20}},
        {1, 10, {21, 10, 121, 60}, {392, 0, 497, 20}}, // b stops at the body's right edge
        {1, 10, {31, 10, 131, 60}, {392, 0, 497, 20}},
        {0, 1, {31, 9, 131, 59}, {392, 0, 497, 20}}, // and at its top
        {3, 40, {0, 9, 100, 59}, {352, 0, 457, 20}},
        {2, 400, {0, 312, 100, 362}, {352, 342, 457, 362}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.direction << " by " << row.step);
        CRect changed;
        EXPECT_EQ(f.model.NudgeSelected(row.direction, row.step, &changed), a) << "the first moved control";
        EXPECT_EQ(a->GetRect(), row.a);
        EXPECT_EQ(b->GetRect(), row.b);
        EXPECT_FALSE(changed.IsRectEmpty());
    }
    EXPECT_EQ(idle->GetRect(), (CRect{200, 200, 250, 220}));
    EXPECT_EQ(f.screen.FindCustomCtrlInfo(a->GetID())->GetRect(), a->GetRect()) << "the entry follows";
    f.model.DeselectAllControls();
    // With nothing selected there is no first moved control to return, and the caller may pass
    // null for the changed area.
    EXPECT_EQ(f.model.NudgeSelected(1, 1, nullptr), nullptr);
}

TEST(ScreenEditorModel, DrawingOrderCommandsKeepControlsAndEntriesInOneOrder) {
    CEditorFixture<CVRKScreenCustomProgress> f;
    // The screen's Cancel button heads the list; the ends meant here are those of the placed controls.
    f.screen.GetControls().RemoveAll();
    CVRKCtrlBase* c1 = f.Add(CTRL_TYPE_STATICTEXT, {0, 0, 20, 20});
    CVRKCtrlBase* c2 = f.Add(CTRL_TYPE_STATICTEXT, {0, 0, 20, 20});
    CVRKCtrlBase* c3 = f.Add(CTRL_TYPE_STATICTEXT, {0, 0, 20, 20});
    const int i1 = c1->GetID(), i2 = c2->GetID(), i3 = c3->GetID();
    struct Row {
        CVRKCtrlBase* selected;
        bool (CScreenEditorModel::*command)();
        bool changed;
        std::vector<int> order;
    };
    // A later place in the list is nearer the front. The rows continue from each other: bringing
    // c1 forward swaps it with c2, sending c3 backward then swaps it with c1, and the two end
    // commands move c2 across the whole list. A control already at the end, or no selection,
    // changes nothing.
    const Row rows[] = {
        {c3, &CScreenEditorModel::BringForward, false, {i1, i2, i3}},
        {c1, &CScreenEditorModel::SendBackward, false, {i1, i2, i3}},
        {c1, &CScreenEditorModel::BringForward, true, {i2, i1, i3}},
        {c3, &CScreenEditorModel::SendBackward, true, {i2, i3, i1}},
        {c2, &CScreenEditorModel::BringToFront, true, {i3, i1, i2}},
        {c2, &CScreenEditorModel::SendToBack, true, {i2, i3, i1}},
        {nullptr, &CScreenEditorModel::SendToBack, false, {i2, i3, i1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.order));
        f.model.Select(row.selected);
        // Set again for each row, so that the last check shows whether this command cleared it: a
        // changed order requires the control windows to be made again, a refused command does not.
        f.model.m_bControlWindowsMade = true;
        EXPECT_EQ((f.model.*row.command)(), row.changed);
        EXPECT_EQ(f.ControlIDs(), row.order);
        EXPECT_EQ(f.EntryIDs(), row.order);
        EXPECT_EQ(f.model.m_bControlWindowsMade, !row.changed);
    }
}

TEST(ScreenEditorModel, AddedControlsGetTheirDefaultOrAtLeastTheMinimumSize) {
    CEditorFixture<> f;
    // A rectangle without width or height, as from a plain click, takes the control's default size
    // from its top-left corner.
    CVRKCtrlBase* list = f.model.AddControl({40, 50, 40, 50}, CScreenEditorModel::ControlTypeFromName("ListBox"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetRect(), (CRect{40, 50, 40 + list->GetDefaultSize().cx, 50 + list->GetDefaultSize().cy}));
    EXPECT_TRUE(list->IsSelected());
    EXPECT_EQ(f.screen.FindCustomCtrlInfo(list->GetID())->GetRect(), list->GetRect());

    // Drawn only 3 x 3, so it grows to 10 x 10 from the same top-left corner.
    CVRKCtrlBase* drawn = f.model.AddControl({5, 5, 8, 8}, CTRL_TYPE_STATICTEXT);
    EXPECT_EQ(drawn->GetRect(), (CRect{5, 5, 15, 15}));
    EXPECT_FALSE(list->IsSelected()) << "only the new control is selected";

    // Taken after the two successful additions, so that it shows whether a refused type still left
    // something in the list.
    const size_t count = f.screen.GetControls().GetCount();
    for (const char* name : {"Line", "Bitmap", "RadioButtonGroup", "pushbutton", "Pointer"})
        EXPECT_EQ(f.model.AddControl({5, 5, 50, 50}, CScreenEditorModel::ControlTypeFromName(name)), nullptr) << name;
    EXPECT_EQ(f.model.AddControl({5, 5, 50, 50}, CTRL_TYPE_CATEGORY), nullptr);
    EXPECT_EQ(f.screen.GetControls().GetCount(), count);
    EXPECT_EQ(CScreenEditorModel::ControlTypeFromName("Billboard"), CTRL_TYPE_SLIDESHOW);
    EXPECT_EQ(CScreenEditorModel::ControlTypeFromCommand(kCmdAddSlideShow), CTRL_TYPE_SLIDESHOW);
    EXPECT_EQ(CScreenEditorModel::ControlTypeFromCommand(33101), CTRL_TYPE_LISTBOX);
    // A command that adds no control gives type 0.
    EXPECT_EQ(CScreenEditorModel::ControlTypeFromCommand(33092), 0);
}

TEST(ScreenEditorModel, PastingATakenIDGivesAFreeOneSixPixelsFurther) {
    CEditorFixture<> f;
    CVRKCtrlBase* button = f.Add(CTRL_TYPE_BUTTON, {20, 30, 110, 55});
    ASSERT_EQ(button->GetID(), 121);
    const std::string text = CScreenEditorModel::CopyText(*button);
    EXPECT_NE(text.find("<VRK80_CB_CONTROL>"), std::string::npos);

    // ID 121 is still in use, so the copy gets 122 and moves by 6 both ways: left 20 + 6 = 26, top
    // 30 + 6 = 36. It keeps its size of 90 x 25.
    std::vector<CVRKCtrlBase*> pasted = f.model.Paste(text, std::nullopt);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->GetID(), 122);
    EXPECT_EQ(pasted[0]->GetRect(), (CRect{26, 36, 116, 61}));
    EXPECT_TRUE(pasted[0]->IsSelected());
    EXPECT_FALSE(button->IsSelected());

    // At a client point: the top-left goes there (in control coordinates), plus 6 when taken.
    const CRect body = f.model.BodyRect();
    // The body's corner is taken off the point, which gives (200, 100); the ID is taken here as
    // well, so the control lands at (206, 106).
    pasted = f.model.Paste(text, CPoint{body.left + 200, body.top + 100});
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->GetRect(), (CRect{206, 106, 296, 131}));

    // On a screen where 121 is free, the pasted control keeps both its ID and its place.
    CEditorFixture<> other;
    pasted = other.model.Paste(text, std::nullopt);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->GetID(), 121);
    EXPECT_EQ(pasted[0]->GetRect(), (CRect{20, 30, 110, 55}));
}

TEST(ScreenEditorModel, PasteSkipsWhatItCannotUse) {
    CEditorFixture<> f;
    const size_t count = f.screen.GetControls().GetCount();
    // In turn: text that is not XML, a foreign root, a control without a type, and two types that
    // give no control.
    const char* texts[] = {
        "not xml <",
        "<OTHER><Control><Type>2</Type></Control></OTHER>",
        "<VRK80_CB_CONTROL><Control><ID>300</ID></Control></VRK80_CB_CONTROL>",
        "<VRK80_CB_CONTROL><Control><Type>9</Type></Control><Control><Type>x</Type></Control></VRK80_CB_CONTROL>",
    };
    for (const char* text : texts)
        EXPECT_TRUE(f.model.Paste(text, std::nullopt).empty()) << text;
    EXPECT_EQ(f.screen.GetControls().GetCount(), count);

    // A type alone is enough for a control to be made; the other elements may be missing.
    const std::vector<CVRKCtrlBase*> two = f.model.Paste(
        "<VRK80_CB_CONTROL><Control><Type>2</Type></Control><Control><Type>10</Type></Control></VRK80_CB_CONTROL>",
        std::nullopt);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FALSE(two[0]->IsSelected());
    EXPECT_TRUE(two[1]->IsSelected()) << "the last pasted stays selected";
}

TEST(ScreenEditorModel, DeletingRemovesEverySelectedControlAndItsEntry) {
    CEditorFixture<> f;
    CVRKCtrlBase* a = f.Add(CTRL_TYPE_STATICTEXT, {0, 0, 20, 20});
    CVRKCtrlBase* b = f.Add(CTRL_TYPE_CHECKBOX, {0, 0, 20, 20});
    CVRKCtrlBase* c = f.Add(CTRL_TYPE_EDIT, {0, 0, 20, 20});
    a->SetSelected(1);
    c->SetSelected(1);
    EXPECT_EQ(f.model.GetSelectedControl(), c) << "the front-most selected";
    // The list holds the placed controls from back to front, so c, added last, was the front-most.
    // The ID of b is noted to show that it alone remains in both lists.
    const int kept = b->GetID();
    EXPECT_EQ(f.model.DeleteSelected(), 2);
    EXPECT_EQ(f.ControlIDs(), (std::vector<int>{kept}));
    EXPECT_EQ(f.EntryIDs(), (std::vector<int>{kept}));
    EXPECT_EQ(f.model.DeleteSelected(), 0);
}
