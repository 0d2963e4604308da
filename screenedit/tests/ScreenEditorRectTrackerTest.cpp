/*
 * Checks the rectangle tracker of the screen editor by calling its tracking step directly, without
 * a mouse or window. Each step receives the starting rectangle, the point where the drag began and
 * the current point, and computes the new rectangle within the body area. A listener records the
 * reported changes, and the last test covers where the handles lie and what a point hits.
 */
#include "screenedit/ScreenEditorRectTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingListener : public IControlRectListener {
public:
    std::vector<CRect> rects;
    void PostControlRectChanged(CRect rect, bool dragging) override {
        // Reports made by TrackTo must be marked as part of a drag.
        EXPECT_TRUE(dragging);
        rects.push_back(rect);
    }
};

// Any non-null control: the tracker only asks whether it stands for one.
CVRKCtrlBase* const kSomeControl = reinterpret_cast<CVRKCtrlBase*>(alignof(max_align_t));

// 300 x 200 and away from the origin, so that a limit taken from 0 instead of the body's own edge
// shows.
const CRect kBody{10, 10, 310, 210};

}  // namespace

TEST(ScreenEditorRectTracker, DragIsKeptInsideTheBodyArea) {
    struct Case {
        const char* name;
        int hit;
        CPoint to;  // mouse moved from (100, 100)
        CRect expected;
    };
    const CRect start{50, 50, 150, 80};
    // A move shifts by the mouse's distance, then is pushed back as a whole: 70 to the left gives
    // -20, so the left edge becomes 10 and the right 110. A resize stops just the dragged edge,
    // and the minimum is 8 each way: right 50 + 8 = 58, top 80 - 8 = 72.
    const Case cases[] = {
        {"move inside", kHitMiddle, {110, 105}, {60, 55, 160, 85}},
        {"move past the left border keeps the width", kHitMiddle, {30, 100}, {10, 50, 110, 80}},
        {"move past the bottom right keeps the size", kHitMiddle, {400, 300}, {210, 180, 310, 210}},
        {"move past the top keeps the height", kHitMiddle, {100, 20}, {50, 10, 150, 40}},
        {"left edge stops at the border", kHitLeft, {0, 100}, {10, 50, 150, 80}},
        {"bottom right corner stops at both borders", kHitBottomRight, {500, 500}, {50, 50, 310, 210}},
        {"resize never goes below the minimum size", kHitRight, {-100, 100}, {50, 50, 58, 80}},
        {"top edge dragged down stops at the minimum height", kHitTop, {100, 200}, {50, 72, 150, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScreenEditorRectTracker tracker(kBody, start, nullptr, nullptr);
        tracker.TrackTo(c.hit, start, CPoint{100, 100}, c.to);
        EXPECT_EQ(tracker.m_rect, c.expected);
    }

    CScreenEditorRectTracker free(CRect{}, start, nullptr, nullptr);
    // The mouse moves by -200 both ways, and the rectangle follows fully: 50 - 200 = -150.
    free.TrackTo(kHitMiddle, start, CPoint{100, 100}, CPoint{-100, -100});
    EXPECT_EQ(free.m_rect, (CRect{-150, -150, -50, -120})) << "all-zero bounds leave the rectangle free";
}

TEST(ScreenEditorRectTracker, ReportsEachRealChangeOnlyForAControl) {
    const CRect start{50, 50, 150, 80};
    RecordingListener listener;
    CScreenEditorRectTracker tracker(kBody, start, kSomeControl, &listener);
    // Four steps give two reports. The second repeats the first, and the last two both end at the
    // left border of 10, although the mouse went 100 further.
    tracker.TrackTo(kHitMiddle, start, CPoint{100, 100}, CPoint{105, 100});
    tracker.TrackTo(kHitMiddle, start, CPoint{100, 100}, CPoint{105, 100});
    tracker.TrackTo(kHitMiddle, start, CPoint{100, 100}, CPoint{-500, 100});
    tracker.TrackTo(kHitMiddle, start, CPoint{100, 100}, CPoint{-600, 100});
    ASSERT_EQ(listener.rects.size(), 2u) << "holding still, or pushing against the border, reports nothing";
    EXPECT_EQ(listener.rects[0], (CRect{55, 50, 155, 80}));
    EXPECT_EQ(listener.rects[1], (CRect{10, 50, 110, 80}));

    tracker.m_rect = CRect{0, 0, 1, 1};
    EXPECT_EQ(listener.rects[1], (CRect{10, 50, 110, 80})) << "the listener holds a copy, not the tracker's rectangle";

    RecordingListener unused;
    CScreenEditorRectTracker frame(kBody, start, nullptr, &unused);
    frame.TrackTo(kHitMiddle, start, CPoint{100, 100}, CPoint{120, 100});
    CScreenEditorRectTracker byDefault;
    byDefault.OnChangedRect(CRect{1, 1, 2, 2});
    EXPECT_TRUE(unused.rects.empty()) << "a tracker without a control never reports";
    EXPECT_EQ(byDefault.m_nStyle, 17);
}

TEST(ScreenEditorRectTracker, HitsHandlesOutsideTheFrameAndTheMiddleInside) {
    // Handles are 4 x 4 with a gap of one pixel to the rectangle: the top-left one ends at 99, the
    // bottom-right one starts at 201.
    CScreenEditorRectTracker tracker(kBody, CRect{100, 100, 200, 150}, nullptr, nullptr);
    EXPECT_EQ(tracker.GetHandleMask(), 0xFFu);
    EXPECT_EQ(tracker.GetHandleRect(kHitTopLeft), (CRect{95, 95, 99, 99}));
    EXPECT_EQ(tracker.GetHandleRect(kHitBottomRight), (CRect{201, 151, 205, 155}));
    struct Case {
        CPoint p;
        int hit;
    };
    // (99, 99) is in the gap, outside both handle and rectangle, and still counts as the middle.
    // (120, 96) is level with the top handles but between two of them, so it hits nothing.
    const Case cases[] = {
        {{96, 96}, kHitTopLeft},  {{202, 96}, kHitTopRight},   {{202, 152}, kHitBottomRight},
        {{96, 152}, kHitBottomLeft}, {{149, 96}, kHitTop},    {{202, 124}, kHitRight},
        {{149, 152}, kHitBottom}, {{96, 124}, kHitLeft},       {{150, 120}, kHitMiddle},
        {{99, 99}, kHitMiddle},   {{120, 96}, kHitNothing},    {{300, 300}, kHitNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tracker.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;

    // At 12 pixels wide, only the four corners, the low bits 0x0F, and the two side handles
    // remain.
    CScreenEditorRectTracker narrow(kBody, CRect{100, 100, 112, 150}, nullptr, nullptr);
    EXPECT_EQ(narrow.GetHandleMask(), 0x0Fu | (1u << kHitLeft) | (1u << kHitRight)) << "no room for top and bottom";
    EXPECT_EQ(narrow.HitTest(CPoint{105, 96}), kHitNothing);
}
