/*
 * Renders the icons of the file views to pixels and checks that they have the requested size, are
 * neither nearly empty nor solid, and differ from one another at 16 pixels. A second test asks the
 * command provider by command number and expects a null icon for numbers it does not serve.
 */
#include "files/ui/DesignFileViews.h"
#include "files/ui/FileViewIcons.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// QImages of different pixel formats compare as unequal whatever they show, so the conversion to
// one format is what gives the comparison of two pictures a meaning.
QImage Picture(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

int PaintedPixels(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

TEST(FileViewIcons, EveryPictureIsDrawnAtBothSizesAndNoTwoAreAlike) {
    std::vector<QImage> pictures;
    // The range ends at filters, so an enumerator placed after it would not be tested.
    for (int which = 0; which <= static_cast<int>(FileViewIcon::filters); ++which) {
        const QIcon icon = MakeFileViewIcon(static_cast<FileViewIcon>(which));
        for (int size : {16, 32}) {
            const QImage image = Picture(icon, size);
            ASSERT_EQ(image.size(), QSize(size, size)) << which;
            // Something is drawn, and the picture does not fill its whole square.
            const int painted = PaintedPixels(image);
            // The bounds are exclusive: more than 25 and fewer than 256 pixels at size 16, more
            // than 102 and fewer than 1024 at size 32.
            EXPECT_GT(painted, size * size / 10) << which << " at " << size;
            EXPECT_LT(painted, size * size) << which << " at " << size;
        }
        const QImage small = Picture(icon, 16);
        for (size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(small, pictures[other]) << which << " looks like " << other;
        pictures.push_back(small);
    }
}

TEST(FileViewIcons, TheProviderGivesPicturesOnlyForTheFileViewsCommands) {
    const CDesignFileViews views;
    for (int command : {32773, 32952, 32774, 32775, 33053, 33051})
        EXPECT_FALSE(views.CommandIcon(command).isNull()) << command;
    for (int command : {57600, 32777, 0})
        EXPECT_TRUE(views.CommandIcon(command).isNull()) << command;
}

} // namespace
