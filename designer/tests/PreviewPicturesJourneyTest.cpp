// The screen preview's pictures on a machine whose temporary folder every user shares: another
// user who was there first, with a link to the author's pictures, a folder of her own open to
// all, a link to nothing or a file at the names the preview would use, gets nothing of the
// author's (not a copy of a picture the author keeps private) and loses nothing of hers, and
// nothing is deleted or written through her link. The pictures go into a folder of the run's own,
// open to the author alone, and closing the window takes it away.
#include "designer/tests/DesignProgramFixture.h"

#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "model/document/ui/ScreenPreview.h"
#include "platform/ShellFolders.h"
#include "screens/VRKScreenBase.h"
#include "testsupport/FileContents.h"
#include "testsupport/OwnProcessTest.h"
#include "testsupport/PlantedNames.h"

#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A picture of one colour, with the file mode MODE.
std::string WritePicture(const std::string& path, int width, int height, uint8_t red, fs::perms mode) {
    CISImageEx image;
    EXPECT_EQ(image.Create(uint32_t(width), uint32_t(height), 24), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.GetPixels() + size_t(y) * image.GetRowBytes() + size_t(x) * 3;
            p[0] = red, p[1] = 90, p[2] = 160;
        }
    EXPECT_EQ(image.SaveFile(path, IS_TYPE_PNG), 0);
    fs::permissions(path, mode);
    return path;
}

// The Welcome screen of DOC, set to show the banner BANNER.
CVRKScreenBase* WelcomeWithBanner(CDesignDoc& doc, const std::string& banner) {
    for (const auto& screen : doc.m_BeforeInstallingScreens)
        if (screen->GetName() == "Welcome") {
            screen->SetOverrideProjTheme(1);
            screen->SetBannerStyle(2);
            screen->GetStyle().m_strTopBannerImage = banner;
            return screen.get();
        }
    return nullptr;
}

class PreviewPicturesJourney : public DesignProgramFixture {
protected:
    // Previews SCREEN and runs CHECK while its window is shown; the window closes whatever CHECK
    // finds.
    void PreviewWhileShown(CVRKScreenBase& screen, const std::function<void()>& check) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* preview = ShownPreview();
            ASSERT_NE(preview, nullptr) << "the preview window is shown";
            shown = true;
            check();
            preview->close();
        });
        PreviewScreen(Doc(), screen, &Frame());
        ASSERT_TRUE(shown);
    }
};

} // namespace

// The same whether the system's temporary folder serves or the one the author chose in her
// preferences, which another user may write to as well.
TEST_F(PreviewPicturesJourney, ThePreviewKeepsItsPicturesInAFolderOfItsOwnThatClosingTakesAway) {
    StartProgram();
    m_t.MakeFolder("author");
    // The banner is one the author keeps to herself.
    CVRKScreenBase* welcome = WelcomeWithBanner(
        Doc(), WritePicture(m_t / "author/banner.png", 600, 63, 200, fs::perms::owner_read | fs::perms::owner_write));
    ASSERT_NE(welcome, nullptr);
    welcome->GetStyle().m_strBodyImage = WritePicture(m_t / "author/body.png", 497, 311, 40, fs::perms(0644));

    const struct {
        std::string preference, shared;
    } rows[] = {
        {"", m_t.MakeFolder("tmp")},
        {m_t / "chosen", m_t.MakeFolder("chosen")},
    };
    ASSERT_EQ(GetTempPath(), rows[0].shared + "/");
    std::vector<std::unique_ptr<CPlantedNames>> plants;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shared);
        Doc().m_Preferences.TempFilesFolder = row.preference;
        const CPlantedNames& planted = *plants.emplace_back(
            std::make_unique<CPlantedNames>(row.shared, "vrkscrn_preview_data", row.shared + "-author-pictures"));
        // What the preview left while it is shown.
        PreviewWhileShown(*welcome, [&] {
            EXPECT_TRUE(ShownPreview()->grab().save(ScreenshotFolder() + "/journey-preview-pictures.png"));
            const std::vector<std::string> made = planted.NewNames();
            ASSERT_EQ(made, std::vector<std::string>{planted.ExpectedFolderName()})
                << "the preview's one folder, at a name nothing stood at";
            const std::string folder = row.shared + "/" + made.front();
            CPlantedNames::ExpectPrivateFolder(folder);
            EXPECT_TRUE(fs::is_regular_file(folder + "/preview_1.bmp")) << "the banner";
            EXPECT_TRUE(fs::is_regular_file(folder + "/preview_3.bmp")) << "the body picture";
        });
        planted.ExpectUnchanged();
    }

    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Frame().close());
    for (const auto& planted : plants) {
        EXPECT_EQ(planted->NewNames(), std::vector<std::string>{}) << "closing takes the preview's folders away";
        planted->ExpectUnchanged();
    }
}

// The window that is killed: the program with its preview of the Welcome screen open, the
// pictures in the folder the variables below name. It runs only in a process of its own, started
// afresh by the test after it (a fork of a process that has run windows could hang on a lock one
// of its threads held).
TEST_F(PreviewPicturesJourney, DISABLED_WindowKilledWithItsPreviewOpen) {
    const char* shared = std::getenv("VRK_KILLED_PREVIEW_FOLDER");
    const char* banner = std::getenv("VRK_KILLED_PREVIEW_BANNER");
    if (!shared || !banner)
        GTEST_SKIP() << "run by the test that kills it";
    StartProgram();
    Doc().m_Preferences.TempFilesFolder = shared;
    CVRKScreenBase* welcome = WelcomeWithBanner(Doc(), banner);
    ASSERT_NE(welcome, nullptr);
    QTimer::singleShot(0, [] {
        if (ShownPreview())
            std::raise(SIGKILL);
    });
    PreviewScreen(Doc(), *welcome, &Frame());
    FAIL() << "the preview was not shown";
}

// A window killed outright while its preview is open (no handler runs for SIGKILL) leaves its
// folder with the copy of the author's private banner; the next preview, in a program started
// again, removes it before it makes its own, and what another user planted at the names, her
// own killed run's folder included, stays as it was.
TEST_F(PreviewPicturesJourney, TheFolderOfAWindowKilledWithItsPreviewOpenIsRemovedByTheNextRun) {
    const std::string shared = m_t.MakeFolder("tmp");
    ASSERT_EQ(GetTempPath(), shared + "/");
    m_t.MakeFolder("author");
    const std::string banner =
        WritePicture(m_t / "author/banner.png", 600, 63, 200, fs::perms::owner_read | fs::perms::owner_write);
    const CPlantedNames planted(shared, "vrkscrn_preview_data", shared + "-author-pictures");
    const std::string folder = shared + "/" + planted.ExpectedFolderName();

    const std::string log = m_t / "killed-window.log";
    const int status = RunTestInOwnProcess("PreviewPicturesJourney.DISABLED_WindowKilledWithItsPreviewOpen",
                                           {"VRK_KILLED_PREVIEW_FOLDER=" + shared, "VRK_KILLED_PREVIEW_BANNER=" + banner},
                                           log);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the window was shown and killed: " << status << "\n"
        << ReadFileText(log);
    ASSERT_TRUE(fs::is_regular_file(folder + "/preview_1.bmp")) << "the killed window left its copy of the banner";
    const std::string leftOver = folder + "/left-by-the-killed-window";
    std::ofstream(leftOver) << "x";

    StartProgram();
    CVRKScreenBase* welcome = WelcomeWithBanner(Doc(), banner);
    ASSERT_NE(welcome, nullptr);
    PreviewWhileShown(*welcome, [&] {
        EXPECT_FALSE(fs::exists(leftOver)) << "the abandoned folder went before the new one was made";
        EXPECT_EQ(planted.NewNames(), std::vector<std::string>{planted.ExpectedFolderName()});
        CPlantedNames::ExpectPrivateFolder(folder);
        EXPECT_TRUE(fs::is_regular_file(folder + "/preview_1.bmp"));
    });
    planted.ExpectUnchanged();
    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Frame().close());
    EXPECT_EQ(planted.NewNames(), std::vector<std::string>{});
}
