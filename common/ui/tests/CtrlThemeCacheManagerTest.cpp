/*
 * Checks when the cache asks the style to draw and when it reuses a stored picture. A counting
 * painter stands in for the style, so a request served from the cache shows up as unchanged
 * counters, while pixels read from a small image show where the picture landed. Slots are kept per
 * state and depend on the control rectangle, and a drawing that fails must leave its slot empty.
 * The last test runs the same path against the desktop style.
 */
#include "common/ui/CtrlThemeCacheManager.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts every style call; paints the part in a colour of the state, or fails when told.
class CountingPainter : public CThemePartPainter {
public:
    // Opens are counted even when no theme data is returned, so opens and closes may differ.
    int opens = 0, draws = 0, closes = 0;
    bool failDrawing = false;
    bool noThemeData = false;

    HTHEME OpenThemeData(QWidget*, const char*) override {
        ++opens;
        // A non-null handle is all that is needed, because this painter's other methods ignore the
        // handle they receive.
        return noThemeData ? nullptr : this;
    }
    void CloseThemeData(HTHEME) override { ++closes; }
    void DrawThemeParentBackground(QWidget*, QPainter&, const QRect&) override {}
    HRESULT DrawThemeBackground(HTHEME, QWidget*, QPainter& painter, int, int state, const QRect& rect) override {
        ++draws;
        if (failDrawing)
            return VRK_E_FAIL;
        // The red level tells the states apart: state 2 gives 80 and state 3 gives 120.
        painter.fillRect(rect, QColor(state * 40, 0, 0));
        return 0;
    }
};

// The image is declared before the painter so that it is destroyed after it; a QPainter must not
// outlive the device it paints on.
struct Surface {
    Surface() : image(40, 30, QImage::Format_RGB32) {
        image.fill(Qt::black);
        painter.begin(&image);
    }
    QImage image;
    QPainter painter;
};

} // namespace

TEST(CtrlThemeCache, DrawsEachStateOnceUntilTheRectangleChanges) {
    QWidget window;
    CountingPainter style;
    CCtrlThemeCacheManager cache("BUTTON", style);
    Surface surface;
    const QRect control(5, 4, 20, 10), part(7, 6, 8, 6);

    EXPECT_NE(cache.DrawPart(&window, nullptr, control, part, &surface.painter, BP_PUSHBUTTON, 2), 0);
    // The repeated request still succeeds but leaves all three counters at one, so it came from
    // the cache.
    EXPECT_NE(cache.DrawPart(&window, nullptr, control, part, &surface.painter, BP_PUSHBUTTON, 2), 0);
    EXPECT_EQ(style.opens, 1);
    EXPECT_EQ(style.draws, 1);
    EXPECT_EQ(style.closes, 1);
    EXPECT_NE(cache.DrawPart(&window, nullptr, control, part, &surface.painter, BP_PUSHBUTTON, 3), 0);
    EXPECT_EQ(style.draws, 2);
    surface.painter.end();
    // The picture lands at the control's corner with the part where the part rectangle says.
    EXPECT_EQ(surface.image.pixelColor(8, 7), QColor(120, 0, 0));
    // The part covers x 7-14 and y 6-11, so (8, 7) is inside it. (6, 5) is within the control but
    // outside the part, and (4, 4) is outside the control altogether.
    EXPECT_NE(surface.image.pixelColor(6, 5), QColor(120, 0, 0));
    EXPECT_EQ(surface.image.pixelColor(4, 4), QColor(Qt::black));

    surface.painter.begin(&surface.image);
    // Only the width differs, by two pixels, yet that is enough to drop state 3 as well, although
    // just state 2 is requested again.
    const QRect moved(5, 4, 22, 10);
    EXPECT_NE(cache.DrawPart(&window, nullptr, moved, part, &surface.painter, BP_PUSHBUTTON, 2), 0);
    EXPECT_EQ(style.draws, 3);
    EXPECT_FALSE(cache.IsCached(3)) << "every slot empties when the rectangle changes";
}

TEST(CtrlThemeCache, AFailedDrawingIsNotKept) {
    QWidget window;
    CountingPainter style;
    CCtrlThemeCacheManager cache("BUTTON", style);
    Surface surface;
    const QRect control(0, 0, 10, 10);

    style.noThemeData = true;
    EXPECT_EQ(cache.DrawPart(&window, nullptr, control, control, &surface.painter, BP_CHECKBOX, 1), 0);
    EXPECT_EQ(style.draws, 0);

    style.noThemeData = false;
    style.failDrawing = true;
    EXPECT_EQ(cache.DrawPart(&window, nullptr, control, control, &surface.painter, BP_CHECKBOX, 1), 0);
    EXPECT_FALSE(cache.IsCached(1));
    // The first attempt got no theme data and so had nothing to close; this single close belongs
    // to the second attempt.
    EXPECT_EQ(style.closes, 1) << "the style data is closed after a failed drawing too";

    style.failDrawing = false;
    EXPECT_NE(cache.DrawPart(&window, nullptr, control, control, &surface.painter, BP_CHECKBOX, 1), 0);
    // One failed drawing plus one successful drawing.
    EXPECT_EQ(style.draws, 2) << "the style is asked again instead of copying a blank picture";
    EXPECT_TRUE(cache.IsCached(1));
}

TEST(CtrlThemeCache, TheDesktopStyleDrawsButtonPartsAndRefusesOthers) {
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    parent.setPalette(palette);
    QWidget window(&parent);
    Surface surface;
    const QRect control(0, 0, 30, 20);
    // One manager serves one part; a state past the part's last is refused by the style.
    for (int part : {BP_PUSHBUTTON, BP_RADIOBUTTON, BP_CHECKBOX}) {
        CCtrlThemeCacheManager cache("BUTTON", CThemePartPainter::Desktop());
        EXPECT_NE(cache.DrawPart(&window, &parent, control, control, &surface.painter, part, 1), 0) << part;
        EXPECT_EQ(cache.DrawPart(&window, &parent, control, control, &surface.painter, part, 13), 0) << part;
    }
    // The part number is valid for buttons, so the refusal comes from the class name.
    CCtrlThemeCacheManager other("EDIT", CThemePartPainter::Desktop());
    EXPECT_EQ(other.DrawPart(&window, &parent, control, control, &surface.painter, BP_PUSHBUTTON, 1), 0);
    surface.painter.end();
    bool drewSomething = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            drewSomething |= surface.image.pixelColor(x, y) != QColor(1, 2, 3);
    EXPECT_TRUE(drewSomething);
}
