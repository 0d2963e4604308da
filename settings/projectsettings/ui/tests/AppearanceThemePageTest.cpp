// The Screens sheet's Theme page over a fresh copy of the program's data folders.
#include "cmake/TestPaths.h"
#include "common/DirectoryManager.h"
#include "model/VRKThemeManager.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/Archive.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screens/StyleData.h"
#include "screens/VRKScreenBase.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Gives each test its own copy of the data folders and a new document whose theme is Meadow, so
// themes can be saved and deleted without touching the source tree.
class AppearanceThemePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recursive option is needed to bring the subfolders along; a plain copy would take
        // just the top-level files.
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>();
        m_doc->OnNewDocument();
        m_doc->m_ProjectData.ProjectTheme = "Meadow";
    }
    // The registered style page maker outlives a single test, so it is cleared here; otherwise the
    // check for a missing style page would depend on the order of the tests.
    void TearDown() override { RegisterThemeStylePage({}); }

    // Runs ACTION on the page while its sheet is open, then closes the sheet with BUTTON.
    void WhileShown(CAppearanceThemePage& page, const std::function<void()>& action, int button = IDCANCEL) {
        CPropertySheet sheet("Screens");
        sheet.AddPage(&page);
        // Has to be set up before DoModal, which does not return until the sheet is closed. The
        // button is pressed after the action, so the action sees the sheet still open.
        WhenModalShown([&](QWidget*) {
            action();
            sheet.PressButton(button);
        });
        sheet.DoModal();
        // The page outlives the sheet, so that the test can read it afterwards.
        page.setParent(nullptr);
    }
    static void Select(CAppearanceThemePage& page, const char* name) {
        page.ThemeList()->setCurrentIndex(page.ThemeList()->findText(name));
    }
    // Turns a whole style into bytes, so that two states can be compared without naming each
    // field.
    static std::vector<uint8_t> StyleBytes(CStyleData& style) {
        std::vector<uint8_t> bytes;
        CArchive ar(bytes, CArchive::store);
        style.Serialize(ar);
        return bytes;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    std::unique_ptr<CDesignDoc> m_doc;
};

TEST_F(AppearanceThemePageTest, PreviewBannerStyleIsRememberedAndClamped) {
    const struct {
        int stored;
        int shown;
        // Runs opposite to the button index: style = 2 - shown. A stored 5 is clamped to button 2
        // and gives style 0, while -1 is clamped to button 0 and gives style 2.
        int bannerStyle; // of the sample screen: top 2, side 1, none 0
    } cases[] = {{5, 2, 0}, {-1, 0, 2}, {1, 1, 1}};
    for (const auto& c : cases) {
        WriteProfileInt("Preferences", "ThemePrevStyle", c.stored);
        CAppearanceThemePage page(*m_doc);
        WhileShown(page, [&] {
            EXPECT_TRUE(page.BannerRadio(c.shown)->isChecked()) << c.stored;
            ASSERT_NE(page.SampleScreen(), nullptr);
            EXPECT_EQ(page.SampleScreen()->GetBannerStyle(), c.bannerStyle) << c.stored;
        });
        // The fallback 99 lies outside the buttons' range of 0 to 2, so a missing entry cannot
        // pass for a right one. The sheet was closed with Cancel, which shows that the write does
        // not depend on OK.
        EXPECT_EQ(GetProfileInt("Preferences", "ThemePrevStyle", 99), c.shown) << "written back as shown";
    }
    // The last case left 1 in the profile, so clicking button 0 is a real change.
    CAppearanceThemePage page(*m_doc);
    WhileShown(page, [&] { page.BannerRadio(0)->click(); });
    EXPECT_EQ(GetProfileInt("Preferences", "ThemePrevStyle", 99), 0) << "a click is remembered at once";
}

TEST_F(AppearanceThemePageTest, SelectionSetsTheProjectThemeAtOnceAndCancelPutsItBack) {
    CAppearanceThemePage page(*m_doc);
    WhileShown(page, [&] {
        EXPECT_EQ(FromQt(page.ThemeList()->currentText()), "Meadow");
        std::vector<std::string> names;
        for (int i = 0; i < page.ThemeList()->count(); ++i)
            names.push_back(FromQt(page.ThemeList()->itemText(i)));
        EXPECT_EQ(names, (std::vector<std::string>{"Default", "Meadow", "Slate"}));
        Select(page, "Slate");
        EXPECT_EQ(m_doc->m_ProjectData.ProjectTheme, "Slate") << "other pages see it before this one is left";
        // Lets pending events run before the preview is looked at.
        QApplication::processEvents();
        EXPECT_NE(page.Preview()->GetCurrent(), nullptr) << "the sample is shown in the theme";
    });
    EXPECT_EQ(m_doc->m_ProjectData.ProjectTheme, "Meadow");

    // Cancel has put Meadow back, so this second page starts from the same state and differs just
    // in being closed with OK.
    CAppearanceThemePage kept(*m_doc);
    WhileShown(kept, [&] { Select(kept, "Slate"); }, IDOK);
    EXPECT_EQ(m_doc->m_ProjectData.ProjectTheme, "Slate");
    EXPECT_EQ(kept.m_strTheme, "Slate");
}

TEST_F(AppearanceThemePageTest, SaveAsCopiesIntoTheUsersThemesAndSelectsTheCopy) {
    CAppearanceThemePage page(*m_doc);
    WhileShown(page, [&] {
        // The name dialog opens inside the click and blocks it, so its handler is set up first.
        // This is a second modal window nested in the sheet.
        WhenModalShown([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>()->setText("Harbour");
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        page.SaveAsButton()->click();
        EXPECT_EQ(FromQt(page.ThemeList()->currentText()), "Harbour");
    });
    // The sheet was closed with Cancel, yet the copy stays on disk and in the document's theme
    // list. Both the folder and the file inside it carry the new name.
    EXPECT_TRUE(fs::exists(GetProgramFolder(2) + "/Harbour/Harbour.xml"));
    const CVRKThemeData* copy = m_doc->m_Themes.FindTheme("Harbour");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(page.m_strTheme, "Harbour");
    EXPECT_EQ(m_prompt.Messages().size(), 0u);
}

TEST_F(AppearanceThemePageTest, TheDefaultThemeOffersACopyAndCannotBeDeleted) {
    CAppearanceThemePage page(*m_doc);
    // A copy of the path, taken up front, so the file can be looked for after the attempt to
    // delete it.
    const std::string file = m_doc->m_Themes.FindTheme("Default")->m_strThemeFile;
    WhileShown(page, [&] {
        Select(page, "Default");
        // Answers the question that Edit asks. The message from Delete offers no choice that the
        // test has to steer.
        m_prompt.QueueAnswer(IDNO);
        page.EditButton()->click();
        page.DeleteButton()->click();
    });
    // Asserted rather than expected, because the checks below index both messages.
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Cannot Edit Theme");
    EXPECT_EQ(m_prompt.Messages()[0].text,
              "The current theme is Varkona's default setup theme and cannot be edited.\r\nWould you like to create "
              "a new theme based on Default.");
    EXPECT_EQ(m_prompt.Messages()[1].text, "The default theme cannot be removed.");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(m_doc->m_Themes.GetThemes().GetCount(), 3u) << "No made no copy";
}

TEST_F(AppearanceThemePageTest, DeletingTheProjectThemeSelectsDefault) {
    // Copied before the deletion, after which the theme can no longer be found to ask for its
    // path.
    const std::string file = m_doc->m_Themes.FindTheme("Meadow")->m_strThemeFile;
    CAppearanceThemePage page(*m_doc);
    WhileShown(page, [&] {
        // One answer is queued for each click on Delete: the first refuses and must leave the
        // file, the second agrees. Default is then selected and becomes the project's theme while
        // the sheet is still open.
        m_prompt.QueueAnswer(IDCANCEL);
        page.DeleteButton()->click();
        EXPECT_TRUE(fs::exists(file)) << "Cancel deletes nothing";
        m_prompt.QueueAnswer(IDOK);
        page.DeleteButton()->click();
        EXPECT_EQ(FromQt(page.ThemeList()->currentText()), "Default");
        EXPECT_EQ(m_doc->m_ProjectData.ProjectTheme, "Default");
    });
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_doc->m_Themes.FindTheme("Meadow"), nullptr);
    EXPECT_TRUE(fs::exists(m_doc->m_Themes.FindTheme("Slate")->m_strThemeFile)) << "only the theme's own files go";
    EXPECT_EQ(m_doc->m_ProjectData.ProjectTheme, "Meadow") << "the sheet's Cancel restores the name";
}

// A style page that changes the style as soon as it is made.
class CChangingStylePage : public CPropertyPage {
public:
    explicit CChangingStylePage(CStyleData& style) : CPropertyPage("Style") {
        // Resetting first changes more than one field at a stroke, so undoing the edit takes a
        // full restore of the style. The width of 601 is the mark looked for after OK.
        style.SetDefaults();
        style.m_nScreenWidth = 601;
    }
};

TEST_F(AppearanceThemePageTest, EditingAStyleIsSavedOnOKAndUndoneOnCancel) {
    CVRKThemeData* theme = m_doc->m_Themes.FindTheme("Meadow");
    // The state that cancelling the style sheet must bring back byte for byte.
    const std::vector<uint8_t> before = StyleBytes(theme->m_style);
    CAppearanceThemePage page(*m_doc);
    WhileShown(page, [&] {
        page.EditButton()->click();
        EXPECT_EQ(m_prompt.Messages().back().caption, "Notice") << "no style page installed";

        // The maker gets the style by reference and the page changes it in its constructor, so the
        // edit has already happened by the time a button is pressed on the style sheet.
        RegisterThemeStylePage([](CStyleData& style, CVRKScreenBase* sample, const std::string& name,
                                  const std::string&) -> CPropertyPage* {
            EXPECT_NE(sample, nullptr);
            EXPECT_EQ(name, "Meadow");
            return new CChangingStylePage(style);
        });
        // Closes the inner style sheet, not the Screens sheet around it. A handler is set up again
        // for the second edit below.
        WhenModalShown([](QWidget* sheet) { static_cast<CPropertySheet*>(sheet)->PressButton(IDCANCEL); });
        page.EditButton()->click();
        EXPECT_EQ(StyleBytes(theme->m_style), before);

        WhenModalShown([](QWidget* sheet) { static_cast<CPropertySheet*>(sheet)->PressButton(IDOK); });
        page.EditButton()->click();
    });
    // The outer sheet ended with Cancel, but the style keeps the width: OK on the style sheet
    // settles the edit by itself.
    EXPECT_EQ(theme->m_style.m_nScreenWidth, 601);
    // A separate manager reads the themes from disk, so the width found below comes from the saved
    // file and not from the document's copy in memory.
    CVRKThemeManager reread;
    reread.LoadThemes(CVRKThemeManager::GetThemeFolders(""));
    ASSERT_NE(reread.FindTheme("Meadow"), nullptr);
    EXPECT_EQ(reread.FindTheme("Meadow")->m_style.m_nScreenWidth, 601) << "OK saved the theme file";
}

} // namespace
