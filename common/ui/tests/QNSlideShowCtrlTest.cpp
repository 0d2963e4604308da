/*
 * Exercises a slide show control: its image list, cache, navigation, fades, layout and drawing.
 * Tests that need pixels or cached images write small one-colour pictures to a temporary folder,
 * while the navigation and shuffle tests use names of files that need not exist. The control
 * reports progress by posting events, which Listener gathers and hands over on request. Fades are
 * advanced by calling TransitionStep directly, so no test waits for a timer.
 */
#include "common/ImageFileType.h"
#include "common/ui/DIBSMemDC.h"
#include "common/ui/ISImageQt.h"
#include "common/ui/QNSlideShowCtrl.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the codes the control posts.
class Listener : public QObject {
public:
    std::vector<int> codes;
    // Posted events wait in Qt's queue, so they are delivered first. The exchange then empties the
    // list, and each call returns only the codes since the last one.
    std::vector<int> Take() {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(codes, {});
    }

protected:
    bool event(QEvent* e) override {
        // The type is compared before the cast, because other Qt events arrive here as well and
        // are not CSlideShowEvent objects.
        if (e->type() != CSlideShowEvent::kType)
            return QObject::event(e);
        codes.push_back(static_cast<CSlideShowEvent*>(e)->m_code);
        return true;
    }
};

// The extension in the name selects the file format. EXPECT is used instead of ASSERT because the
// function returns a value.
std::string WriteImage(const CTempFolder& folder, const std::string& name, int w, int h, QColor colour) {
    QImage picture(w, h, QImage::Format_RGB888);
    picture.fill(colour);
    CISImageEx image;
    EXPECT_TRUE(FromQImage(picture, image));
    const std::string path = folder / name;
    // SaveFile returns 0 on success.
    EXPECT_EQ(image.SaveFile(path, GetImageTypeFromExtension(name)), 0);
    return path;
}

} // namespace

TEST(SlideShow, KeepsTheFiveMostRecentlyLoadedImages) {
    CTempFolder folder;
    CQNSlideShowCtrl show;
    show.SetDisplayRect(QRect(0, 0, 50, 40));
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(WriteImage(folder, "image" + std::to_string(i) + ".bmp", 10 + i, 10, Qt::red));
    show.AddImages(paths);
    for (int i = 0; i < 5; ++i)
        show.ShowImage(i);
    show.ShowImage(0); // cached already: the order stays
    // The order follows loading, not showing. Image 0 was shown last but is still at the front, so
    // it is the one that goes when image 5 is loaded.
    EXPECT_EQ(show.GetCacheOrder().front(), paths[0]);
    show.ShowImage(5);
    EXPECT_FALSE(show.IsCached(paths[0])) << "the sixth load evicts the first-loaded image";
    EXPECT_EQ(show.GetCacheOrder(), (std::vector<std::string>{paths[1], paths[2], paths[3], paths[4], paths[5]}));
}

TEST(SlideShow, DisplayChangesKeepTheCacheUnlessTheInnerSizeChanges) {
    CTempFolder folder;
    CQNSlideShowCtrl show;
    show.SetDisplayRect(QRect(0, 0, 50, 40));
    show.AddImage(WriteImage(folder, "a.bmp", 10, 10, Qt::red));
    show.AddImage(WriteImage(folder, "b.bmp", 10, 10, Qt::red));
    show.ShowImage(0);
    show.ShowImage(1);
    // Only the position changes. With a one-pixel border the inner size stays 48 x 38, so cached
    // pictures still fit.
    show.SetDisplayRect(QRect(5, 5, 50, 40));
    EXPECT_TRUE(show.IsCached(show.GetImagePath(0))) << "same inner size";
    // The inner width grows from 48 to 58, which drops the cache. Only the current image comes
    // back, as it is needed at once.
    show.SetDisplayRect(QRect(5, 5, 60, 40));
    EXPECT_FALSE(show.IsCached(show.GetImagePath(0)));
    EXPECT_TRUE(show.IsCached(show.GetImagePath(1))) << "the current image is loaded again";
    // Without the border the inner rectangle grows to the full 60 x 40. That is another size
    // change, so the cache again holds just the current image.
    show.SetShowBorder(false);
    EXPECT_EQ(show.GetInnerRect(), show.GetDisplayRect());
    EXPECT_EQ(show.GetCacheOrder().size(), 1u);
}

TEST(SlideShow, NextAndPreviousAtTheEndsOfTheList) {
    Listener listener;
    CQNSlideShowCtrl show;
    show.SetNotifyWnd(&listener);
    show.AddImages({"a.bmp", "b.bmp", "c.bmp"});

    show.ShowImage(2);
    // Without looping the last image stays, so Take below finds only the code from ShowImage(2).
    show.Next(); // not playing: stops quietly
    EXPECT_EQ(show.GetCurrentIndex(), 2);
    EXPECT_EQ(listener.Take(), (std::vector<int>{CSlideShowEvent::imageShown}));

    // Starting with false keeps the current image 2. It is announced again before playStarted.
    show.Play(false);
    EXPECT_EQ(listener.Take(), (std::vector<int>{CSlideShowEvent::imageShown, CSlideShowEvent::playStarted}));
    // Running past the last image ends the playing and posts ranOffTheEnd in place of imageShown.
    show.Next();
    EXPECT_FALSE(show.IsPlaying());
    EXPECT_EQ(listener.Take(), (std::vector<int>{CSlideShowEvent::ranOffTheEnd}));

    show.SetLoop(true);
    show.Next();
    EXPECT_EQ(show.GetCurrentIndex(), 0);
    // Wrapping from 2 to 0 still records 2 as the previous index.
    EXPECT_EQ(show.GetPreviousIndex(), 2);
    show.Previous();
    EXPECT_EQ(show.GetCurrentIndex(), 2) << "wraps to the last image when looping";

    show.SetLoop(false);
    show.ShowImage(0);
    show.Play(false);
    // Discards the codes from showing and starting, so that the check for silence below sees only
    // what Previous posts.
    listener.Take();
    show.Previous();
    EXPECT_EQ(show.GetCurrentIndex(), 0);
    EXPECT_FALSE(show.IsPlaying());
    EXPECT_TRUE(listener.Take().empty()) << "stopping at the start posts nothing";

    EXPECT_EQ(show.GoTo(CQNSlideShowCtrl::goLast), 2);
    EXPECT_EQ(show.GoTo(CQNSlideShowCtrl::goFirst), 0);
}

TEST(SlideShow, FadeFinishesOnTheTwoHundredFiftyFifthStep) {
    CQNSlideShowCtrl show;
    show.SetShowTransitions(true);
    show.AddImages({"a.bmp", "b.bmp"});
    EXPECT_TRUE(show.ShowImageWithTransition(1));
    // The list has two images, so index 2 is out of range and is refused.
    EXPECT_FALSE(show.ShowImageWithTransition(2));
    // Steps 1 to 254 must report an unfinished fade. Only step 255 returns true, with the incoming
    // image fully opaque and the outgoing one gone.
    for (int i = 1; i <= 254; ++i)
        ASSERT_FALSE(show.TransitionStep()) << "step " << i;
    EXPECT_TRUE(show.TransitionStep());
    EXPECT_EQ(show.GetIncomingOpacity(), 255);
    EXPECT_EQ(show.GetOutgoingOpacity(), 0);
}

TEST(SlideShow, FitsImagesByTheResizeMode) {
    CQNSlideShowCtrl show;
    show.SetDisplayRect(QRect(0, 0, 102, 52)); // inner 1,1 100 x 50
    struct Case {
        const char* why;
        int mode;
        bool noEnlarge;
        int w, h;
        QRect expected;
    } const cases[] = {
        {"small, not enlarged: own size, centred", 0, true, 20, 10, QRect(41, 21, 20, 10)},
        {"small, enlarged by the smaller ratio", 0, false, 20, 10, QRect(1, 1, 100, 50)},
        {"large: scaled down by the smaller ratio", 0, true, 400, 100, QRect(1, 13, 100, 25)},
        {"stretch: the inner rectangle", 1, false, 20, 10, QRect(1, 1, 100, 50)},
        {"crop: top-left, at most the inner size", 2, false, 300, 10, QRect(1, 1, 100, 10)},
        {"unknown mode acts as fit", 7, false, 400, 100, QRect(1, 13, 100, 25)},
    };
    for (const Case& c : cases) {
        show.SetResizeMode(c.mode);
        show.SetNoEnlarge(c.noEnlarge);
        EXPECT_EQ(show.ComputeImageRect(c.w, c.h), c.expected) << c.why;
    }
    // An unknown mode is already replaced by 0 when it is set, so the getter does not return 7.
    show.SetResizeMode(7);
    EXPECT_EQ(show.GetResizeMode(), 0);
}

TEST(SlideShow, AddFolderListsByFileMaskAndRemovingTheOnlyImageLeavesNone) {
    CTempFolder folder;
    // The files hold no picture data, which does not matter because listing goes by name. The text
    // file matches no mask.
    for (const char* name : {"b.gif", "a.png", "c.bmp", "d.jpg", "sub/e.bmp", "notes.txt"})
        folder.Write(name, "x");
    CQNSlideShowCtrl show;
    show.AddFolder(folder.Path(), true, false);
    std::vector<std::string> names;
    for (const std::string& path : show.GetImageList())
        names.push_back(path.substr(folder.Path().size() + 1));
    // The list is grouped by type in the order bmp, jpg, png, gif, so c.bmp comes before a.png.
    EXPECT_EQ(names, (std::vector<std::string>{"c.bmp", "d.jpg", "a.png", "b.gif"}));

    show.AddFolder(folder.Path(), true, true);
    // Five entries, not nine, show that this call replaced the earlier list. The new one is
    // sub/e.bmp, which now stands among the bitmaps at index 0 or 1, and the test leaves their
    // order open.
    ASSERT_EQ(show.GetImageCount(), 5);
    EXPECT_NE(show.GetImagePath(0).find(".bmp"), std::string::npos);
    EXPECT_NE(show.GetImagePath(1).find(".bmp"), std::string::npos);
    EXPECT_NE(show.GetImagePath(4).find("b.gif"), std::string::npos);

    show.RemoveAllImages();
    // Index 2 in an empty list fills places 0 and 1 with empty paths, so the returned index is the
    // one asked for.
    EXPECT_EQ(show.AddImage("x.bmp", 2), 2) << "an index past the end extends the list";
    EXPECT_EQ(show.GetImageList(), (std::vector<std::string>{"", "", "x.bmp"}));
    show.RemoveAllImages();
    show.AddImage("only.bmp");
    show.ShowImage(0);
    // Removing the last entry resets the current index to -1 and the path to empty. A second
    // removal has nothing at index 0 and returns false.
    EXPECT_TRUE(show.RemoveImage(0));
    EXPECT_FALSE(show.RemoveImage(0));
    EXPECT_EQ(show.GetCurrentIndex(), -1);
    EXPECT_EQ(show.GetCurrentImagePath(), "");
}

TEST(SlideShow, DrawsBorderAndTheCurrentImageThroughTheMemorySurface) {
    CTempFolder folder;
    CQNSlideShowCtrl show;
    // Covers x 2 to 23 and y 2 to 13, so (2, 2) and (23, 13) are opposite border corners. The
    // inner area is 20 x 10 from (3, 3), and the 4 x 2 picture is centred at (11, 7), which puts
    // (12, 7) inside it.
    show.SetDisplayRect(QRect(2, 2, 22, 12));
    show.SetBorderColor(VrkRGB(0, 0, 255));
    show.SetNoEnlarge(true);
    show.AddImage(WriteImage(folder, "red.png", 4, 2, Qt::red));
    // The added suffix makes a path at which no file was written, so loading this entry fails.
    show.AddImage(WriteImage(folder, "missing.png", 4, 2, Qt::red) + ".gone");
    show.ShowImage(0);

    QImage target(30, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The block ends the memory surface first and the painter after it, both before the
        // target's pixels are read.
        QPainter painter(&target);
        const QRect area = show.GetDisplayRect();
        CDIBSMemDC dc(&painter, &area, nullptr, true, true, false, false);
        show.Draw(dc.Painter());
    }
    EXPECT_EQ(target.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(23, 13), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(12, 7), QColor(Qt::red)) << "the small image sits in the middle";
    EXPECT_EQ(target.pixelColor(4, 4), QColor(Qt::white)) << "a transparent background shows the target";

    show.ShowImage(1); // cannot be read: nothing is drawn
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        show.Draw(painter);
    }
    EXPECT_EQ(target.pixelColor(12, 7), QColor(Qt::white));
}

TEST(SlideShow, DuringAFadeTheOutgoingImageIsDrawnOverTheIncomingOne) {
    CTempFolder folder;
    CQNSlideShowCtrl show;
    show.SetDisplayRect(QRect(0, 0, 12, 12));
    show.SetShowBorder(false);
    show.SetResizeMode(CQNSlideShowCtrl::stretch);
    show.SetShowTransitions(true);
    show.AddImage(WriteImage(folder, "red.bmp", 4, 4, Qt::red));
    show.AddImage(WriteImage(folder, "blue.bmp", 4, 4, Qt::blue));
    show.ShowImage(0);
    show.ShowImageWithTransition(1);
    // Paints the current moment of the fade on a fresh black image, so earlier calls leave no
    // trace. The painter is ended before the pixel is read.
    const auto centre = [&] {
        QImage target(12, 12, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter painter(&target);
        show.Draw(painter);
        painter.end();
        return target.pixelColor(6, 6);
    };
    EXPECT_EQ(centre(), QColor(Qt::red)) << "the fade starts from the outgoing image";
    // About half of the 255 steps. The incoming blue gives about 127 over black. The outgoing red
    // at half strength then adds about 128 red and leaves about 63 blue, so both limits below are
    // passed with room to spare.
    for (int i = 0; i < 127; ++i)
        show.TransitionStep();
    const QColor half = centre();
    // Both show: the incoming blue at half opacity, the outgoing red at half over it.
    EXPECT_GT(half.red(), 100);
    EXPECT_GT(half.blue(), 32);
    // Takes the remaining steps until the fade reports its end, after which only the blue image
    // may show.
    while (!show.TransitionStep()) {
    }
    EXPECT_EQ(centre(), QColor(Qt::blue));
}

TEST(SlideShow, ShufflingPlaysEveryImageOnce) {
    CQNSlideShowCtrl show;
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i)
        paths.push_back("image" + std::to_string(i) + ".bmp");
    show.AddImages(paths);
    show.SetShuffle(true);
    show.Play(true);
    EXPECT_TRUE(show.IsPlaying());
    EXPECT_EQ(show.GetCurrentIndex(), 0);
    // Shuffling reorders the list itself. The order is random, so both lists are sorted and
    // compared, which finds a lost or repeated entry.
    std::vector<std::string> played = show.GetImageList();
    std::sort(played.begin(), played.end());
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(played, paths);
    show.Play(true); // already playing: nothing changes
    // Stop tells whether there was something to stop, so the second call returns false.
    EXPECT_TRUE(show.Stop());
    EXPECT_FALSE(show.Stop());
}
