/*
 * Tests a picture button by rendering it into an image and sending it mouse events directly.
 * Pictures are made from plain colours, so one pixel tells which layer was drawn. Owner supplies
 * the parent window, the button's place in it and a click counter, and every case starts from a
 * fresh one.
 */
#include "common/ui/ISImageQt.h"
#include "common/ui/QNISImageButton.h"
#include "platform/qt/ModalDriver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Returns void because ASSERT_TRUE can only be used in a function without a return value. A
// failure ends this helper, not the calling test.
void Fill(CISImageEx& image, int w, int h, QColor colour) {
    QImage picture(w, h, QImage::Format_RGB888);
    picture.fill(colour);
    ASSERT_TRUE(FromQImage(picture, image));
}

// The event goes straight to the widget without hit testing, so a release at x 200 still arrives
// at a button 50 wide. A release reports no button as held, as Qt does for real input.
void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// An owner window with a picture button placed at (10, 20).
struct Owner {
    Owner() {
        window.resize(300, 200);
        button = new CQNISImageButton(&window);
        button->setGeometry(10, 20, 50, 50);
        QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
    }
    // Rendering paints the widget without showing the window, which is enough to trigger the work
    // done at the first drawing.
    QImage Render() {
        QImage image(button->size(), QImage::Format_RGB888);
        button->render(&image);
        return image;
    }
    QWidget window;
    CQNISImageButton* button;
    int clicks = 0;
};

} // namespace

TEST(QNISImageButton, TakesTheSizeOfItsNormalPictureAtTheFirstDrawing) {
    Owner o;
    // The picture differs from the 50 x 50 set by Owner, so the resize shows, while the position
    // (10, 20) must stay.
    Fill(o.button->m_NormalImage, 120, 40, Qt::red);
    o.Render();
    EXPECT_EQ(o.button->geometry(), QRect(10, 20, 120, 40));
}

TEST(QNISImageButton, StateWithoutPictureShowsTheBackgroundCutFromTheSource) {
    Owner o;
    CISImageEx background;
    QImage owner(300, 200, QImage::Format_RGB888);
    owner.fill(Qt::blue);
    // Source pixel (10, 20) must turn up as button pixel (0, 0). A crop taken from the source's
    // own corner would be blue there.
    owner.setPixelColor(10, 20, Qt::green);  // the button's top-left corner
    ASSERT_TRUE(FromQImage(owner, background));
    o.button->m_pBackgroundSource = &background;
    Fill(o.button->m_NormalImage, 50, 50, Qt::red);
    EXPECT_EQ(o.Render().pixelColor(5, 5), QColor(Qt::red));
    ASSERT_TRUE(o.button->Background().IsLoaded());
    EXPECT_EQ(o.button->Background().GetWidth(), 50u);

    Mouse(o.button, QEvent::MouseMove, {5, 5});
    EXPECT_EQ(o.button->GetState(), CQNISImageButton::stateHover);
    EXPECT_TRUE(o.button->HasHoverTimer());
    const QImage hovered = o.Render();
    EXPECT_EQ(hovered.pixelColor(5, 5), QColor(Qt::blue)) << "no hover picture: only the background";
    EXPECT_EQ(hovered.pixelColor(0, 0), QColor(Qt::green)) << "cropped at the button's place";
}

TEST(QNISImageButton, ClickOnlyWhenReleasedInside) {
    struct Row {
        QPoint release;
        int state;
        int clicks;
        const char* why;
    } rows[] = {
        {{5, 5}, CQNISImageButton::stateNormal, 1, "released inside: a click"},
        {{200, 5}, CQNISImageButton::stateNormal, 0, "moved out and released: no click"},
        {{5, 5}, CQNISImageButton::stateDisabled, 0, "disabled: nothing"},
    };
    for (const Row& row : rows) {
        Owner o;
        Fill(o.button->m_NormalImage, 50, 50, Qt::red);
        o.button->SetState(row.state);
        Mouse(o.button, QEvent::MouseButtonPress, {5, 5});
        if (row.state == CQNISImageButton::stateNormal) {
            EXPECT_EQ(o.button->GetState(), CQNISImageButton::statePressed) << row.why;
        }
        Mouse(o.button, QEvent::MouseButtonRelease, row.release);
        EXPECT_EQ(o.clicks, row.clicks) << row.why;
        EXPECT_EQ(o.button->GetState(), row.state) << row.why;
    }
}
