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
#include "testsupport/PlantedNames.h"

#include <QTimer>

#include <filesystem>
#include <memory>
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

using PreviewPicturesJourney = DesignProgramFixture;

} // namespace

// The same whether the system's temporary folder serves or the one the author chose in her
// preferences, which another user may write to as well.
TEST_F(PreviewPicturesJourney, ThePreviewKeepsItsPicturesInAFolderOfItsOwnThatClosingTakesAway) {
    StartProgram();
    CVRKScreenBase* welcome = nullptr;
    for (const auto& screen : Doc().m_BeforeInstallingScreens)
        if (screen->GetName() == "Welcome")
            welcome = screen.get();
    ASSERT_NE(welcome, nullptr);
    welcome->SetOverrideProjTheme(1);
    welcome->SetBannerStyle(2);
    m_t.MakeFolder("author");
    // The banner is one the author keeps to herself.
    welcome->GetStyle().m_strTopBannerImage =
        WritePicture(m_t / "author/banner.png", 600, 63, 200, fs::perms::owner_read | fs::perms::owner_write);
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
        bool shown = false;
        // What the preview left while it is shown; the window closes whatever the checks find.
        const auto checkShown = [&] {
            EXPECT_TRUE(ShownPreview()->grab().save(ScreenshotFolder() + "/journey-preview-pictures.png"));
            const std::vector<std::string> made = planted.NewNames();
            ASSERT_EQ(made, std::vector<std::string>{planted.ExpectedFolderName()})
                << "the preview's one folder, at a name nothing stood at";
            const std::string folder = row.shared + "/" + made.front();
            CPlantedNames::ExpectPrivateFolder(folder);
            EXPECT_TRUE(fs::is_regular_file(folder + "/preview_1.bmp")) << "the banner";
            EXPECT_TRUE(fs::is_regular_file(folder + "/preview_3.bmp")) << "the body picture";
        };
        QTimer::singleShot(0, [&] {
            QWidget* preview = ShownPreview();
            ASSERT_NE(preview, nullptr) << "the preview window is shown";
            shown = true;
            checkShown();
            preview->close();
        });
        PreviewScreen(Doc(), *welcome, &Frame());
        ASSERT_TRUE(shown);
        planted.ExpectUnchanged();
    }

    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Frame().close());
    for (const auto& planted : plants) {
        EXPECT_EQ(planted->NewNames(), std::vector<std::string>{}) << "closing takes the preview's folders away";
        planted->ExpectUnchanged();
    }
}
