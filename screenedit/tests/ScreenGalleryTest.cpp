/*
 * These tests cover the screen gallery from both ends: listing the gallery files that suit a
 * filter, and adding a screen to the gallery as a .dat file with one XML file per language beside
 * it. The fixture supplies a document, a temporary folder tree and a prompt that collects
 * messages. Listing tests write the gallery files by hand, while the adding tests call
 * AddScreenToGallery and read the result back through the XML reader or the document. The mask
 * stored in each .dat file links the two halves, since it decides which filters offer the entry.
 */
#include "screenedit/GalleryExport.h"
#include "screenedit/ScreenGallery.h"
#include "screenedit/tests/GalleryFixture.h"

#include "common/QNXMLDocument.h"
#include "screens/VRKProgressScreenBase.h"

#include <algorithm>
#include <vector>

// This stands at file scope, outside the unnamed namespace. ScreenListEditsTest.cpp creates the
// same class without such a line of its own.
VRK_IMPLEMENT_SERIAL(CGalleryTestScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// Sorts the names so that the comparison does not depend on the order in which entries were found;
// equal names are kept, so an entry listed twice would be noticed.
std::vector<std::string> Names(const std::vector<std::unique_ptr<CScreenGalleryData>>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry->m_strName);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(GalleryTest, TheFilterOffersEntriesWhoseMaskSharesABit) {
    WriteGalleryFile(3, "Welcome/Welcome.dat", "Welcome", "15");
    WriteGalleryFile(3, "deep/er/Progress/Progress.dat", "Progress", "16", 130);
    WriteGalleryFile(4, "Both/Both.dat", "Both", "48", 130);
    // Listed once from each folder.
    WriteGalleryFile(4, "mine/Welcome/Welcome.dat", "Welcome", "1");
    // Never listed: no name, no mask, a screen that cannot be read, no XML.
    WriteGalleryFile(3, "Nameless/Nameless.dat", "", "15");
    WriteGalleryFile(3, "Maskless/Maskless.dat", "Maskless", "");
    WriteGalleryFile(3, "Odd/Odd.dat", "Odd", "15", 102);
    m_t.Write("bin/Screens/Broken/Broken.dat", "<VRK7ScreenData><Name>Broken");
    // This one is well-formed and has a name and a mask that would match, but its root element is
    // another one and it holds no Screen.
    m_t.Write("bin/Screens/Other/Other.dat", "<Other><Name>Other</Name><GalleryVisiblity>15</GalleryVisiblity></Other>");

    struct Case {
        int filter;
        std::vector<std::string> names;
    };
    // An entry is offered when its mask and the filter have a bit in common. Mask 15 holds the
    // four lowest bits, 16 the installing one, and 48 = 16 + 32 both working ones. So the Welcome
    // entry with mask 1 is missing after uninstalling, and Both appears once although it shares
    // two bits with the combined filter.
    const Case cases[] = {
        {kGalleryBeforeInstalling, {"Welcome", "Welcome"}},
        {kGalleryAfterUninstalling, {"Welcome"}},
        {kGalleryBeforeAndAfter, {"Welcome", "Welcome"}},
        {kGalleryWhileInstalling, {"Both", "Progress"}},
        {kGalleryWhileUninstalling, {"Both"}},
        {kGalleryWhileInstalling | kGalleryWhileUninstalling, {"Both", "Progress"}},
    };
    for (const Case& c : cases) {
        const auto entries = LoadScreenGallery(*m_doc, c.filter, false);
        EXPECT_EQ(Names(entries), c.names) << c.filter;
        for (const auto& entry : entries) {
            ASSERT_TRUE(entry->m_pScreen);
            EXPECT_EQ(entry->m_strDescription, "About " + entry->m_strName);
        }
    }
    // Files that cannot be used are left out without a message to the user.
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(GalleryTest, GalleryNamesAndMasks) {
    struct Case {
        const char* name;
        bool ok;
        const char* notice;
    };
    const char* forbidden = "Screen name cannot contain characters: \\/:*?\"<>|";
    const Case cases[] = {
        {"Welcome", true, ""}, {"", false, "Enter a screen name."}, {"a/b", false, forbidden},
        {"a\\b", false, forbidden}, {"x|y", false, forbidden}, {"..", false, forbidden},
        {".", false, forbidden}, {"...", true, ""},
    };
    for (const Case& c : cases) {
        // The notice starts with other text, which proves that an accepted name clears it. Of the
        // names made of dots, one and two are refused but three are accepted.
        std::string notice = "stale";
        EXPECT_EQ(CheckGalleryName(c.name, notice), c.ok) << c.name;
        EXPECT_EQ(notice, c.notice) << c.name;
    }
    // Each flag stands for one bit, the first for 1 and the sixth for 32. With no flag set the
    // result is 15, the four lowest bits, and not 0, which no filter could match.
    EXPECT_EQ(GetGalleryMask(false, false, false, false, false, false), 15);
    EXPECT_EQ(GetGalleryMask(false, false, false, false, true, false), 16);
    EXPECT_EQ(GetGalleryMask(true, false, false, true, false, true), 1 | 8 | 32);
}

TEST_F(GalleryTest, AddToGalleryWritesTheScreenAndOneFilePerLanguage) {
    CVRKScreenBase& screen = *m_doc->m_BeforeInstallingScreens[0];
    ASSERT_EQ(screen.GetLanguages().GetCount(), 2u);
    // German is primary language 7 and English 9. The text is set for German only, so finding it
    // again after loading shows that the language file was read.
    screen.GetLanguageManager().SelectLanguage(7, {1});
    screen.GetLanguageManager().SetMessage("IDS_HEADER_TEXT", "Willkommen");
    const std::string folder = GetGalleryScreenFolder("Mine");
    // A file of another language already there stays.
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "/French.xml", {'<', 'V', '/', '>'});

    ASSERT_TRUE(AddScreenToGallery(screen, "Mine", "My screen.", 15, false));
    EXPECT_EQ(screen.GetTemplateName(), "Mine");
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.LoadFile(folder + "/Mine.dat"));
    ASSERT_TRUE(doc.FindElement("VRK7ScreenData"));
    std::vector<std::string> children;
    while (doc.FindChildElement())
        children.push_back(doc.GetChildElementName());
    EXPECT_EQ(children, (std::vector<std::string>{"Name", "Description", "GalleryVisiblity", "Screen"}));
    // The texts go into the language files next to the .dat file, so the screen's markup in the
    // .dat holds no language block.
    EXPECT_EQ(doc.GetChildOuterMarkup().find("<Languages"), std::string::npos);
    for (const char* language : {"English", "German", "French"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + language + ".xml")) << language;

    // Read back, the screen has its German text again from the gallery's file.
    CObjectList<CVRKScreenBase> list;
    ASSERT_TRUE(m_doc->LoadScreenDataFile(&list, folder + "/Mine.dat", false));
    CStaticLanguageManager& texts = list[0]->GetLanguageManager();
    ASSERT_TRUE(texts.SelectLanguage(7, {1}));
    EXPECT_EQ(texts.GetMessage("IDS_HEADER_TEXT"), "Willkommen");
    // Mask 15 includes the bit for after installing, so the new entry is found by that filter.
    EXPECT_EQ(Names(LoadScreenGallery(*m_doc, kGalleryAfterInstalling, false)), (std::vector<std::string>{"Mine"}));
}

TEST_F(GalleryTest, TheWhilePageNamesTheScreenAfterTheGalleryEntry) {
    CVRKScreenBase& screen = *m_doc->m_BeforeInstallingScreens[0];
    // The last argument is true here, and the screen itself takes the gallery name. Only the fifth
    // flag is set, which gives the mask 16 checked below.
    ASSERT_TRUE(AddScreenToGallery(screen, "Copying", "", GetGalleryMask(0, 0, 0, 0, 1, 0), true));
    EXPECT_EQ(screen.GetName(), "Copying");
    CQNXMLDocument doc;
    ASSERT_TRUE(doc.LoadFile(GetGalleryScreenFolder("Copying") + "/Copying.dat"));
    ASSERT_TRUE(doc.FindElement("VRK7ScreenData") && doc.FindChildElement("GalleryVisiblity"));
    EXPECT_EQ(doc.GetChildElementText(), "16");
}

TEST_F(GalleryTest, AProgressBarsScreenOfferedOnlyWhileWorkingSwitchesToThatMode) {
    struct CProgressBars : CVRKProgressScreenBase {
        CProgressBars() { m_nType = SCREEN_TYPE_PROGRESSBARS; }
    };
    struct Case {
        int mask;
        int whileMode;
    };
    // One before or after bit in the mask is enough to keep the mode at 0; it becomes 1 only when
    // the mask holds nothing but working bits.
    const Case cases[] = {{kGalleryWhileInstalling, 1}, {kGalleryWhileUninstalling, 1},
                          {kGalleryWhileInstalling | kGalleryBeforeInstalling, 0}, {kGalleryBeforeAndAfter, 0}};
    for (const Case& c : cases) {
        // The mode is stored in the screen, so each case needs a new one. All cases write to the
        // same gallery entry, which therefore has to accept being written again.
        CProgressBars screen;
        screen.SetName("Copying");
        ASSERT_TRUE(AddScreenToGallery(screen, "Copying", "", c.mask, false));
        EXPECT_EQ(screen.IsWhileInstallingMode(), c.whileMode) << c.mask;
    }
}

} // namespace
