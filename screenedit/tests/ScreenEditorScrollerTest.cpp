/*
 * These tests drive CScreenEditorScroller against a fake window that stores the bar settings it is
 * given and records the scroll steps instead of moving pixels. The test plays the user by writing
 * a thumb position into the window's track map and then calling OnHScroll or OnVScroll; it plays a
 * resize by changing width or height and calling OnSize. Results are read from both sides, the
 * scroller's own position and page and the window's bar values. Recorded scrolls pile up, so a
 * test clears them before the step it wants to check.
 */
#include "screenedit/ScreenEditorScroller.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A canvas whose bars and scrolled pixels the test can read: the client area shrinks by a bar
// while that bar is shown, as a real window's does.
class FakeScrollWindow : public IScreenEditorScrollWindow {
public:
    int width = 400;
    int height = 300;
    std::map<EScrollBar, int> maximum, page, position, track;
    std::vector<std::pair<int, int>> scrolls;

    CRect GetClientRect() const override {
        // The vertical bar takes width and the horizontal bar takes height. With the horizontal
        // bar shown, a 300 high window reports a client height of 283.
        return CRect{0, 0, width - (Shown(EScrollBar::Vertical) ? 17 : 0),
                     height - (Shown(EScrollBar::Horizontal) ? 17 : 0)};
    }
    CRect GetWindowRectInClient() const override { return CRect{0, 0, width, height}; }
    int VerticalBarWidth() const override { return 17; }
    int HorizontalBarHeight() const override { return 17; }
    int GetBarPosition(EScrollBar bar) const override { return Value(position, bar); }
    int GetBarTrackPosition(EScrollBar bar) const override { return Value(track, bar); }
    void SetBar(EScrollBar bar, int max, int pg, int pos) override {
        maximum[bar] = max;
        page[bar] = pg;
        position[bar] = pos;
    }
    void SetBarPosition(EScrollBar bar, int pos) override { position[bar] = pos; }
    void ScrollContents(int dx, int dy) override { scrolls.emplace_back(dx, dy); }

private:
    // Reads without inserting: a bar that was never set gives 0, so both bars count as hidden
    // until SetBar passes a maximum above 0.
    static int Value(const std::map<EScrollBar, int>& m, EScrollBar bar) {
        const auto it = m.find(bar);
        return it == m.end() ? 0 : it->second;
    }
    bool Shown(EScrollBar bar) const { return Value(maximum, bar) > 0; }
};

constexpr auto H = EScrollBar::Horizontal;
constexpr auto V = EScrollBar::Vertical;

}  // namespace

TEST(ScreenEditorScroller, BarsFollowTheDisplaySizeMeasuredWithoutBars) {
    FakeScrollWindow window;
    CScreenEditorScroller scroller;
    // Before Attach there is no window to measure, so only the size is kept and the page stays 0.
    // Passing the same size again after Attach has to work the page out, even though the size did
    // not change.
    scroller.SetDisplaySize(1000, 200);
    EXPECT_EQ(scroller.DisplayWidth(), 1000) << "stored even with no window";
    EXPECT_EQ(scroller.PageWidth(), 0);

    scroller.Attach(&window);
    scroller.SetDisplaySize(1000, 200);
    EXPECT_EQ(scroller.PageWidth(), 400);
    EXPECT_EQ(window.maximum[H], 999);
    EXPECT_EQ(scroller.PageHeight(), 0) << "200 fits into 300";
    EXPECT_EQ(window.maximum[V], 0);

    // With the horizontal bar shown the client is 17 pixels lower, but it is measured as if the
    // bar were gone: 290 high content still fits.
    scroller.SetDisplaySize(1000, 290);
    EXPECT_EQ(scroller.PageHeight(), 0);
    EXPECT_TRUE(window.scrolls.empty());
}

TEST(ScreenEditorScroller, ResizeKeepsThePositionProportionalAndLimited) {
    FakeScrollWindow window;
    CScreenEditorScroller scroller;
    scroller.Attach(&window);
    scroller.SetDisplaySize(1000, 200);
    // The track value is what the fake reports as the dragged thumb; the scroller reads it when
    // the thumb code arrives and moves from 0 to 300.
    window.track[H] = 300;
    scroller.OnHScroll(kScrollThumbPosition);
    ASSERT_EQ(scroller.HorizontalPosition(), 300);
    window.scrolls.clear();

    window.width = 500;
    scroller.OnSize();
    EXPECT_EQ(scroller.PageWidth(), 500);
    EXPECT_EQ(scroller.HorizontalPosition(), 375) << "300 x 500 / 400";
    EXPECT_EQ(window.position[H], 375);
    // A step is the old position minus the new one, so moving forward from 300 to 375 shifts the
    // contents by -75.
    EXPECT_EQ(window.scrolls, (std::vector<std::pair<int, int>>{{300 - 375, 0}}));

    // The position is scaled from the last one: 375 x 800 / 500 = 600, which is then cut to 199.
    // That 199 is also the whole distance scrolled back once the content fits.
    window.width = 800;
    scroller.OnSize();
    EXPECT_EQ(scroller.HorizontalPosition(), 1000 - 800 - 1) << "600 is cut to display - client - 1";

    // Content that now fits hides the bar and scrolls back the whole former position.
    window.scrolls.clear();
    window.width = 1200;
    scroller.OnSize();
    EXPECT_EQ(scroller.PageWidth(), 0);
    EXPECT_EQ(scroller.HorizontalPosition(), 0);
    EXPECT_EQ(window.maximum[H], 0);
    EXPECT_EQ(window.scrolls, (std::vector<std::pair<int, int>>{{199, 0}}));
}

TEST(ScreenEditorScroller, StepsAreClampedToTheScrollableRange) {
    struct Case {
        const char* name;
        int start;
        int code;
        int track;
        int expected;
    };
    // Vertical: display 1000, page 300, so positions run 0 .. 700.
    const Case cases[] = {
        {"line down", 0, kScrollLineForward, 0, 60},
        {"line up from 30 stops at 0", 30, kScrollLineBack, 0, 0},
        {"line down from 680 stops at 700", 680, kScrollLineForward, 0, 700},
        {"page down", 100, kScrollPageForward, 0, 400},
        {"page down from 500 stops at 700", 500, kScrollPageForward, 0, 700},
        {"page up from 200 stops at 0", 200, kScrollPageBack, 0, 0},
        {"thumb track", 100, kScrollThumbTrack, 250, 250},
        {"thumb past the end", 100, kScrollThumbPosition, 900, 700},
        {"unknown code", 100, 8, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScrollWindow window;
        CScreenEditorScroller scroller;
        scroller.Attach(&window);
        scroller.SetDisplaySize(200, 1000);
        // A thumb move brings the fresh scroller to the starting position; its scroll is then
        // cleared so that only the step under test is compared.
        window.track[V] = c.start;
        scroller.OnVScroll(kScrollThumbTrack);
        window.scrolls.clear();
        window.track[V] = c.track;
        scroller.OnVScroll(c.code);
        EXPECT_EQ(scroller.VerticalPosition(), c.expected);
        EXPECT_EQ(window.position[V], c.expected);
        if (c.expected == c.start)
            EXPECT_TRUE(window.scrolls.empty()) << "no step, nothing scrolled";
        else
            EXPECT_EQ(window.scrolls, (std::vector<std::pair<int, int>>{{0, c.start - c.expected}}));
    }
}
