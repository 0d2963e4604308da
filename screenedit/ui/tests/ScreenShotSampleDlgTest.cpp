/*
 * Renders the sample dialog into an image without showing it, then checks the size, the title bar
 * and the client area. A second test confirms that rendering creates no native window and leaves
 * focus and activation as they were.
 */
#include "screenedit/ui/ScreenShotSampleDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <set>

namespace {

// How many colours the row Y of the image has inside R.
size_t ColoursInRow(const QImage& image, const QRect& r, int y) {
    // Plain background gives few distinct colours, and drawn text adds more.
    std::set<QRgb> colours;
    for (int x = r.left(); x <= r.right(); ++x)
        colours.insert(image.pixel(x, y));
    return colours.size();
}

}  // namespace

TEST(ScreenShotSampleDlg, RendersFrameAndCaptionAtTheRequestedSize) {
    CScreenShotSampleDlg dialog;
    EXPECT_EQ(dialog.m_strCaption, "Sample");
    dialog.m_strCaption = "Setup Wizard";
    const QImage image = dialog.Render(480, 360);
    EXPECT_EQ(image.size(), QSize(480, 360));
    EXPECT_EQ(image.depth(), 24);

    const QRect title = dialog.TitleBarRect(480);
    const QRect client = dialog.ClientRect(480, 360);
    EXPECT_GT(title.height(), 0);
    EXPECT_GE(client.top(), title.bottom());
    EXPECT_EQ(image.pixelColor(client.center()), dialog.palette().color(QPalette::Window)) << "empty client area";

    dialog.m_strCaption.clear();
    const QImage empty = dialog.Render(480, 360);
    // Each row is compared with the same row of the captionless image, so a shaded bar does not
    // count as text. For a bar 400 wide starting at 0, columns 4 to 199 are searched, and one
    // richer row is enough.
    bool captionDrawn = false;
    for (int y = title.top(); y <= title.bottom(); ++y)
        captionDrawn = captionDrawn || ColoursInRow(image, title.adjusted(4, 0, -title.width() / 2, 0), y) >
                                           ColoursInRow(empty, title.adjusted(4, 0, -title.width() / 2, 0), y);
    EXPECT_TRUE(captionDrawn) << "the caption shows in the title bar";
    EXPECT_EQ(empty.copy(client), image.copy(client)) << "only the title bar differs";
    EXPECT_NE(empty.copy(title), image.copy(title));
}

TEST(ScreenShotSampleDlg, NeverShownAndNeverTakesTheFocus) {
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::processEvents();
    // Kept as a baseline, since the platform may not have granted the edit focus at all.
    QWidget* const focused = QApplication::focusWidget();
    const QWidget* const active = QApplication::activeWindow();
    {
        // The inner block destroys the dialog before the final checks, so its destruction must not
        // move the focus either.
        CScreenShotSampleDlg dialog(&edit);
        dialog.Render(300, 200);
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.testAttribute(Qt::WA_WState_Created)) << "no native window was made";
    }
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(QApplication::activeWindow(), active);
}
