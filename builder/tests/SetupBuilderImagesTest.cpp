/*
 * Tests the build step that gathers the pictures of screens and background windows and writes them
 * as numbered QNIMG files into a build folder. The first tests drive CBuildTimeImageConverter
 * alone, giving it a width and height as the cropping limit. The later ones fill a
 * CContentsBuilder with screens or window settings and run CollectImages, which clears out old
 * QNIMG files, collects pictures into m_Images, then converts them and lists the results in
 * m_ImageFiles. Return codes, log lines and these two lists show the outcome.
 */
#include "builder/BuildTimeImageConverter.h"
#include "builder/tests/ContentsFixture.h"
#include "common/tests/DamagedImages.h"
#include "platform/FileFind.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct Pixel {
    int r, g, b, a;
};

// The loaded image and its pixel at (x, y), in red, green, blue (and alpha) order.
Pixel PixelAt(const CISImageEx& image, int x, int y) {
    // Steps down by the row stride, not by width times pixel size, since a stride may include
    // padding.
    const uint8_t* p = image.GetPixels() + size_t(y) * image.GetRowBytes() + size_t(x) * (image.GetBitsPerPixel() / 8);
    // Without an alpha channel p[3] would belong to the next pixel, or lie past the end for the
    // last one, so such images count as opaque.
    return {p[0], p[1], p[2], image.GetBitsPerPixel() == 32 ? p[3] : 255};
}

// One converter serves the rows in order, and the expected names depend on it: numbers run
// separately for each extension, so the PNG slide gets 1 after four BMPs and the last banner goes
// on with QNIMG5.BMP. Reordering the rows changes the names.
TEST(BuildTimeImageConverter, CropsBannersToTheLargestScreenAndKeepsWhatTheSetupCanShow) {
    CTempFolder temp;
    const std::string out = temp.MakeFolder("out");
    WriteTestImage(temp / "wide.bmp", 600, 40, 24, IS_TYPE_BMP);
    WriteTestImage(temp / "tall.png", 300, 120, 24, IS_TYPE_PNG);
    WriteTestImage(temp / "alpha.png", 600, 40, 32, IS_TYPE_PNG_ALPHA);

    // The test image keeps a pixel's column in red and green (red + 256 * green) and its row in
    // blue, so a pixel tells where it stood before cropping.
    struct Row {
        const char* source;
        int kind;
        const char* name;
        int width, height, bits;
        int firstRed, firstGreen;  // the kept part's left column, as the test image numbers it; -1: blended
        const char* why;
    } rows[] = {
        {"wide.bmp", IMAGE_KIND_TOP_BANNER, "QNIMG1.BMP", 500, 40, 24, 100, 0, "a top banner keeps its right-most part"},
        {"wide.bmp", IMAGE_KIND_SIDE_BANNER, "QNIMG2.BMP", 500, 40, 24, 0, 0, "a side banner keeps its left part"},
        {"tall.png", IMAGE_KIND_BODY_FILL, "QNIMG3.BMP", 300, 100, 24, 0, 0, "a body image loses its bottom"},
        {"wide.bmp", IMAGE_KIND_BACKGROUND, "QNIMG4.BMP", 600, 40, 24, 0, 0, "a background is never cropped"},
        {"alpha.png", IMAGE_KIND_SLIDESHOW, "QNIMG1.PNG", 600, 40, 32, 0, 0, "a slide show keeps its alpha, uncut"},
        {"alpha.png", IMAGE_KIND_TOP_BANNER, "QNIMG5.BMP", 500, 40, 24, -1, 0, "a 32-bit banner becomes 24-bit"},
    };
    CBuildTimeImageConverter converter(out);
    for (const Row& row : rows) {
        std::string converted;
        // The limit is 500 by 100. As a top banner, wide.bmp loses columns 0 to 99, so column 100
        // becomes its first; tall.png fits in width and only goes from 120 rows to 100.
        ASSERT_TRUE(converter.Convert(temp / row.source, converted, row.kind, 500, 100))
            << row.why << ": " << converter.GetLastError();
        EXPECT_EQ(converted, out + "/" + row.name) << row.why;
        CISImageEx image;
        ASSERT_EQ(image.LoadFile(converted, true, IS_TYPE_NONE, 0), 0) << row.why;
        EXPECT_EQ(image.GetWidth(), uint32_t(row.width)) << row.why;
        EXPECT_EQ(image.GetHeight(), uint32_t(row.height)) << row.why;
        EXPECT_EQ(image.GetBitsPerPixel(), uint32_t(row.bits)) << row.why;
        // Blending alpha away changes the colours, so the column can no longer be read back and
        // only name, size and depth are checked.
        if (row.firstRed < 0)
            continue;
        // Reading row 5 means blue must be 5, which shows that nothing was cut from the top and
        // that the rows are not upside down.
        const Pixel first = PixelAt(image, 0, 5);
        EXPECT_EQ(first.r, row.firstRed) << row.why;
        EXPECT_EQ(first.g, row.firstGreen) << row.why;
        EXPECT_EQ(first.b, 5) << row.why;
        if (row.bits == 32) {
            EXPECT_EQ(first.a, 105) << row.why;
        }
        // For the top banner the right edge must be column 100 + 499 = 599, held as red 87 and
        // green 2.
        const Pixel last = PixelAt(image, row.width - 1, 0);
        EXPECT_EQ(last.r + 256 * last.g, row.firstRed + 256 * row.firstGreen + row.width - 1) << row.why;
    }
}

// Within 500 by 400 the photo needs no cut, so its bytes must pass through untouched; encoding it
// again would lose quality. A width of 150 forces a cut, and as JPEG is lossy only the width of
// that result is compared.
TEST(BuildTimeImageConverter, CopiesAnUnchangedJpegAndReencodesACroppedOne) {
    CTempFolder temp;
    WriteTestImage(temp / "photo.jpg", 200, 50, 24, IS_TYPE_JPG);
    CBuildTimeImageConverter converter(temp.MakeFolder("out"));
    std::string copied, cropped;
    ASSERT_TRUE(converter.Convert(temp / "photo.jpg", copied, IMAGE_KIND_BODY, 500, 400));
    EXPECT_EQ(copied, temp / "out/QNIMG1.JPG");
    EXPECT_EQ(ReadFileBytes(copied), ReadFileBytes(temp / "photo.jpg")) << "copied byte for byte";
    ASSERT_TRUE(converter.Convert(temp / "photo.jpg", cropped, IMAGE_KIND_SIDE_BANNER, 150, 400));
    EXPECT_EQ(cropped, temp / "out/QNIMG2.JPG") << "the next free number";
    CISImageEx image;
    ASSERT_EQ(image.LoadFile(cropped, true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(image.GetWidth(), 150u);
}

// The output folder does not exist, yet the expected messages are all about the source, so the
// source has to be examined before the output.
TEST(BuildTimeImageConverter, FailuresSayWhy) {
    CTempFolder temp;
    const std::string text = temp.Write("notes.png", "not an image");
    CBuildTimeImageConverter converter(temp / "missing-folder");
    // A leftover value, to show that a failed call clears the output name.
    std::string converted = "stale";
    EXPECT_FALSE(converter.Convert("", converted, IMAGE_KIND_BODY, 500, 400));
    EXPECT_EQ(converter.GetLastError(), "Source path is empty.");
    EXPECT_EQ(converted, "");
    EXPECT_FALSE(converter.Convert(temp / "none.png", converted, IMAGE_KIND_BODY, 500, 400));
    EXPECT_EQ(converter.GetLastError(), "File not found.");
    // A picture that cannot be read says why in words.
    std::string emf(88, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    // The length is given because the text holds zero bytes; without it the string would end after
    // four characters.
    std::string psd("8BPS\0\1\0\0\0\0\0\0\0\4\0\0\4\0\0\0\xFF\xFF\0\x10\0\4", 26);
    psd += std::string(14, '\0');
    const struct {
        std::string file, error;
    } rows[] = {
        {text, "Failed to load image. Code 6: the file is damaged."},
        {temp.Write("drawing.emf", emf), "Failed to load image. Code 5: its format is not read on this system."},
        {temp.Write("poster.psd", psd), "Failed to load image. Code 8: the picture is too large."},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(converter.Convert(row.file, converted, IMAGE_KIND_BODY, 500, 400));
        EXPECT_EQ(converter.GetLastError(), row.error) << row.file;
    }
}

// The tests call the step as CSetupBuilderBase::CollectImages, which turns off virtual dispatch,
// so an override in a derived builder would not run in its place.
class CollectImages : public ::testing::Test {
protected:
    // Banner style 2 shows the top banner and 1 the side banner; 0 is used for screens without
    // one. The paths are set whatever the style, so a test can give a screen a banner that it does
    // not show.
    CVRKScreenBase* AddScreen(CObjectList<CVRKScreenBase>& list, const std::string& name, int bannerStyle,
                              const std::string& top, const std::string& side = "", int width = 500) {
        auto* screen = new CTypedTestScreen(SCREEN_TYPE_STATICTEXT, name);
        screen->SetBannerStyle(bannerStyle);
        screen->GetStyle().m_strTopBannerImage = top;
        screen->GetStyle().m_strSideBannerImage = side;
        screen->GetStyle().m_nScreenWidth = width;
        screen->GetStyle().m_nScreenHeight = 300;
        list.AddTail(screen);
        return screen;
    }
    CTempFolder m_temp;
    CContentsBuilder m_builder;
};

// A file counts once per kind of use: banner.bmp gives one entry as top banner and one as side
// banner. The second screen spells it BANNER.bmp and still adds nothing, so letter case does not
// make a new entry.
TEST_F(CollectImages, EachImageIsConvertedOncePerUseAndNumberedFromOneInEveryBuild) {
    WriteTestImage(m_temp / "banner.bmp", 600, 40, 24, IS_TYPE_BMP);
    WriteTestImage(m_temp / "slide.png", 40, 40, 32, IS_TYPE_PNG_ALPHA);
    const std::string build = m_temp.MakeFolder("build");
    // These leftovers must go before numbering starts; if they counted, new files could get
    // numbers other than 1.
    m_temp.Write("build/QNIMG1.bmp", "left by an earlier build");
    m_temp.Write("build/QNIMG7.png", "left by an earlier build");

    AddScreen(m_builder.m_BeforeInstallingScreens, "Welcome", 2, m_temp / "banner.bmp", m_temp / "banner.bmp");
    CVRKScreenBase* second = AddScreen(m_builder.m_AfterInstallingScreens, "Finished", 2, m_temp / "BANNER.bmp");
    second->AddControl(new CTestSlideShow({m_temp / "slide.png", m_temp / "gone.png"}));

    ASSERT_EQ(m_builder.CSetupBuilderBase::CollectImages(build), 0) << m_builder.LastLine();
    const CImageInfoList& images = m_builder.m_Images;
    ASSERT_EQ(images.GetCount(), 3u) << "top and side banner twice, the second screen's top banner not again";
    EXPECT_EQ(images[0]->m_nKind, IMAGE_KIND_TOP_BANNER);
    EXPECT_EQ(images[0]->GetConvertedFileName(), "QNIMG1.BMP");
    EXPECT_EQ(images[1]->m_nKind, IMAGE_KIND_SIDE_BANNER);
    EXPECT_EQ(images[1]->GetConvertedFileName(), "QNIMG2.BMP");
    EXPECT_EQ(images[2]->m_nKind, IMAGE_KIND_SLIDESHOW) << "a missing slide is skipped silently";
    EXPECT_EQ(images[2]->GetConvertedFileName(), "QNIMG1.PNG");
    EXPECT_EQ(m_builder.m_ImageFiles, (std::vector<std::string>{build + "/QNIMG1.BMP", build + "/QNIMG2.BMP",
                                                                build + "/QNIMG1.PNG"}));
    // No picture of this build is given number 7, so the file's absence can only come from the
    // clean-up.
    EXPECT_FALSE(FileExists(build + "/QNIMG7.png"));
    EXPECT_EQ(m_builder.GetErrorCount(), 0);
}

// Problems are gathered instead of ending the step at the first one. A shown banner that is
// missing gives 2053 and no entry, an empty path gives a warning, and a file that cannot be read
// keeps its entry but gives 2057 when converted.
TEST_F(CollectImages, MissingImagesAreAllReportedAndTheFirstFailsTheStep) {
    WriteTestImage(m_temp / "banner.bmp", 100, 40, 24, IS_TYPE_BMP);
    const std::string build = m_temp.MakeFolder("build");
    AddScreen(m_builder.m_BeforeInstallingScreens, "Welcome", 2, m_temp / "none.bmp");
    AddScreen(m_builder.m_BeforeInstallingScreens, "No Top", 2, "");
    AddScreen(m_builder.m_BeforeInstallingScreens, "No Side", 1, "", "");
    // A banner the style does not show is still carried; its conversion fails.
    AddScreen(m_builder.m_AfterInstallingScreens, "Finished", 1, m_temp / "unused.bmp", m_temp / "banner.bmp");
    // Images that are there but cannot be read say so, not that saving failed.
    const std::string pipe = m_temp / "pipe.bmp";
    // Opening a FIFO for reading normally waits for a writer, so the file type has to be checked
    // first or the build would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string text = m_temp.Write("notes.bmp", "not an image");
    AddScreen(m_builder.m_AfterInstallingScreens, "Pipe", 2, pipe);
    AddScreen(m_builder.m_AfterInstallingScreens, "Text", 2, text);

    EXPECT_EQ(m_builder.CSetupBuilderBase::CollectImages(build), 2053);
    EXPECT_TRUE(m_builder.HasLine("Error 2053: Image file not found (screen: Welcome): " + m_temp / "none.bmp"));
    EXPECT_TRUE(m_builder.HasLine("Warning 7000: Screen \"No Top\" uses top banner style but no image file specified"));
    EXPECT_TRUE(m_builder.HasLine("Warning 7001: Screen \"No Side\" uses side banner style but no image file specified"));
    EXPECT_TRUE(m_builder.HasLine("Error 2057: Image could not be read: " + m_temp / "unused.bmp" +
                                  " :: File not found."));
    EXPECT_TRUE(m_builder.HasLine("Error 2057: Image could not be read: " + pipe +
                                  " :: Not a regular file (a FIFO)."));
    EXPECT_TRUE(m_builder.HasLine("Error 2057: Image could not be read: " + text +
                                  " :: Failed to load image. Code 6: the file is damaged."));
    // The entries are unused.bmp, banner.bmp, pipe.bmp and notes.bmp. The second one is still
    // named QNIMG1, so the failed conversion before it used up no number.
    ASSERT_EQ(m_builder.m_Images.GetCount(), 4u);
    EXPECT_EQ(m_builder.m_Images[1]->GetConvertedFileName(), "QNIMG1.BMP") << "conversion went on";
    EXPECT_EQ(m_builder.m_ImageFiles, (std::vector<std::string>{build + "/QNIMG1.BMP"})) << "only converted images";
}

// An interrupted download or copy of a picture, or a flipped bit in it, is never shipped: as
// banner, body or background it fails the build, naming the file and why.
TEST_F(CollectImages, ADamagedPictureFailsTheBuildByName) {
    // The enumerators index useName, so both must keep the same order.
    enum Use { Banner, Body, Background };
    const char* const useName[] = {"top banner", "body image", "background"};
    int n = 0;
    for (const damagedimages::Damaged& row : damagedimages::AllDamaged()) {
        const std::vector<uint8_t> bytes = row.damaged();
        const std::string path = m_temp.Write("damaged" + std::to_string(++n) + "." + row.extension,
                                              std::string(bytes.begin(), bytes.end()));
        for (Use use : {Banner, Body, Background}) {
            const std::string build = m_temp.MakeFolder("build" + std::to_string(n) + "-" + std::to_string(use));
            // A new builder for each use keeps log lines and entries of earlier rounds from
            // satisfying the checks.
            CContentsBuilder builder;
            CVRKScreenBase* screen = AddScreen(builder.m_BeforeInstallingScreens, "Welcome", use == Banner ? 2 : 0,
                                               use == Banner ? path : "");
            if (use == Body)
                screen->GetStyle().m_strBodyImage = path;
            if (use == Background) {
                CMainWindowSettings& window = builder.m_ProjectData.MainWindow;
                window.ShowBackGroundWindow = 1;
                window.WindowAppearance = 2;
                window.ImageFile = path;
            }
            EXPECT_EQ(builder.CSetupBuilderBase::CollectImages(build), 2057) << row.what << " as " << useName[use];
            EXPECT_TRUE(builder.HasLine("Error 2057: Image could not be read: " + path +
                                        " :: Failed to load image. Code 6: the file is damaged."))
                << row.what << " as " << useName[use] << "\n" << builder.LastLine();
            // The failed picture stays in m_Images, marked by its empty converted path, while
            // m_ImageFiles gets nothing.
            ASSERT_EQ(builder.m_Images.GetCount(), 1u) << row.what;
            EXPECT_EQ(builder.m_Images[0]->m_strConvertedPath, "") << row.what;
            EXPECT_TRUE(builder.m_ImageFiles.empty()) << row.what << " went into the setup";
        }
    }
}

// The whole pictures the damaged ones were made from (among them an uncompressed PCX) pass the
// image step and go into the setup.
TEST_F(CollectImages, TheWholePictureOfEachDamagedOneGoesIntoTheSetup) {
    // Counterpart of the test above: it shows that the damage, not the format, causes the failure
    // there.
    int n = 0;
    for (const damagedimages::Damaged& row : damagedimages::AllDamaged()) {
        const std::vector<uint8_t> bytes = row.good();
        const std::string path = m_temp.Write("whole" + std::to_string(++n) + "." + row.extension,
                                              std::string(bytes.begin(), bytes.end()));
        const std::string build = m_temp.MakeFolder("build" + std::to_string(n));
        CContentsBuilder builder;
        AddScreen(builder.m_BeforeInstallingScreens, "Welcome", 2, path);
        EXPECT_EQ(builder.CSetupBuilderBase::CollectImages(build), 0) << row.what << "\n" << builder.LastLine();
        ASSERT_EQ(builder.m_Images.GetCount(), 1u) << row.what;
        EXPECT_EQ(builder.m_ImageFiles, std::vector<std::string>{builder.m_Images[0]->m_strConvertedPath}) << row.what;
        CISImageEx image;
        // Loading the result again shows that a readable picture was written, which the return
        // code alone would not.
        EXPECT_EQ(image.LoadFile(builder.m_Images[0]->m_strConvertedPath, true, IS_TYPE_NONE, 0), 0) << row.what;
    }
}

TEST_F(CollectImages, BackgroundWindowsAndUninstallScreens) {
    WriteTestImage(m_temp / "back.bmp", 900, 700, 24, IS_TYPE_BMP);
    const std::string build = m_temp.MakeFolder("build");
    AddScreen(m_builder.m_UninstallData.BeforeScreens, "Uninstall", 2, m_temp / "back.bmp");
    CMainWindowSettings& window = m_builder.m_ProjectData.MainWindow;
    window.ShowBackGroundWindow = 1;
    window.WindowAppearance = 2;
    window.ImageFile = m_temp / "back.bmp";

    m_builder.m_UninstallData.CreateUninstall = 0;
    ASSERT_EQ(m_builder.CSetupBuilderBase::CollectImages(build), 0);
    ASSERT_EQ(m_builder.m_Images.GetCount(), 1u) << "no uninstall screen without an uninstaller";
    EXPECT_EQ(m_builder.m_Images[0]->m_nKind, IMAGE_KIND_BACKGROUND);
    CISImageEx image;
    ASSERT_EQ(image.LoadFile(m_builder.m_Images[0]->m_strConvertedPath, false, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(image.GetWidth(), 900u) << "larger than every screen, yet whole";

    m_builder.m_UninstallData.CreateUninstall = 1;
    // The settings are copied before the file name is changed; window refers to the main settings,
    // whose image stays valid.
    m_builder.m_UninstallData.MainWindow = window;
    m_builder.m_UninstallData.MainWindow.ImageFile = m_temp / "nowhere.bmp";
    // A missing uninstall background ends the step before conversion, unlike a missing screen
    // banner. The two entries are the main background and the uninstall screen's banner, collected
    // anew: the first has lost the converted path it had after the first run.
    EXPECT_EQ(m_builder.CSetupBuilderBase::CollectImages(build), 2054);
    EXPECT_TRUE(m_builder.HasLine("Error 2054: Uninstall Background image was not found: " + m_temp / "nowhere.bmp"));
    EXPECT_EQ(m_builder.m_Images.GetCount(), 2u) << "collection went on";
    EXPECT_EQ(m_builder.m_Images[0]->m_strConvertedPath, "") << "but nothing was converted";
}

TEST_F(CollectImages, CancelEndsTheStep) {
    const std::string build = m_temp.MakeFolder("build");
    // The screen has no images and only gives the step a screen to poll at. The count below relies
    // on one poll per mask, so it must follow changes in how often the step polls.
    AddScreen(m_builder.m_BeforeInstallingScreens, "Welcome", 0, "");
    m_builder.m_cancelAfterPolls = 4;  // after the three old-image masks, at the first screen
    EXPECT_EQ(m_builder.CSetupBuilderBase::CollectImages(build), 1000);
    EXPECT_EQ(m_builder.LastLine(), "Error 1000: Build cancelled by user");
}

} // namespace

class ThemedImages : public DocumentTest {};

// A screen that follows the project theme may only use images inside the theme folder; absolute
// paths, climbing with "..", drive paths and server paths are all refused. The last row takes the
// first row's file again but overrides the theme, so the flag alone makes the difference.
TEST_F(ThemedImages, AThemeImageThatLeavesTheThemeFolderIsRefused) {
    const std::string secret = m_t.Path() + "/private.bmp";
    WriteTestImage(secret, 60, 40, 24, IS_TYPE_BMP);
    Doc().m_ProjectData.ProjectTheme = "Default";
    ASSERT_TRUE(Doc().m_Themes.FindTheme("Default"));
    struct Row {
        std::string image;
        bool overrides;
        bool refused;
    } rows[] = {
        {secret, false, true},
        {"../../../private.bmp", false, true},
        {"C:\\Windows\\win.ini", false, true},
        {"\\\\server\\share\\top.bmp", false, true},
        {secret, true, false},
    };
    for (const Row& row : rows) {
        CContentsBuilder builder(&Doc());
        auto* screen = new CTypedTestScreen(SCREEN_TYPE_STATICTEXT, "Welcome");
        screen->SetBannerStyle(2);
        screen->SetOverrideProjTheme(row.overrides ? 1 : 0);
        screen->GetStyle().m_strTopBannerImage = row.image;
        builder.m_BeforeInstallingScreens.AddTail(screen);
        const int result = builder.CSetupBuilderBase::CollectImages(m_t.MakeFolder("build"));
        const std::string error =
            "Error 2053: Theme image is outside the theme folder (screen: Welcome): " + row.image;
        // Compared both ways: the message must be there for a refused row and absent for the
        // allowed one. It quotes the path as the screen gives it.
        EXPECT_EQ(builder.HasLine(error), row.refused) << row.image;
        if (row.refused) {
            EXPECT_EQ(result, 2053) << row.image;
            EXPECT_EQ(builder.m_Images.GetCount(), 0u) << row.image;
        } else {
            EXPECT_EQ(result, 0) << builder.LastLine();
            EXPECT_EQ(builder.m_Images.GetCount(), 1u) << "a screen's own image may lie anywhere";
        }
    }
}
