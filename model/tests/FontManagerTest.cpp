/*
 * Checks which fonts the font manager accepts, where it finds their files and how it names them in
 * the setup. The fixture supplies both sources the manager consults: the registry's font list,
 * which maps a face to a file, and a fonts folder with generated TrueType files, whose family
 * names are read when the list has no entry. AddFont returns 0 both when a font is added and when
 * it needs no adding, so the tests also look at the entry count.
 */
#include "model/FontManager.h"

#include "platform/RegistryStore.h"
#include "testsupport/TestRoots.h"
#include "testsupport/TrueTypeFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vrk;

namespace {

// The registry store and a fonts folder of the test's own: the per-user shell folder names
// the folder and the machine's font list names the files installed in it.
class FontManagerTest : public testing::Test {
protected:
    void SetUp() override {
        m_fonts = m_roots.MakeFolder("Windows/Fonts");
        // The folder is registered with a trailing backslash, while the expected paths further
        // down have a single separator.
        SetShellFolder(m_fonts + "\\");
    }

    void SetShellFolder(const std::string& folder) {
        CRegistryStore::Instance().SetValue(RegRoot::CurrentUser,
                                            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                            "Fonts", {kRegSz, folder});
    }
    // Lists a face in the machine's registry. The key depends on the platform family the manager
    // reports, so the entry lands where that manager will look for it.
    void ListFont(const CFontManager& fonts, const std::string& valueName, const std::string& file) {
        const char* key = fonts.GetPlatformFamily() == 2 ? "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                                                         : "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
        CRegistryStore::Instance().SetValue(RegRoot::LocalMachine, key, valueName, {kRegSz, file});
    }
    // Writes a font with a single name record, the family. It is not listed in the registry, so
    // only a scan of the folder can find it.
    std::string InstallFont(const std::string& fileName, const std::string& family) {
        return m_roots.Write("Windows/Fonts/" + fileName, TrueTypeFontBytes({{1, 0, 0, 1, family}}));
    }

    CTestRoots m_roots;
    std::string m_fonts;
};

} // namespace

TEST_F(FontManagerTest, FontsEveryMachineHasAndListedFacesAreNotAdded) {
    CFontManager fonts;
    ListFont(fonts, "Fancy (TrueType)", "fancy.ttf");
    ASSERT_EQ(fonts.AddFont("Fancy"), 0);
    for (const char* face : {"", "ARIAL", "Times New Roman", "courier NEW", "MS Sans Serif", "SYSTEM", "symbol", "fANCY"}) {
        // Each face gets a list entry, so a count that stays at 1 means the face was skipped on
        // purpose and not for want of a file. The last one, "fANCY", is a repeat of the font added
        // above.
        ListFont(fonts, std::string(face) + " (TrueType)", "x.ttf");
        EXPECT_EQ(fonts.AddFont(face), 0) << face;
    }
    EXPECT_EQ(fonts.GetCount(), 1u);
    EXPECT_TRUE(fonts.ContainsFont("FANCY"));
    // The whole name has to match; a leading part is not enough.
    EXPECT_FALSE(fonts.ContainsFont("Fanc"));
}

TEST_F(FontManagerTest, TheFontFileIsTheListedOneElseTheFirstOfItsFamilyInTheFontsFolder) {
    CFontManager fonts;
    ListFont(fonts, "Listed (TrueType)", "listed.ttf");
    ListFont(fonts, "Elsewhere (TrueType)", "/opt/fonts/elsewhere.ttf");
    // Both "a-" files come before the real match by name: one has an empty family, the other is no
    // font. The scan must pass over them and go on.
    InstallFont("a-broken.ttf", "");
    InstallFont("b-scanned.TTF", "Scanned Serif");
    // Same family as the file before it, so the result shows that the first one wins.
    InstallFont("c-scanned.ttf", "Scanned Serif");
    m_roots.Write("Windows/Fonts/a-not-a-font.ttf", "not a font");

    struct Row {
        const char* face;
        std::string path;
        const char* why;
    } rows[] = {
        {"Listed", m_fonts + "/listed.ttf", "a file name is looked for in the fonts folder"},
        {"Elsewhere", "/opt/fonts/elsewhere.ttf", "a full path is taken as it is"},
        {"scanned serif", m_fonts + "/b-scanned.TTF", "the first *.ttf whose family matches, ignoring case"},
        {"Missing", "", "no file of that family"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(fonts.FindFontFile(r.face), r.path) << r.why;

    // Without the fonts folder nothing is found, not even a listed face.
    CRegistryStore::Instance().DeleteValue(RegRoot::CurrentUser,
                                           "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                           "Fonts");
    EXPECT_EQ(fonts.FindFontFile("Listed"), "");
    // A face without a file gives 1 and adds no entry.
    EXPECT_EQ(fonts.AddFont("Listed"), 1);
    EXPECT_EQ(fonts.GetCount(), 0u);
}

TEST_F(FontManagerTest, EntriesAreNumberedByThePatternAndEmptyingStartsAgain) {
    CFontManager fonts;
    EXPECT_EQ(fonts.GetFileNamePattern(), "font%d.dat");
    // The number replaces %d and starts at 1, so the first font becomes setup1.ttf.
    fonts.SetFileNamePattern("setup%d.ttf");
    InstallFont("fancy.ttf", "Fancy");
    InstallFont("plain.ttf", "Plain");
    InstallFont("other.ttf", "Other");
    ASSERT_EQ(fonts.AddFont("Fancy"), 0);
    ASSERT_EQ(fonts.AddFont("Plain"), 0);
    EXPECT_EQ(fonts.AddFont("Absent"), 1) << "no file for the face";
    ASSERT_EQ(fonts.GetCount(), 2u);
    EXPECT_EQ(fonts.GetEntries()[0]->SetupFileName, "setup1.ttf");
    EXPECT_EQ(fonts.GetEntries()[1]->SetupFileName, "setup2.ttf");
    EXPECT_EQ(fonts.GetEntries()[1]->FontFilePath, m_fonts + "/plain.ttf");

    // Archived while both entries are present, since the manager itself is emptied next.
    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes, CArchive::store);
        fonts.Serialize(ar);
    }
    fonts.RemoveAll();
    EXPECT_EQ(fonts.GetCount(), 0u);
    ASSERT_EQ(fonts.AddFont("Other"), 0);
    // Emptying resets the numbering but keeps the pattern: the next font is setup1.ttf again, not
    // setup3.ttf.
    EXPECT_EQ(fonts.GetEntries()[0]->SetupFileName, "setup1.ttf");

    CFontManager loaded;
    CArchive ar(bytes, CArchive::load);
    loaded.Serialize(ar);
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded.GetEntries()[1]->FaceName, "Plain");
    EXPECT_EQ(loaded.GetEntries()[1]->FontFilePath, m_fonts + "/plain.ttf");
    // The names come from the archive together with the entries, in the same order; this manager
    // was never given the pattern.
    EXPECT_EQ(loaded.GetEntries()[1]->SetupFileName, "setup2.ttf");
}
