/*
 * Drives the skin page on its own, with its two outside dependencies, the scheme reader and the
 * file chooser, replaced by lambdas. The fixture writes a small skin file, and its helper builds a
 * page over a given path and sub-style and initialises it. The tests then follow the sub-style
 * from stored text to list selection and back, the check on leaving the page, and the folder and
 * extension that one browse leaves in the profile for the next.
 */
#include "platform/AppProfile.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/ProjectSkinsPage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <fstream>

namespace {

class ProjectSkinsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_skin = m_t / "blue.cjstyles";
        std::ofstream(m_skin) << "skin";
    }
    // A page over the skin file, whose colour schemes are Silver, Blue and Blue Dark.
    std::unique_ptr<CProjectSkinsPage> Page(bool use, const std::string& file, const std::string& subStyle) {
        auto page = std::make_unique<CProjectSkinsPage>(use, file, subStyle);
        // Replaced before OnInitDialog, which fills the list. It returns the same schemes for any
        // path, so a list left empty for a missing file cannot be its doing, and it returns them
        // unsorted, so the sorting is the page's work.
        page->m_readSchemes = [](const std::string&, std::vector<std::string>& schemes) {
            schemes = {"Silver", "Blue Dark", "Blue"};
        };
        page->OnInitDialog();
        return page;
    }
    static std::vector<std::string> Items(const QComboBox* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(FromQt(list->itemText(i)));
        return items;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    std::string m_skin;
};

TEST_F(ProjectSkinsPageTest, SubStylesComeSortedAfterTheEmptyItemAndAPrefixSelectsTheLongerName) {
    auto page = Page(true, m_skin, "blue d");
    EXPECT_EQ(Items(page->SubStyleList()), (std::vector<std::string>{"", "Blue", "Blue Dark", "Silver"}));
    // "blue d" is matched without regard to case as the start of "Blue Dark"; "Blue" is too short
    // to match it.
    EXPECT_EQ(FromQt(page->SubStyleList()->currentText()), "Blue Dark");
    // The stored text stays until the user picks an item.
    EXPECT_EQ(page->GetSubStyle(), "blue d");
    page->SubStyleList()->setCurrentIndex(3);
    // Qt does not emit activated for an index set by code, so the user's pick is signalled by
    // hand.
    emit page->SubStyleList()->activated(3);
    bool use = false;
    std::string file, subStyle;
    page->GetSkinSettings(use, file, subStyle);
    EXPECT_TRUE(use);
    EXPECT_EQ(file, m_skin);
    EXPECT_EQ(subStyle, "Silver");
}

TEST_F(ProjectSkinsPageTest, ASubStyleTheSkinLacksOrAMissingFileLeavesOnlyTheEmptyItem) {
    auto lacking = Page(true, m_skin, "Gold");
    // Unlike a prefix that matches, a name with no match is dropped from the page at once.
    EXPECT_EQ(lacking->GetSubStyle(), "");
    EXPECT_EQ(lacking->SubStyleList()->currentIndex(), 0);

    auto missing = Page(true, m_t / "gone.cjstyles", "Blue");
    EXPECT_EQ(Items(missing->SubStyleList()), std::vector<std::string>{""});
    EXPECT_EQ(missing->GetSubStyle(), "");
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(ProjectSkinsPageTest, ASkinNeedsAFileOnlyWhileItIsOn) {
    auto page = Page(true, "", "");
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(m_prompt.Messages().back().text, "To apply a skin to the runtime, you must specify a skin filename.");
    // Turning the skin off lifts the demand for a file, so the same empty name now lets the page
    // be left.
    page->SkinCheck()->click();
    EXPECT_FALSE(page->FileEdit()->isEnabled());
    EXPECT_TRUE(page->OnKillActive());
}

TEST_F(ProjectSkinsPageTest, BrowseRemembersTheFolderAndExtensionAndOrdersTheFilterByIt) {
    auto page = Page(true, "", "");
    std::vector<std::string> filters;
    // The chooser below captures this by reference, so a later assignment changes what the next
    // browse returns.
    std::string answer = m_t / "styles/look.msstyles";
    page->m_chooseFile = [&](const std::string& title, const std::string& filter, const std::string&) {
        EXPECT_EQ(title, "Select Skin File");
        filters.push_back(filter);
        return answer;
    };
    page->OnBrowse();
    EXPECT_EQ(FromQt(page->FileEdit()->text()), answer);
    EXPECT_EQ(GetProfileString("ProjPropSkinPage", "LastSkinFolder"), m_t / "styles/");
    EXPECT_EQ(GetProfileString("ProjPropSkinPage", "LastExt"), "msstyles");

    answer = m_t / "look.zip";
    // Each filter reflects the extension stored by the browse before it: the second call still
    // sees msstyles, and only the third sees zip. That is why two calls are needed after the
    // answer changes.
    page->OnBrowse();
    page->OnBrowse();
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].rfind("All Supported Skins", 0), 0u);
    EXPECT_EQ(filters[1].rfind("All Supported Skins", 0), 0u);
    // After a file of another kind the list opens on all files.
    EXPECT_EQ(filters[2].rfind("All files", 0), 0u);
}

} // namespace
