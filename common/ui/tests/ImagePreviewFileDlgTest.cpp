/*
 * Covers the file dialog with an image preview, from the scaling arithmetic up to the painted
 * frame. The dialog tests write real images into a temporary folder and pass their paths to
 * OnFileNameChange, as if the user had selected them, then inspect the labels, the held image and
 * the rendered pixels. The preview switch is stored in the profile when a dialog is closed, and a
 * later dialog starts from it.
 */
#include "common/ImageFileType.h"
#include "common/ui/ISImageQt.h"
#include "common/ui/ImagePreviewFileDlg.h"
#include "platform/AppProfile.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Pairs of description and pattern separated by bars, with a double bar at the end. The last test
// checks how the first pair is turned into a Qt name filter.
const char* const kFilter = "All Graphic Files|*.bmp; *.gif; *.jpg; *.pcx; *.png; *.tga; *.tif|All Files (*.*)|*.*||";

// Saves in the format chosen by the extension, from a picture with 24 bits per pixel. The checks
// use EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::string WriteImage(const CTempFolder& folder, const std::string& name, int w, int h) {
    QImage picture(w, h, QImage::Format_RGB888);
    picture.fill(Qt::red);
    CISImageEx image;
    EXPECT_TRUE(FromQImage(picture, image));
    const std::string path = folder / name;
    EXPECT_EQ(image.SaveFile(path, GetImageTypeFromExtension(name)), 0);
    return path;
}

} // namespace

TEST(ImagePreviewFit, ScalesDownOnlyWhatDoesNotFit) {
    // The tighter side decides, in whole percent rounded down: 300 wide into 100 gives 33 and 200
    // high gives 50, so 33 is used and the picture becomes 99 x 66. Zero means no scaling is
    // applied and the image keeps its own size.
    struct Case {
        QSize image;
        QSize area;
        int percent;
        QSize shown;
    } const cases[] = {
        {{300, 200}, {100, 100}, 33, {99, 66}},
        {{50, 40}, {100, 100}, 0, {50, 40}},
        {{100, 300}, {100, 100}, 33, {33, 99}},
        {{0, 300}, {100, 100}, 0, {0, 300}}, // no width: nothing to scale by
    };
    for (const Case& c : cases) {
        const int percent = CImagePreviewFileDlg::FitPercent(QRect(QPoint(), c.image), QRect(QPoint(), c.area));
        EXPECT_EQ(percent, c.percent) << c.image.width() << "x" << c.image.height();
        const QSize shown = percent <= 0 ? c.image
                                         : CImagePreviewFileDlg::ScaledSize(c.image.width(), c.image.height(), percent);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ImagePreviewFit, NamesTheColourDepths) {
    EXPECT_EQ(CImagePreviewFileDlg::GetDepthText(1), "1 bit (Monochrome)");
    EXPECT_EQ(CImagePreviewFileDlg::GetDepthText(24), "24 bit (16M Colors)");
    EXPECT_EQ(CImagePreviewFileDlg::GetDepthText(32), "32 bit (4 Billion Colors)");
    EXPECT_EQ(CImagePreviewFileDlg::GetDepthText(0), "Unknown");
    EXPECT_EQ(CImagePreviewFileDlg::GetDepthText(7), "Unknown");
}

TEST(ImagePreviewDialog, ShowsTheSelectedImageCentredWithItsSizeAndDepth) {
    CTestRoots roots;
    const std::string large = WriteImage(roots, "large.bmp", 300, 200);
    const std::string small = WriteImage(roots, "small.png", 50, 40);
    CImagePreviewFileDlg dlg(true, "", "", OFN_EXPLORER | OFN_FILEMUSTEXIST, kFilter);
    ASSERT_NE(dlg.PreviewCheck(), nullptr);
    EXPECT_TRUE(dlg.PreviewCheck()->isChecked()) << "on by default";

    dlg.OnFileNameChange(QString::fromStdString(large));
    EXPECT_EQ(dlg.WidthLabel()->text(), "Width: 300");
    EXPECT_EQ(dlg.HeightLabel()->text(), "Height: 200");
    EXPECT_EQ(dlg.DepthLabel()->text(), "24 bit (16M Colors)");
    const QRect area = dlg.PreviewArea();
    const int percent = CImagePreviewFileDlg::FitPercent(QRect(0, 0, 300, 200), area);
    EXPECT_EQ(dlg.PreviewSize(), CImagePreviewFileDlg::ScaledSize(300, 200, percent));
    // The held image is the scaled one, while the labels keep the size read from the file.
    EXPECT_EQ(int(dlg.Image().GetWidth()), dlg.PreviewSize().width());

    dlg.OnFileNameChange(QString::fromStdString(small));
    EXPECT_EQ(dlg.PreviewSize(), QSize(50, 40));
    auto* frame = dlg.findChild<QFrame*>("IDC_PREVIEW_FRAME");
    ASSERT_NE(frame, nullptr);
    QImage shown(frame->size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    frame->render(&shown);
    const QPoint centre(area.width() / 2, area.height() / 2);
    EXPECT_EQ(shown.pixelColor(centre), QColor(Qt::red));
    // The left edge of a centred 50-pixel image is (width - 50) / 2. Probing two pixels before it
    // and one after it leaves slack for rounding. In an area 200 wide the edge is 75, and the
    // probes are at 73 and 76.
    EXPECT_NE(shown.pixelColor((area.width() - 50) / 2 - 2, centre.y()), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor((area.width() - 50) / 2 + 1, centre.y()), QColor(Qt::red));

    // No such file was written, so loading fails and the previous image and its labels must be
    // cleared.
    dlg.OnFileNameChange(QString::fromStdString(roots / "not-an-image.bmp"));
    EXPECT_FALSE(dlg.HasImage());
    EXPECT_EQ(dlg.WidthLabel()->text(), "Width:");
    EXPECT_EQ(dlg.DepthLabel()->text(), "");
}

TEST(ImagePreviewDialog, TheSwitchIsRememberedAndOffLoadsNothing) {
    CTestRoots roots;
    const std::string path = WriteImage(roots, "a.bmp", 20, 10);
    {
        CImagePreviewFileDlg dlg(true, "", "", OFN_EXPLORER, kFilter);
        dlg.PreviewCheck()->setChecked(false);
        // The selection is remembered even though nothing is loaded, which is what lets the switch
        // load it afterwards.
        dlg.OnFileNameChange(QString::fromStdString(path));
        EXPECT_FALSE(dlg.HasImage());
        dlg.PreviewCheck()->setChecked(true); // loads the current selection at once
        EXPECT_TRUE(dlg.HasImage());
        EXPECT_EQ(dlg.WidthLabel()->text(), "Width: 20");
        dlg.PreviewCheck()->setChecked(false);
        // Cancelling the dialog is enough to store the switch.
        dlg.reject();
    }
    // The fallback is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(GetProfileInt("Prefs", "ShowImagePreview", 1), 0);
    CImagePreviewFileDlg again(true, "", "", OFN_EXPLORER, kFilter);
    EXPECT_FALSE(again.PreviewCheck()->isChecked());

    // Without OFN_EXPLORER the dialog has no preview controls, so the accessor returns null.
    CImagePreviewFileDlg plain(true, "", "", OFN_FILEMUSTEXIST, kFilter);
    EXPECT_EQ(plain.PreviewCheck(), nullptr);
    EXPECT_EQ(plain.nameFilters().value(0), "All Graphic Files (*.bmp *.gif *.jpg *.pcx *.png *.tga *.tif)");
}
