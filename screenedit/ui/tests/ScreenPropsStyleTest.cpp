/*
 * Tests the style page in its two modes. Over a screen's style, the override box decides whether
 * the values follow the project theme or can be edited; over a theme's style, chosen images are
 * referenced relative to the theme's folder where possible. An edit goes through a grid item and
 * must show up at once in the CStyleData the page points to, so the tests read that structure as
 * well as the grid's text. File choices and prompts get their answers in advance, so no dialog
 * waits for a user.
 */
#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/ScreenPropsStyle.h"

#include "platform/qt/PropertyGrid.h"
#include "screens/VRKScreenStaticText.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <deque>

namespace {

// The page with the file choice answered by the test.
class CTestStylePage : public CScreenPropsStyle {
public:
    // Taken from the front, one for each file question. There must be an answer left for every
    // question, since front() on an empty deque is undefined.
    std::deque<std::string> m_answers;

protected:
    std::string AskImageFile(const std::string& folder) override {
        m_asked.push_back(folder);
        std::string answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

public:
    std::vector<std::string> m_asked;
};

class ScreenPropsStyleTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        m_screen.reset(CVRKScreenStaticText::Create(false));
        m_screen->UpdateLanguages(&m_doc->m_Languages);
        // Points at the theme inside the document, so a test can change its values before opening
        // the page and the page will see them.
        m_theme = m_doc->m_Themes.FindTheme("Meadow");
        ASSERT_TRUE(m_theme);
        m_doc->SetProjectTheme("Meadow");
    }
    void TearDown() override {
        // The asker is set through a free function and would otherwise outlast the test that
        // installed it.
        SetThemeNameAsker(nullptr);
        m_sheet.reset();
        GalleryTest::TearDown();
    }
    CTestStylePage& Open(CStyleData& style, bool themeMode) {
        m_sheet = std::make_unique<CPropertySheet>(themeMode ? "Theme Properties" : "Screen Properties");
        auto* page = new CTestStylePage;
        // All of the page's inputs are filled in before the sheet is shown, because the page
        // builds its display from them.
        page->m_pStyleData = &style;
        page->m_pScreen = m_screen.get();
        page->m_bThemeMode = themeMode;
        if (themeMode) {
            page->m_strThemeName = "Harbour";
            // The folder is passed with a trailing backslash, yet the file question is expected to
            // receive it without one.
            page->m_strThemeFolder = m_t.MakeFolder("themes/Harbour") + "\\";
        }
        m_sheet->AddPage(page);
        m_sheet->show();
        return *page;
    }
    // A missing item yields a marker text, so the comparison fails with a readable message where a
    // null pointer would crash.
    static std::string Value(CScreenPropsStyle& page, const char* parent, const char* caption) {
        CPropertyGridItem* item = page.FindItem(parent, caption);
        return item ? item->GetValue() : "<missing>";
    }

    std::unique_ptr<CVRKScreenBase> m_screen;
    std::unique_ptr<CPropertySheet> m_sheet;
    CVRKThemeData* m_theme = nullptr;
};

TEST_F(ScreenPropsStyleTest, OverrideOffTakesTheProjectThemeAndOnMakesItEditable) {
    CStyleData& style = m_screen->GetStyle();
    // Screen and theme get different values, 5 and 77, so each check shows which of the two the
    // page is using.
    style.m_nBannerTextX = 5;
    style.m_strBodyImage = "mine.png";
    m_theme->m_style.m_nBannerTextX = 77;
    m_theme->m_style.m_strTopBannerImage = "banner.png";
    m_theme->m_style.m_nCustomColors = 0;
    m_screen->SetOverrideProjTheme(1);
    auto& page = Open(style, false);
    EXPECT_TRUE(page.OverrideBox()->isChecked());
    EXPECT_TRUE(page.Grid()->isEnabled());
    EXPECT_FALSE(page.BannerButton(0)->isEnabled());
    EXPECT_EQ(Value(page, "Offsets", "Banner Text X"), "5");

    // Unticking copies the theme's style over the screen's own. The 5 is overwritten by 77, and
    // ticking the box again does not bring it back.
    page.OverrideBox()->click();
    EXPECT_EQ(m_screen->GetOverrideProjTheme(), 0);
    EXPECT_EQ(style.m_nBannerTextX, 77);
    EXPECT_EQ(style.m_strBodyImage, "");
    EXPECT_FALSE(page.Grid()->isEnabled());
    EXPECT_EQ(Value(page, "Offsets", "Banner Text X"), "77");
    EXPECT_TRUE(page.FindItem("Offsets", "Banner Text X")->GetReadOnly());

    // Ticked again: the theme's values stay, editable, and the theme's bare image name now
    // points into the theme's folder. Colours stay locked while custom colours are off.
    page.OverrideBox()->click();
    EXPECT_EQ(m_screen->GetOverrideProjTheme(), 1);
    EXPECT_EQ(style.m_nBannerTextX, 77);
    EXPECT_FALSE(page.FindItem("Offsets", "Banner Text X")->GetReadOnly());
    EXPECT_EQ(style.m_strTopBannerImage, m_theme->m_strThemeFolder + "/banner.png");
    EXPECT_TRUE(page.FindItem("Use Custom Colors", "Body BG")->GetReadOnly());
    // "Use Custom Colors" sits under "Colors" and is itself the parent of "Body BG". Setting it to
    // True stores 1 and unlocks its children without reopening the page.
    page.FindItem("Colors", "Use Custom Colors")->OnValueChanged("True");
    EXPECT_FALSE(page.FindItem("Use Custom Colors", "Body BG")->GetReadOnly());
    EXPECT_EQ(style.m_nCustomColors, 1);
}

TEST_F(ScreenPropsStyleTest, AnOffsetEditUpdatesItsSummaryAndTheStyle) {
    CStyleData& style = m_screen->GetStyle();
    m_screen->SetOverrideProjTheme(1);
    auto& page = Open(style, false);
    // Gives the field a known value other than 42, so the check cannot pass on a value that was
    // already there.
    style.m_offsets[1].m_nLeft = 1;
    page.FindItem("Side Banner", "Left")->OnValueChanged("42");
    EXPECT_EQ(style.m_offsets[1].m_nLeft, 42);
    // The summary reads left, top, right, bottom. Only the left value is edited, so the other
    // three are taken from the style and not written out as numbers.
    const CStyleControlAreaOffsets& side = style.m_offsets[1];
    EXPECT_EQ(Value(page, "Offsets", "Side Banner"), "42, " + std::to_string(side.m_nTop) + ", " +
                                                         std::to_string(side.m_nRight) + ", " +
                                                         std::to_string(side.m_nBottom));
}

TEST_F(ScreenPropsStyleTest, ThemeModeKeepsBareNamesInsideTheFolderAndAsksToCopyOthers) {
    CStyleData style;
    m_screen->SetBannerStyle(1);
    auto& page = Open(style, true);
    const std::string folder = m_t / "themes/Harbour";
    EXPECT_TRUE(page.OverrideBox()->isHidden());
    EXPECT_EQ(page.TitleLabel()->text(), "Style Settings for Theme \"Harbour\"");
    EXPECT_TRUE(page.BannerButton(1)->isChecked());
    EXPECT_TRUE(page.BannerButton(2)->isEnabled());
    EXPECT_TRUE(page.Grid()->isEnabled());
    EXPECT_EQ(page.GetHelpTopic(), "THEME_PROPERTIES");

    const std::string outside = m_t.Write("pictures/side.png", "picture");
    // One answer for each of the next three calls. A file inside the folder comes back as a bare
    // name with no question; the outside file comes back as its full path after No, and as a bare
    // name after Yes, once copied.
    page.m_answers = {folder + "/top.png", outside, outside};
    EXPECT_EQ(page.ChooseImageFile(), "top.png");
    EXPECT_EQ(page.m_asked.front(), folder);
    m_prompt.QueueAnswer(IDNO);
    EXPECT_EQ(page.ChooseImageFile(), outside);
    m_prompt.QueueAnswer(IDYES);
    EXPECT_EQ(page.ChooseImageFile(), "side.png");
    EXPECT_TRUE(SawMessage("The selected image file is not located in the theme's folder. Would you like to copy it to "
                           "and reference it from the theme's folder? Select No to reference it from its current "
                           "location.",
                           "Confirm File Copy"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/side.png"));

    // A picture named with letters above 127 (program text) is copied under its own name.
    m_t.Write("Images \xC3\xA9t\xC3\xA9/c\xC3\xB4t\xC3\xA9.png", "picture");
    // Program text holds each accented letter in one byte, \xE9 for example, while the name on
    // disk uses the UTF-8 pair \xC3\xA9. The page has to convert for file access and still return
    // the one-byte form.
    page.m_answers = {m_t / "Images \xE9t\xE9/c\xF4t\xE9.png"};
    m_prompt.QueueAnswer(IDYES);
    EXPECT_EQ(page.ChooseImageFile(), "c\xF4t\xE9.png");
    EXPECT_TRUE(std::filesystem::exists(folder + "/c\xC3\xB4t\xC3\xA9.png"));

    // A copy that fails is said, and the file is referenced where it is.
    std::filesystem::remove_all(folder);
    page.m_answers = {outside};
    m_prompt.QueueAnswer(IDYES);
    EXPECT_EQ(page.ChooseImageFile(), outside);
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Error");

    // The banner choice goes to the preview screen, which never overrides.
    page.BannerButton(0)->click();
    // The button's index is not the stored value: style 1 checked button 1 at opening, but button
    // 0 stores 2.
    EXPECT_EQ(m_screen->GetBannerStyle(), 2);
    EXPECT_EQ(m_screen->GetOverrideProjTheme(), 0);
}

TEST_F(ScreenPropsStyleTest, SaveAsThemeAddsATheme) {
    CStyleData& style = m_screen->GetStyle();
    style.m_nBannerTextY = 31;
    m_screen->SetOverrideProjTheme(1);
    auto& page = Open(style, false);
    // No asker is installed yet, so this call has to end without any message.
    page.SaveAsTheme();
    EXPECT_TRUE(m_prompt.Messages().empty());
    // The asker hands the name back through its reference parameter and returns true to accept it.
    SetThemeNameAsker([](QWidget*, std::string& name) {
        name = "Harbour";
        return true;
    });
    page.SaveAsTheme();
    EXPECT_TRUE(SawMessage("Theme added successfully.", "Status"));
    const CVRKThemeData* added = m_doc->m_Themes.FindTheme("Harbour");
    ASSERT_TRUE(added);
    // The new theme takes the style the page was showing, here the 31 set before it was opened.
    EXPECT_EQ(added->m_style.m_nBannerTextY, 31);
}

TEST_F(ScreenPropsStyleTest, HelpFollowsTheScreenType) {
    // The last two types have no topic and must give an empty string.
    const struct {
        int type;
        const char* topic;
    } cases[] = {{100, "STATIC_TEXT_STYLE"}, {145, "SELECT_PACKAGES_STYLE"}, {175, "CUSTOM_PROGRESS_STYLE"},
                 {180, ""}, {101, ""}};
    for (const auto& expected : cases) {
        CGalleryTestScreen screen(expected.type);
        // No sheet is shown and no style is set, so the topic has to come from the screen alone.
        CScreenPropsStyle page;
        page.m_pScreen = &screen;
        EXPECT_EQ(page.GetHelpTopic(), expected.topic) << expected.type;
    }
}

} // namespace
