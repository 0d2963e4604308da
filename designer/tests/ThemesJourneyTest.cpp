// The project's themes as a user meets them on the Screens sheet's theme page, through the
// program's own set-up: a new theme's name keeps what the program's text holds and names the
// character it cannot; an image copied into a theme's folder goes again when the Theme
// Properties sheet is cancelled; a deleted theme takes its whole folder with it.
#include "designer/tests/DesignProgramFixture.h"

#include "model/VRKThemeManager.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "screenedit/ui/ScreenPropsStyle.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "settings/projectsettings/ui/NewThemeName.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class ThemesJourney : public DesignProgramFixture {
public:
    // Opens the Screens sheet on its theme page; DRIVE works on the page, then the sheet is
    // cancelled.
    void OnThemePage(const std::function<void(CAppearanceThemePage&)>& drive) {
        bool shown = false;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = dynamic_cast<CPropertySheet*>(window);
            ASSERT_NE(sheet, nullptr);
            auto* page = dynamic_cast<CAppearanceThemePage*>(sheet->GetPage(0));
            ASSERT_NE(page, nullptr) << "the Screens sheet opens on its theme page";
            shown = true;
            drive(*page);
            sheet->PressButton(IDCANCEL);
        });
        Frame().ShowSheet(CProjectSheets::screens, 0);
        Settle();
        EXPECT_TRUE(shown);
    }
    static void Select(CAppearanceThemePage& page, const std::string& theme) {
        page.ThemeList()->setCurrentIndex(
            page.ThemeList()->findText(QString::fromUtf8(theme.c_str())));
    }
    // Edit on the selected theme: in its Theme Properties sheet the "..." of an image row is
    // answered with IMAGE and the copy into the theme's folder agreed to; the sheet then ends
    // with BUTTON. The image as the style keeps it.
    std::string PickImage(CAppearanceThemePage& page, const std::string& image, int button) {
        std::string kept;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = dynamic_cast<CPropertySheet*>(window);
            ASSERT_NE(sheet, nullptr);
            auto* style = sheet->findChild<CScreenPropsStyle*>();
            ASSERT_NE(style, nullptr) << "Theme Properties edits the style";
            WhenModalShown([&](QWidget* picker) {
                auto* files = qobject_cast<QFileDialog*>(picker);
                ASSERT_NE(files, nullptr);
                files->selectFile(QString::fromStdString(image));
                static_cast<QDialog*>(files)->accept();
            });
            m_prompt->QueueAnswer(IDYES);
            kept = style->ChooseImageFile();
            sheet->PressButton(button);
        });
        page.OnEdit();
        Settle();
        return kept;
    }
};

} // namespace

// The name is refused with the character named where code page 1252 cannot hold it, and kept
// as typed where it can (the euro sign lies above U+00FF, yet the code page has it).
TEST_F(ThemesJourney, ANewThemesNameIsKeptOrRefusedWithItsCharacterNamed) {
    StartProgram();
    OnThemePage([&](CAppearanceThemePage& page) {
        WhenModalShown([&](QWidget* window) {
            auto* dialog = qobject_cast<CNewThemeName*>(window);
            ASSERT_NE(dialog, nullptr);
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            dialog->NameEdit()->setText(QString::fromUtf8("Harbour \u540d"));
            ok->click();
            ASSERT_TRUE(dialog->isVisible()) << "the name is refused";
            dialog->NameEdit()->setText(QString::fromUtf8("Harbour \u20ac"));
            ok->click();
        });
        page.OnSaveAs();
    });
    ASSERT_EQ(m_prompt->Messages().size(), 1u);
    EXPECT_EQ(m_prompt->Messages()[0].text, "Theme name cannot contain the character U+540D.");
    const CVRKThemeData* kept = Doc().m_Themes.FindTheme("Harbour \x80");
    ASSERT_NE(kept, nullptr) << "the euro sign is kept";
    EXPECT_TRUE(FolderExists(kept->m_strThemeFolder));
}

TEST_F(ThemesJourney, ACancelledImageCopyGoesAndADeletedThemeTakesItsFolder) {
    StartProgram();
    const std::string image = m_t.Write("pictures/banner.png", "picture");
    ASSERT_TRUE(Doc().m_Themes.SaveThemeAs(Doc().m_Themes.FindTheme("Meadow"), "Harbour"));
    const std::string folder =
        WithoutTrailingSeparators(Doc().m_Themes.FindTheme("Harbour")->m_strThemeFolder);
    OnThemePage([&](CAppearanceThemePage& page) {
        Select(page, "Harbour");
        EXPECT_EQ(PickImage(page, image, IDCANCEL), "banner.png");
        EXPECT_FALSE(fs::exists(folder + "/banner.png")) << "Cancel takes the copy back";

        EXPECT_EQ(PickImage(page, image, IDOK), "banner.png");
        EXPECT_TRUE(fs::exists(folder + "/banner.png")) << "OK keeps the copy the theme names";

        // A file the theme does not name, such as an image an earlier version left behind.
        std::ofstream(folder + "/old-banner.png") << "picture";
        Select(page, "Harbour");
        m_prompt->QueueAnswer(IDOK);
        page.OnDelete();
    });
    EXPECT_FALSE(fs::exists(folder)) << "the theme's folder goes whole";
    EXPECT_TRUE(fs::exists(image)) << "the picked image stays where it was";
    EXPECT_EQ(Doc().m_Themes.FindTheme("Harbour"), nullptr);
}
