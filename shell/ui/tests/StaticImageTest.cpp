/*
 * Paints the picture control into an off-screen image and checks single pixels, both without a
 * usable file and with one that must be stretched. Painting comes before the checks on the loaded
 * image.
 */
#include "shell/ui/StaticImage.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage Render(CStaticImage& w) {
    QImage image(w.size(), QImage::Format_RGB32);
    // White makes whatever the control leaves unpainted differ from the black frame.
    image.fill(Qt::white);
    w.render(&image);
    return image;
}

} // namespace

TEST(StaticImage, MissingFileDrawsOnlyTheFrame) {
    for (const char* path : {"", "/no/such/banner.png"}) {
        CStaticImage w;
        w.m_strImagePath = path;
        w.resize(40, 30);
        const QImage image = Render(w);
        EXPECT_FALSE(w.IsLoaded()) << path;
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << path;
        // Opposite corners of the 40 by 30 control, both on the frame.
        EXPECT_EQ(image.pixelColor(39, 29), QColor(Qt::black)) << path;
        EXPECT_NE(image.pixelColor(20, 15), QColor(Qt::black)) << "nothing inside the frame: " << path;
    }
}

TEST(StaticImage, ImageIsStretchedOnceToTheClientArea) {
    QTemporaryDir dir;
    const QString file = dir.filePath("banner.png");
    QImage source(10, 5, QImage::Format_RGB888);
    source.fill(Qt::red);
    ASSERT_TRUE(source.save(file));

    CStaticImage w;
    w.m_strImagePath = file.toStdString();
    // Without the frame, the corner pixel checked below belongs to the picture.
    w.m_bFrame = false;
    w.resize(80, 20);
    const QImage image = Render(w);
    ASSERT_TRUE(w.IsLoaded());
    // The 10 by 5 source is widened 8 times but heightened 4 times: it fills the control without
    // keeping its proportions.
    EXPECT_EQ(w.Image()->GetWidth(), 80u);
    EXPECT_EQ(w.Image()->GetHeight(), 20u);
    EXPECT_EQ(image.pixelColor(79, 19), QColor(Qt::red));
    w.resize(160, 40);
    Render(w);
    EXPECT_EQ(w.Image()->GetWidth(), 80u) << "a later size change does not reload or refit";
}
