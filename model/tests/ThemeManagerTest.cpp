/*
 * Runs the theme manager against real theme files in temporary folders: loading, applying to
 * screens, resolving image names, saving, copying, deleting and recovering a missing theme. The
 * fixture connects the manager to a small project that holds a theme name and screens, and answers
 * message boxes through a test prompt. A typical test writes theme files, calls LoadThemes, runs
 * one operation, and then checks the manager's list, the project and the disk. Each theme gets its
 * own body background colour, so a test can tell which file a style came from.
 */
#include "model/VRKThemeManager.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "screens/VRKScreenBase.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A project reduced to what the manager asks of it: a theme name it may read and replace, and the
// screens to restyle. The project owns the screens; the manager only gets plain pointers.
class CTestProject : public CThemedProject {
public:
    std::string GetProjectTheme() const override { return theme; }
    void SetProjectTheme(const std::string& name) override { theme = name; }
    // The pointers stay valid only as long as the screens vector keeps its elements, so a test
    // adds its screens before calling the manager.
    std::vector<CVRKScreenBase*> GetThemedScreens() override {
        std::vector<CVRKScreenBase*> list;
        for (auto& screen : screens)
            list.push_back(screen.get());
        return list;
    }

    std::string theme;
    std::vector<std::unique_ptr<CVRKScreenBase>> screens;
};

// Theme text with a body colour that tells themes apart; without STYLE the StyleData is left
// out.
std::string ThemeXml(const std::string& name, int isDefault, COLORREF body, bool style = true,
                     const std::string& topImage = "") {
    CQNXMLDocument doc;
    doc.AddElement("VRK7ThemeData");
    doc.AddChildElement("Name", name.c_str());
    doc.AddChildElement("IsDefault", isDefault);
    // Leaving out StyleData gives a file that is well-formed XML and has the right root, yet is
    // not accepted as a theme.
    if (style) {
        CStyleData data;
        data.m_colors[STYLE_CLR_BODY_BG] = body;
        data.m_strTopBannerImage = topImage;
        data.WriteXML(doc);
    }
    return doc.GetDoc();
}

// Keeps the manager's own order, so a comparison also shows where a replaced theme ended up.
std::vector<std::string> Names(const CVRKThemeManager& manager) {
    std::vector<std::string> names;
    for (size_t i = 0; i < manager.GetThemes().GetCount(); ++i)
        names.push_back(manager.GetThemes()[i]->m_strName);
    return names;
}

// Members are destroyed in reverse order, so the manager goes before the project it was given a
// pointer to. Keep m_project declared above m_manager.
class ThemeManager : public ::testing::Test {
protected:
    void SetUp() override {
        // This is the folder where saved, created and recovered themes arrive; the tests look for
        // new theme folders directly below it.
        m_users = GetProgramFolder(2);
        fs::create_directories(m_users);
        // UpdateScreenThemes and ResolveThemeFile take the theme name from this project, so it has
        // to be set before either is called.
        m_manager.SetProject(&m_project);
    }
    // Writes a theme file below the temporary folder and returns its full path.
    std::string Theme(const std::string& relative, const std::string& name, int isDefault = 0, COLORREF body = 1,
                      bool style = true, const std::string& topImage = "") {
        return m_temp.Write(relative, ThemeXml(name, isDefault, body, style, topImage));
    }

    // The roots lie apart from the theme files, so that a test sees every file it made.
    CTestRoots m_roots;
    CTempFolder m_temp;
    std::string m_users;
    CTestProject m_project;
    CVRKThemeManager m_manager;
    CTestPrompt m_prompt;
};

} // namespace

// Five of the seven files are valid themes, but two of them are called Blue. The later Blue (21)
// takes the place of the earlier one (20) without moving to the end of the list. Half has no
// style, Other has a foreign root element and Broken is cut off, so none of these three is listed.
TEST_F(ThemeManager, LaterFoldersReplaceThemesOfTheSameNameAndOnlyOneDefaultIsKept) {
    Theme("shipped/Default/Default.xml", "Default", 1, 10);
    Theme("shipped/Blue/Blue.xml", "Blue", 0, 20);
    Theme("users/Blue/Blue.xml", "Blue", 0, 21);
    Theme("users/Red/Red.xml", "Red", 1, 30);
    Theme("users/Half/Half.xml", "Half", 0, 40, false);
    m_temp.Write("users/Other/notes.xml", "<Notes><Name>x</Name></Notes>");
    m_temp.Write("users/Broken/broken.xml", "<VRK7ThemeData><Name>B");

    // A folder that does not exist is passed over: the call still succeeds and the folder after it
    // is read.
    EXPECT_TRUE(m_manager.LoadThemes({m_temp / "shipped/", m_temp / "missing", m_temp / "users"}));
    EXPECT_EQ(Names(m_manager), (std::vector<std::string>{"Default", "Blue", "Red"}));
    const CVRKThemeData* blue = m_manager.FindTheme("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->m_style.m_colors[STYLE_CLR_BODY_BG], 21u);
    EXPECT_EQ(blue->m_strThemeFolder, m_temp / "users/Blue");
    EXPECT_EQ(blue->m_strThemeFile, m_temp / "users/Blue/Blue.xml");
    EXPECT_EQ(m_manager.FindTheme("Default")->m_nIsDefault, 1);
    // Red.xml says 1, but Default from the earlier folder already holds the mark, so Red is loaded
    // with 0.
    EXPECT_EQ(m_manager.FindTheme("Red")->m_nIsDefault, 0);
    EXPECT_EQ(m_manager.FindTheme("blue"), nullptr) << "names compare with their letter case";
}

// A is read first and carries the default mark, but has no StyleData and is dropped. Its mark
// still counts as given, so B's own 1 is turned into 0 and no loaded theme is the default.
TEST_F(ThemeManager, DefaultMarkOfAThemeThatFailsIsUsedUp) {
    Theme("t/1/a.xml", "A", 1, 1, false);
    Theme("t/2/b.xml", "B", 1, 2);
    m_manager.LoadThemes({m_temp / "t"});
    EXPECT_EQ(Names(m_manager), std::vector<std::string>{"B"});
    EXPECT_EQ(m_manager.FindTheme("B")->m_nIsDefault, 0);
}

// The project names a theme that is not loaded, so the manager switches the project itself to
// "Default" and gives its colour 77 to screens 0 and 2. Screen 1 overrides the project theme and
// keeps its 5.
TEST_F(ThemeManager, MissingProjectThemeFallsBackToDefaultAndOverridingScreensKeepTheirStyle) {
    Theme("t/Default/Default.xml", "Default", 1, 77);
    m_manager.LoadThemes({m_temp / "t"});
    m_project.theme = "Gone";
    for (int i = 0; i < 3; ++i)
        m_project.screens.push_back(std::make_unique<CVRKScreenBase>());
    m_project.screens[1]->SetOverrideProjTheme(1);
    m_project.screens[1]->GetStyle().m_colors[STYLE_CLR_BODY_BG] = 5;

    m_manager.UpdateScreenThemes(false, "");
    EXPECT_EQ(m_project.theme, "Default");
    EXPECT_EQ(m_project.screens[0]->GetStyle().m_colors[STYLE_CLR_BODY_BG], 77u);
    EXPECT_EQ(m_project.screens[1]->GetStyle().m_colors[STYLE_CLR_BODY_BG], 5u);
    EXPECT_EQ(m_project.screens[2]->GetStyle().m_colors[STYLE_CLR_BODY_BG], 77u);
    // With false as the first argument the fallback happens silently;
    // OpeningAProjectWithAMissingThemeAsksThenApplies passes true and gets a question.
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(ThemeManager, NoDefaultThemeLeavesTheScreensAndSaysSo) {
    // The folder does not exist, so the manager has neither "Gone" nor a "Default" to fall back
    // on.
    m_manager.LoadThemes({m_temp / "none"});
    m_project.theme = "Gone";
    m_project.screens.push_back(std::make_unique<CVRKScreenBase>());
    m_project.screens[0]->GetStyle().m_colors[STYLE_CLR_BODY_BG] = 5;
    m_manager.UpdateScreenThemes(false, "");
    // The style must stay as it was, not be reset to some blank style, when there is nothing to
    // apply.
    EXPECT_EQ(m_project.screens[0]->GetStyle().m_colors[STYLE_CLR_BODY_BG], 5u);
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Error");
}

// Three outcomes are told apart: a full path when the file exists inside the theme's folder, the
// unchanged name when it does not exist there or the screen overrides the theme, and an empty
// string when the name points outside the folder.
TEST_F(ThemeManager, ThemeFilesResolveInTheProjectThemesFolder) {
    Theme("t/Blue/Blue.xml", "Blue");
    m_temp.Write("t/Blue/top.png", "png");
    m_temp.Write("t/Blue/img/deep.png", "png");
    Theme("t/Red/Red.xml", "Red");
    m_manager.LoadThemes({m_temp / "t"});
    m_project.theme = "Blue";
    struct Case {
        std::string name;
        bool overrides;
        std::string expected;
    };
    // Backslashes count as separators, so "img\deep.png" is found as img/deep.png.
    // "img/../../Red/Red.xml" begins inside the folder, but its second ".." climbs out of Blue and
    // so it is refused, just like "../Red/Red.xml". The last row shows that an overriding screen
    // may use a full path to the very file refused above.
    const Case cases[] = {
        {"top.png", false, m_temp / "t/Blue/top.png"},
        {"top.png", true, "top.png"},
        {"absent.png", false, "absent.png"},
        {"", false, ""},
        {"img\\deep.png", false, m_temp / "t/Blue/img/deep.png"},
        {"./top.png", false, m_temp / "t/Blue/top.png"},
        {"../Red/Red.xml", false, ""},
        {"img/../../Red/Red.xml", false, ""},
        {m_temp / "t/Red/Red.xml", false, ""},
        {"C:\\Windows\\win.ini", false, ""},
        {"\\\\server\\share\\x.png", false, ""},
        {m_temp / "t/Red/Red.xml", true, m_temp / "t/Red/Red.xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_manager.ResolveThemeFile(c.name, c.overrides), c.expected) << c.name << c.overrides;
        // An empty result alone does not mean the name leaves the folder, because an empty name
        // also resolves to an empty string. "../Red/Red.xml" without override gives true here, ""
        // gives false.
        const bool outside = !c.overrides && !c.name.empty() && c.expected.empty();
        EXPECT_EQ(m_manager.LeavesThemeFolder(c.name, c.overrides), outside) << c.name << c.overrides;
    }
    // Without a loaded theme there is no folder to search, so the name comes back as it was given.
    m_project.theme = "Unknown";
    EXPECT_EQ(m_manager.ResolveThemeFile("top.png", false), "top.png");
}

// Saving under a new name copies the files at the top of the theme's folder, but not its
// subfolders. The theme file is renamed along with the theme, so Blue.xml must not turn up beside
// Navy.xml, and the original folder stays complete.
TEST_F(ThemeManager, SaveAsCopiesTheFilesUnderTheNewName) {
    Theme("t/Blue/Blue.xml", "Blue", 1, 20, true, "top.png");
    m_temp.Write("t/Blue/top.png", "png");
    m_temp.Write("t/Blue/sub/skip.txt", "x");
    m_manager.LoadThemes({m_temp / "t"});

    ASSERT_TRUE(m_manager.SaveThemeAs(m_manager.FindTheme("Blue"), "Navy")) << m_manager.GetLastErrorText();
    const std::string folder = m_users + "/Navy";
    EXPECT_TRUE(fs::exists(folder + "/top.png"));
    EXPECT_TRUE(fs::exists(folder + "/Navy.xml"));
    EXPECT_FALSE(fs::exists(folder + "/Blue.xml"));
    EXPECT_FALSE(fs::exists(folder + "/sub"));
    EXPECT_TRUE(fs::exists(m_temp / "t/Blue/Blue.xml"));

    // A fresh manager reads the copy back from disk, so the checks below cover what was written
    // and not what the first manager holds in memory.
    CVRKThemeManager reloaded;
    reloaded.LoadThemes({m_users});
    const CVRKThemeData* navy = reloaded.FindTheme("Navy");
    ASSERT_NE(navy, nullptr);
    // Blue was marked as default. No other theme is loaded here that could have taken the mark, so
    // the 0 comes from the saved file itself.
    EXPECT_EQ(navy->m_nIsDefault, 0);
    EXPECT_EQ(navy->m_style.m_colors[STYLE_CLR_BODY_BG], 20u);
    EXPECT_EQ(navy->m_style.m_strTopBannerImage, "top.png");
}

// A theme name becomes a folder name and a file name, so separators, dots that stand for folders,
// a colon and an empty name are all refused. SaveThemeAs and CreateThemeFromStyle must both check
// before they touch the disk.
TEST_F(ThemeManager, NamesThatAreNotOnePlainNameAreRefusedAndNothingIsWritten) {
    Theme("t/Blue/Blue.xml", "Blue");
    m_manager.LoadThemes({m_temp / "t"});
    const CStyleData style;
    for (const std::string name : {"../x", "a/b", "a\\b", "..", ".", "", "c:d"}) {
        EXPECT_FALSE(m_manager.SaveThemeAs(m_manager.FindTheme("Blue"), name)) << name;
        EXPECT_NE(m_manager.GetLastErrorText().find("Invalid theme name"), std::string::npos) << name;
        EXPECT_FALSE(m_manager.CreateThemeFromStyle(&style, name)) << name;
        EXPECT_NE(m_manager.GetLastErrorText().find("Invalid theme name"), std::string::npos) << name;
    }
    EXPECT_TRUE(fs::is_empty(m_users));
    // "../x" would land outside the themes folder, so finding that folder empty is not proof
    // enough by itself.
    EXPECT_FALSE(fs::exists(GetProgramFolder(6) + "/x"));
    EXPECT_EQ(m_manager.GetThemes().GetCount(), 1u);
}

// The style names its images by full path. The new theme gets its own copies and then refers to
// them by bare file name, so it no longer depends on the pics folder.
TEST_F(ThemeManager, ThemeFromStyleTakesCopiesOfItsImages) {
    CStyleData style;
    style.m_strTopBannerImage = m_temp.Write("pics/top.png", "top");
    style.m_strBodyImage = m_temp.Write("pics/body.png", "body");
    ASSERT_TRUE(m_manager.CreateThemeFromStyle(&style, "Mine")) << m_manager.GetLastErrorText();
    const CVRKThemeData* mine = m_manager.FindTheme("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->m_style.m_strTopBannerImage, "top.png");
    EXPECT_EQ(mine->m_style.m_strBodyImage, "body.png");
    EXPECT_TRUE(fs::exists(m_users + "/Mine/top.png"));
    EXPECT_TRUE(fs::exists(m_users + "/Mine/Mine.xml"));

    // The two earlier images are still set and can be copied; one missing image is enough to make
    // the whole call fail.
    style.m_strSideBannerImage = m_temp / "pics/missing.png";
    EXPECT_FALSE(m_manager.CreateThemeFromStyle(&style, "Broken"));
    EXPECT_EQ(m_manager.GetLastErrorText(),
              "Failed to copy file: " + (m_temp / "pics/missing.png") + " > " + m_users + "/Broken/missing.png");
    // A theme whose files could not all be copied must not appear in the manager's list.
    EXPECT_EQ(m_manager.FindTheme("Broken"), nullptr);
}

// SaveTheme writes into an existing folder and does not create it; the error names the folder it
// looked for. A null theme is answered with false.
TEST_F(ThemeManager, SaveNeedsTheThemesFolder) {
    CVRKThemeData theme;
    theme.m_strThemeFolder = m_temp / "gone";
    theme.m_strThemeFile = m_temp / "gone/x.xml";
    EXPECT_FALSE(m_manager.SaveTheme(&theme));
    EXPECT_EQ(m_manager.GetLastErrorText(), "Could not locate theme folder: \"" + (m_temp / "gone") + "\"");
    EXPECT_FALSE(m_manager.SaveTheme(nullptr));
}

TEST_F(ThemeManager, DeletingAThemeEmptiesItsOwnFolderAndNothingElse) {
    // Blue is deleted with every file at the top of its own folder (a copied image its style
    // no longer names among them); Red beside it and a file outside every theme folder must
    // survive whatever Blue's image names.
    struct Case {
        const char* why;
        std::string image;              // Blue's top banner image
        std::vector<std::string> more;  // further files of Blue's folder
        std::vector<std::string> left;  // every file below t/ and outside/ afterwards
    };
    // These three files must be left in every case, so they also serve as the base count when
    // checking whether Blue's folder is gone.
    const std::vector<std::string> others = {"outside/keep.png", "t/Red/Red.xml", "t/Red/red.png"};
    // Takes the extra files by value and sorts the joined list, because the files found on disk
    // are sorted before the two are compared.
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), others.begin(), others.end());
        std::sort(extra.begin(), extra.end());
        return extra;
    };
    // The top of Blue's folder is cleared whatever the style names, but in subfolders only named
    // files go. So old/notes.txt survives and keeps its folder alive, while img/top.png is named
    // by the style and goes together with the emptied img folder.
    const Case cases[] = {
        {"a folder of its own goes with it", "top.png", {"t/Blue/top.png"}, with({})},
        {"every file of its folder goes",
         "top.png",
         {"t/Blue/top.png", "t/Blue/notes.txt", "t/Blue/spare.png"},
         with({})},
        {"a subfolder keeps what the theme does not name",
         "top.png",
         {"t/Blue/top.png", "t/Blue/old/notes.txt"},
         with({"t/Blue/old/notes.txt"})},
        {"an image in a subfolder goes with the emptied subfolder",
         "img\\top.png",
         {"t/Blue/img/top.png"},
         with({})},
        {"a \"..\" step never reaches a neighbour", "../Red/red.png", {}, with({})},
        {"an absolute path is never deleted", m_temp / "outside/keep.png", {}, with({})},
        {"a drive-like name is resolved nowhere, yet its folder is emptied",
         "c:top.png",
         {"t/Blue/c:top.png"},
         with({})},
    };
    for (const Case& c : cases) {
        // Each round starts from a new tree, since the round before has deleted Blue and may have
        // left files behind.
        fs::remove_all(m_temp / "t");
        Theme("t/Blue/Blue.xml", "Blue", 0, 1, true, c.image);
        Theme("t/Red/Red.xml", "Red", 0, 1, true, "red.png");
        m_temp.Write("t/Red/red.png", "png");
        // Written again each round, so that a wrong deletion in one case does not make the
        // following ones fail too.
        m_temp.Write("outside/keep.png", "png");
        for (const std::string& file : c.more)
            m_temp.Write(file, "x");
        m_manager.LoadThemes({m_temp / "t"});
        m_manager.DeleteThemeFiles(m_manager.FindTheme("Blue"));
        std::vector<std::string> left;
        // The walk starts at the temporary folder and not at t/, so that losses in outside/ show
        // up as well.
        for (const auto& entry : fs::recursive_directory_iterator(m_temp.Path()))
            if (entry.is_regular_file())
                left.push_back(fs::relative(entry.path(), m_temp.Path()).string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.why;
        // Blue's folder may remain only if it still holds something. With old/notes.txt there are
        // four files left against the three others, so it stays; otherwise three equals three and
        // it must be gone.
        EXPECT_EQ(fs::exists(m_temp / "t/Blue"), c.left.size() > others.size()) << c.why;
        // The theme leaves the list even when its folder has to stay.
        EXPECT_EQ(Names(m_manager), std::vector<std::string>{"Red"}) << c.why;
    }
}

// Covers both ways a link can lead outside: links lying inside a theme's folder, and a theme
// folder that is a link itself.
TEST_F(ThemeManager, DeletingAThemeNeverFollowsALinkOutOfTheThemesFolder) {
    m_temp.Write("outside/keep.png", "png");
    m_temp.Write("outside/green/notes.txt", "keep");
    // Blue's folder holds links to a file and a folder outside: the links go, not their targets.
    Theme("t/Blue/Blue.xml", "Blue");
    fs::create_symlink(m_temp / "outside/keep.png", m_temp / "t/Blue/link.png");
    fs::create_directory_symlink(m_temp / "outside", m_temp / "t/Blue/linked-folder");
    // Green's folder is itself a link to a folder outside: what Green does not name stays there.
    Theme("outside/green/Green.xml", "Green");
    fs::create_directory_symlink(m_temp / "outside/green", m_temp / "t/Green");
    m_manager.LoadThemes({m_temp / "t"});
    // Green has to load through the linked folder first, otherwise the deletion below would prove
    // nothing.
    ASSERT_NE(m_manager.FindTheme("Green"), nullptr);
    m_manager.DeleteThemeFiles(m_manager.FindTheme("Blue"));
    m_manager.DeleteThemeFiles(m_manager.FindTheme("Green"));
    // symlink_status looks at the entry itself. Plain exists follows links and would report a link
    // with a missing target as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_temp / "t/Blue")));
    EXPECT_TRUE(fs::exists(m_temp / "outside/keep.png"));
    // In a folder of Green's own this unnamed file would have been deleted; it stays because the
    // folder was reached through a link.
    EXPECT_TRUE(fs::exists(m_temp / "outside/green/notes.txt"));
    EXPECT_TRUE(m_manager.GetThemes().IsEmpty());
}

// The theme's folder is program text: one named with letters above 127 is known as the theme's
// own and goes whole.
TEST_F(ThemeManager, DeletingAThemeInAFolderNamedWithLettersAbove127TakesTheFolder) {
    Theme("t/\xC3\x89t\xC3\xA9 \xE2\x82\xAC/Blue.xml", "Blue");
    // The theme does not name this file, so it goes only if the folder is recognised as belonging
    // to Blue alone.
    m_temp.Write("t/\xC3\x89t\xC3\xA9 \xE2\x82\xAC/notes.txt", "x");
    m_manager.LoadThemes({m_temp / "t"});
    ASSERT_NE(m_manager.FindTheme("Blue"), nullptr);
    m_manager.DeleteThemeFiles(m_manager.FindTheme("Blue"));
    EXPECT_FALSE(fs::exists(m_temp / "t/\xC3\x89t\xC3\xA9 \xE2\x82\xAC"));
    // Only the theme's folder goes, not the themes folder around it, even though that is now
    // empty.
    EXPECT_TRUE(fs::exists(m_temp / "t"));
}

// Here the themes lie directly in the themes folder, so neither of them owns it. Deletion is then
// limited to the theme file and the images that no remaining theme uses.
TEST_F(ThemeManager, DeletingAThemeOfASharedFolderKeepsTheOtherThemesFiles) {
    // Two themes side by side at the top of a themes folder, sharing one image.
    Theme("t/a.xml", "A", 0, 1, true, "shared.png");
    Theme("t/b.xml", "B", 0, 1, true, "shared.png");
    m_temp.Write("t/shared.png", "png");
    m_temp.Write("t/readme.txt", "keep");
    m_manager.LoadThemes({m_temp / "t"});
    // B still names shared.png, so removing A may take nothing but a.xml.
    m_manager.DeleteThemeFiles(m_manager.FindTheme("A"));
    EXPECT_FALSE(fs::exists(m_temp / "t/a.xml"));
    EXPECT_TRUE(fs::exists(m_temp / "t/b.xml"));
    EXPECT_TRUE(fs::exists(m_temp / "t/shared.png"));
    EXPECT_TRUE(fs::exists(m_temp / "t/readme.txt"));

    // Now nobody names the image any more and it goes with B. The readme stays even though no
    // theme is left, because the folder was never a theme's own.
    m_manager.DeleteThemeFiles(m_manager.FindTheme("B"));
    EXPECT_FALSE(fs::exists(m_temp / "t/b.xml"));
    EXPECT_FALSE(fs::exists(m_temp / "t/shared.png"));
    EXPECT_TRUE(fs::exists(m_temp / "t/readme.txt"));
    EXPECT_TRUE(m_manager.GetThemes().IsEmpty());
}

// A copy goes only into a folder it made itself: a name taken by a folder, by a link to a
// folder someone else made or by a link to nothing moves it on to the next number.
TEST_F(ThemeManager, CopyingIntoATakenNameNumbersTheFolder) {
    Theme("t/Blue/Blue.xml", "Blue");
    m_manager.LoadThemes({m_temp / "t"});
    const std::string target = m_temp.MakeFolder("target");
    const std::string planted = m_temp.MakeFolder("planted");
    fs::create_directory_symlink(planted, target + "/Blue_2");
    // This link points to nothing, so a check that follows links would call the name free; the
    // copy must treat it as taken.
    fs::create_directory_symlink(m_temp / "nowhere", target + "/Blue_3");
    std::string made;
    // The first copy gets the plain name and numbering starts at 0. The first three rounds use up
    // Blue, Blue_0 and Blue_1; the fourth finds the links at Blue_2 and Blue_3 and moves on to
    // Blue_4.
    for (const char* expected : {"Blue", "Blue_0", "Blue_1", "Blue_4"}) {
        ASSERT_TRUE(m_manager.CopyThemeFolder(m_manager.FindTheme("Blue"), target + "/", made));
        EXPECT_EQ(made, target + "/" + expected);
        EXPECT_TRUE(fs::exists(made + "/Blue.xml"));
    }
    // Neither link may have been written through: the folder behind the first stays empty, and the
    // target of the second is not created.
    EXPECT_TRUE(fs::is_empty(planted));
    EXPECT_FALSE(fs::exists(m_temp / "nowhere"));
}

// Goes through the recovery step by step with one prompt, so the message counts add up from one
// attempt to the next.
TEST_F(ThemeManager, MissingThemeRecovery) {
    Theme("elsewhere/Ocean/Ocean.xml", "Ocean", 1, 55);

    // Without a main window nothing is asked.
    EXPECT_EQ(m_manager.LocateMissingTheme("Ocean"), nullptr);
    EXPECT_TRUE(m_prompt.Messages().empty());

    // From here on the question is asked, and the picker records each time it is opened.
    CTestFolderPicker picker;
    m_prompt.QueueAnswer(IDCANCEL);
    EXPECT_EQ(m_manager.LocateMissingTheme("Ocean"), nullptr);
    EXPECT_EQ(m_prompt.Messages().size(), 1u) << "declining the question asks nothing more";
    EXPECT_TRUE(picker.Questions().empty());

    // OK is answered but no folder is queued, so the picker counts as cancelled. That adds the
    // question and a failure message to the one from before: three in all, with the failure at
    // index 2.
    m_prompt.QueueAnswer(IDOK);
    EXPECT_EQ(m_manager.LocateMissingTheme("Ocean"), nullptr) << "the picker was cancelled";
    ASSERT_EQ(m_prompt.Messages().size(), 3u);
    EXPECT_EQ(m_prompt.Messages()[2].caption, "Missing Theme");
    EXPECT_NE(m_prompt.Messages()[2].text.find("could not be copied"), std::string::npos);

    m_prompt.QueueAnswer(IDOK);
    // The chosen folder is the parent of Ocean, so the search has to look into subfolders.
    picker.QueueFolder(m_temp / "elsewhere");
    CVRKThemeData* found = m_manager.LocateMissingTheme("Ocean");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, m_manager.FindTheme("Ocean"));
    // The file says 1 and no other default is loaded, yet a recovered theme never becomes the
    // default.
    EXPECT_EQ(found->m_nIsDefault, 0);
    // The theme is used from its copy in the user's themes folder, not from the place where it was
    // found.
    EXPECT_EQ(found->m_strThemeFolder, m_users + "/Ocean");
    EXPECT_EQ(found->m_style.m_colors[STYLE_CLR_BODY_BG], 55u);
    EXPECT_TRUE(fs::exists(m_users + "/Ocean/Ocean.xml"));
    EXPECT_EQ(m_prompt.Messages().back().caption, "Success");
    // The declined attempt never opened the picker; the cancelled one and this one did.
    ASSERT_EQ(picker.Questions().size(), 2u);
    EXPECT_EQ(picker.Questions()[1].title, "Select Theme Folder");
    EXPECT_EQ(picker.Questions()[1].initialFolder, m_users);
    EXPECT_EQ(picker.Questions()[1].flags, 0x351u);
}

// The same gap as in the fallback test, but with true the user is asked first. Once the theme is
// found, the project keeps "Ocean" and the screen gets 55 instead of the 10 of the default theme.
TEST_F(ThemeManager, OpeningAProjectWithAMissingThemeAsksThenApplies) {
    Theme("shipped/Default/Default.xml", "Default", 1, 10);
    Theme("elsewhere/Ocean/Ocean.xml", "Ocean", 0, 55);
    m_manager.LoadThemes({m_temp / "shipped", m_users});
    m_project.theme = "Ocean";
    m_project.screens.push_back(std::make_unique<CVRKScreenBase>());
    CTestFolderPicker picker;
    m_prompt.QueueAnswer(IDOK);
    picker.QueueFolder(m_temp / "elsewhere");
    m_manager.UpdateScreenThemes(true, "");
    EXPECT_EQ(m_project.theme, "Ocean");
    EXPECT_EQ(m_project.screens[0]->GetStyle().m_colors[STYLE_CLR_BODY_BG], 55u);
}

// Checks the theme files in the source tree instead of files made by the test, so a mistake in the
// shipped data shows up here.
TEST_F(ThemeManager, ShippedThemesLoadWithOneDefault) {
    m_manager.LoadThemes({std::string(VRK_SOURCE_DIR) + "/data/Themes"});
    ASSERT_GE(m_manager.GetThemes().GetCount(), 3u);
    const CVRKThemeData* def = m_manager.FindTheme("Default");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_nIsDefault, 1);
    for (size_t i = 0; i < m_manager.GetThemes().GetCount(); ++i) {
        const CVRKThemeData* theme = m_manager.GetThemes()[i];
        // The mark must be set on the theme called "Default" and on no other; comparing pointers
        // covers both directions at once.
        EXPECT_EQ(theme->m_nIsDefault != 0, theme == def) << theme->m_strName;
        // Image names are relative to the theme's folder, and an empty name means that the theme
        // has no such image.
        for (const std::string& image : {theme->m_style.m_strTopBannerImage, theme->m_style.m_strSideBannerImage,
                                         theme->m_style.m_strBodyImage}) {
            if (!image.empty()) {
                EXPECT_TRUE(fs::exists(theme->m_strThemeFolder + "/" + image)) << theme->m_strName << " " << image;
            }
        }
    }
}
