/*
 * Checks what a new project holds: screens, languages, build configuration and file details, and
 * how the document copes when the data behind them is absent, malformed or only partly usable. The
 * fixture puts simple screen creators in place of the built-in ones for the shipped types and
 * restores them afterwards. Tests that need other input rewrite the XML or preferences first,
 * because OnNewDocument reads them when it runs. They then compare the document's lists and the
 * messages it showed, and some write the project out and open it again to see what survives.
 */
#include "model/document/tests/DocumentFixture.h"

#include "common/QNXMLDocument.h"

#include <ctime>
#include <string>
#include <vector>

// A screen of any type for the shipped default screens, which name types this test does not
// otherwise have.
class CNewProjectTestScreen : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CNewProjectTestScreen)
public:
    // The default argument also makes this a default constructor; the creators registered in SetUp
    // pass the real type instead.
    explicit CNewProjectTestScreen(int type = -1) { m_nType = type; }
};
VRK_IMPLEMENT_SERIAL(CNewProjectTestScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// The position in this array is also the index into m_builtIn, so both must be walked in the same
// order.
constexpr unsigned kShippedTypes[] = {110, 125, 130};

// Keeps list order, so a comparison with an expected vector checks count, order and the numbering
// of repeated names at once.
std::vector<std::string> Names(const CObjectList<CVRKScreenBase>& list) {
    std::vector<std::string> names;
    for (const auto& screen : list)
        names.push_back(screen->GetName());
    return names;
}

class NewProjectTest : public DocumentTest {
protected:
    // The built-in creators must be collected before the registrations below replace them, or
    // TearDown would have nothing to put back.
    void SetUp() override {
        DocumentTest::SetUp();
        for (unsigned type : kShippedTypes)
            m_builtIn.push_back(FindScreenCreator(type));
        RegisterScreenType(110, [](bool) -> CVRKScreenBase* { return new CNewProjectTestScreen(110); });
        RegisterScreenType(125, [](bool) -> CVRKScreenBase* { return new CNewProjectTestScreen(125); });
        RegisterScreenType(130, [](bool) -> CVRKScreenBase* { return new CNewProjectTestScreen(130); });
    }
    void TearDown() override {
        DocumentTest::TearDown();
        // Registrations are made by type and are not tied to this object. Without this loop, tests
        // that run later would still get CNewProjectTestScreen for these types.
        for (size_t i = 0; i < std::size(kShippedTypes); ++i)
            RegisterScreenType(kShippedTypes[i], m_builtIn[i]);
    }
    // Creators found before the replacement, one for each entry of kShippedTypes.
    std::vector<ScreenCreator> m_builtIn;
    // The groups go in as raw XML without escaping, so a test decides their order and may repeat
    // or misname screens.
    void WriteDefaultScreens(const std::string& groups) {
        m_t.Write("bin/Data/_DefaultScreens.xml", "<VRK7DefaultScreens>" + groups + "</VRK7DefaultScreens>");
    }
    // One name serves as folder, file name and outer Name element, while the screen part is
    // inserted as it stands, so it can be left incomplete. Returns the path to hand to
    // LoadScreenDataFile.
    std::string WriteScreenData(const std::string& name, const std::string& screen) {
        return m_t.Write("bin/Screens/" + name + "/" + name + ".dat",
                         "<VRK7ScreenData><Name>" + name + "</Name>" + screen + "</VRK7ScreenData>");
    }
    // The preferences file the document reads again for a new project's languages.
    void SetDefaultLanguages(const std::vector<std::string>& languages, const std::string& defaultLanguage) {
        Doc().m_Preferences.Languages = languages;
        Doc().m_Preferences.DefaultLang = defaultLanguage;
        // ASSERT_TRUE needs a function returning void and on failure leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(Doc().m_Preferences.Save());
    }
};

TEST_F(NewProjectTest, NewProjectFromTheShippedDataSavesAndReloadsUnchanged) {
    // German is listed first on purpose: the expected result has English first, which shows that
    // the order does not come from the preferences.
    SetDefaultLanguages({"German", "English"}, "English");
    CDesignDoc& doc = Doc();
    doc.SetClock([] {
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_isdst = -1;
        return std::mktime(&t);
    });
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(m_prompt.Messages().empty());

    EXPECT_EQ(Names(doc.m_BeforeInstallingScreens),
              (std::vector<std::string>{"Welcome", "License Agreement", "Select Install Folder", "Ready to Install"}));
    EXPECT_EQ(Names(doc.m_DuringInstallingScreens.GetScreens()), (std::vector<std::string>{"Progress Bars"}));
    EXPECT_EQ(Names(doc.m_AfterInstallingScreens), (std::vector<std::string>{"Finished Install"}));
    EXPECT_EQ(Names(doc.m_UninstallData.DuringScreens.GetScreens()), (std::vector<std::string>{"Progress Bars"}));
    EXPECT_EQ(Names(doc.m_UninstallData.AfterScreens), (std::vector<std::string>{"Finished Uninstall"}));
    // Type 125 at index 1 shows that the License Agreement screen was made by the creator
    // registered for its type.
    EXPECT_EQ(doc.m_BeforeInstallingScreens[1]->GetType(), 125);
    EXPECT_EQ(doc.m_BeforeInstallingScreens[0]->GetTemplateName(), "Welcome");

    // The languages follow the map's order, the default where the preferences say.
    ASSERT_EQ(doc.m_Languages.GetCount(), 2u);
    EXPECT_EQ(doc.m_Languages[0]->m_strName, "English");
    EXPECT_EQ(doc.m_Languages[0]->m_nDefault, 1);
    EXPECT_EQ(doc.m_Languages[1]->m_strName, "German");
    EXPECT_EQ(doc.m_Languages[1]->m_nDefault, 0);
    EXPECT_EQ(doc.GetDefaultLanguage(), doc.m_Languages[0]);

    // Each screen has the gallery's texts in every project language.
    CVRKScreenBase& welcome = *doc.m_BeforeInstallingScreens[0];
    ASSERT_EQ(welcome.GetLanguages().GetCount(), 2u);
    CStaticLanguageManager& texts = welcome.GetLanguageManager();
    // The texts come from whichever table is selected, so a language must be selected before its
    // messages are read. Here 7 yields the German texts and 9 the English ones.
    ASSERT_TRUE(texts.SelectLanguage(7, {1}));
    EXPECT_EQ(texts.GetMessage("IDS_HEADER_TEXT"), "Willkommen");
    // The literal is split because a hex escape takes every hex digit that follows it: in one
    // piece, the c of "ck" would become part of the escape.
    EXPECT_EQ(texts.GetMessage("IDS_CTRL_BUTTON_BACK"), "< Zur\xFC"
                                                        "ck");
    ASSERT_TRUE(texts.SelectLanguage(9, {1}));
    EXPECT_EQ(texts.GetMessage("IDS_CTRL_HEADINGTEXT_BODY"), "Welcome to the installation of %ProductName%");

    EXPECT_NE(doc.m_SessionVarMgr.FindVariable("%ProductName%"), nullptr);
    ASSERT_EQ(doc.m_BuildConfigMgr.GetConfigs().GetCount(), 1u);
    EXPECT_EQ(doc.m_BuildConfigMgr.GetConfigs()[0]->Name, "Default");
    EXPECT_EQ(doc.m_ProjectData.ProjFileDesc, "New Project");
    // The year comes from the clock set above, and the trailing space is part of the expected
    // text.
    EXPECT_EQ(doc.m_ProjectData.ProjFileCopyright, "Copyright 2024 ");
    EXPECT_EQ(doc.m_ProjectData.ProjFileCreatedVer, doc.m_strProgramVersion);
    // Filling in screens, languages and variables must not count as an edit: a new project starts
    // unmodified and with nothing to undo.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());

    const std::string first = m_t / "first.vrk";
    const std::string second = m_t / "second.vrk";
    // Write, open, write again: anything lost or altered by reading shows up as a difference
    // between the two files.
    ASSERT_TRUE(doc.WriteProjectFileCopy(first));
    ASSERT_TRUE(doc.OnOpenDocument(first));
    ASSERT_TRUE(doc.WriteProjectFileCopy(second));
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
    // Two files that both lacked the screens would compare equal too, so the reloaded list is
    // counted as well.
    EXPECT_EQ(Names(doc.m_BeforeInstallingScreens).size(), 4u);
}

TEST_F(NewProjectTest, DefaultScreensFileProblemsWarnAndLeaveNoScreens) {
    struct Case {
        const char* contents;  // null: no file
        const char* message;
    };
    // In order: no file, a file that is not XML, and well-formed XML whose root is not
    // VRK7DefaultScreens.
    const Case cases[] = {
        {nullptr, "Could not add default screens. File not found:\r\n"},
        {"", "Could not add default screens. Invalid XML file:\r\n"},
        {"<Screens><BeforeInstalling/></Screens>", "Could not add default screens. Invalid default screens file:\r\n"},
    };
    const std::string path = m_t / "bin/Data/_DefaultScreens.xml";
    for (const Case& c : cases) {
        // Starts each case without the file, so that the null case really has none; removing a
        // file that is absent is no error.
        std::filesystem::remove(path);
        if (c.contents)
            m_t.Write("bin/Data/_DefaultScreens.xml", c.contents);
        ASSERT_TRUE(Doc().OnNewDocument());
        EXPECT_TRUE(SawMessage(c.message + path, "Project Initialization Warning")) << c.message;
        EXPECT_TRUE(Doc().m_BeforeInstallingScreens.IsEmpty());
        // Everything else of the new project is there.
        EXPECT_EQ(Doc().m_BuildConfigMgr.GetConfigs().GetCount(), 1u);
        EXPECT_EQ(Doc().m_Languages.GetCount(), 1u);
    }
}

TEST_F(NewProjectTest, GroupsAreFoundInTheirOrderAndProgressListsKeepTheirFirstScreen) {
    // Order matters in this text. AfterInstalling comes too early, WhileInstalling has two screens
    // too many, and AfterUnInstalling shows that the search still reaches a later group after one
    // was not found.
    WriteDefaultScreens("<AfterInstalling><ScreenName>Welcome</ScreenName></AfterInstalling>"
                        "<BeforeInstalling><ScreenName>Welcome</ScreenName><ScreenName>Nowhere</ScreenName>"
                        "<ScreenName>../Welcome</ScreenName><ScreenName>Welcome</ScreenName></BeforeInstalling>"
                        "<WhileInstalling><ScreenName>Progress Bars</ScreenName><ScreenName>Welcome</ScreenName>"
                        "<ScreenName>Welcome</ScreenName></WhileInstalling>"
                        "<AfterUnInstalling><ScreenName>Finished Uninstall</ScreenName></AfterUnInstalling>");
    ASSERT_TRUE(Doc().OnNewDocument());
    EXPECT_TRUE(m_prompt.Messages().empty());
    // AfterInstalling stood before BeforeInstalling and is not seen; a missing file or a name
    // that is a path adds nothing and says nothing.
    EXPECT_EQ(Names(Doc().m_BeforeInstallingScreens), (std::vector<std::string>{"Welcome", "Welcome 2"}));
    // Three names were listed for this group, and the two Welcome entries after the first screen
    // are dropped.
    EXPECT_EQ(Names(Doc().m_DuringInstallingScreens.GetScreens()), (std::vector<std::string>{"Progress Bars"}));
    EXPECT_TRUE(Doc().m_AfterInstallingScreens.IsEmpty());
    EXPECT_EQ(Names(Doc().m_UninstallData.AfterScreens), (std::vector<std::string>{"Finished Uninstall"}));
}

TEST_F(NewProjectTest, ScreenDataFilesNameScreensUniquelyAndRefuseWhatTheyCannotUse) {
    CDesignDoc& doc = Doc();
    ASSERT_TRUE(doc.OnNewDocument());
    // A list of its own, apart from the document's. Its first entry is plain "Welcome" although
    // the new project has a screen of that name, so names are made unique within the list passed
    // in.
    CObjectList<CVRKScreenBase> list;
    const std::string welcome = m_t / "bin/Screens/Welcome/Welcome.dat";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(doc.LoadScreenDataFile(&list, welcome, false));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Welcome", "Welcome 2", "Welcome 3"}));
    // Only the name is numbered; the template name still tells which screen data the third copy
    // came from.
    EXPECT_EQ(list[2]->GetTemplateName(), "Welcome");
    EXPECT_EQ(list[2]->GetLanguages().GetCount(), doc.m_Languages.GetCount());

    struct Case {
        const char* name;
        const char* screen;
    };
    // Each entry spoils one thing about the screen. In NoName the outer Name element is still
    // written by WriteScreenData, and only the one inside Screen is absent.
    const Case cases[] = {
        {"NoScreen", "<Other/>"},
        {"NoType", "<Screen><Name>x</Name></Screen>"},
        {"UnknownType", "<Screen><Type>102</Type><Name>x</Name></Screen>"},
        {"Unregistered", "<Screen><Type>180</Type><Name>x</Name></Screen>"},
        {"NoName", "<Screen><Type>100</Type></Screen>"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(doc.LoadScreenDataFile(&list, WriteScreenData(c.name, c.screen), false)) << c.name;
    EXPECT_FALSE(doc.LoadScreenDataFile(&list, m_t / "bin/Screens/None/None.dat", false));
    EXPECT_FALSE(doc.LoadScreenDataFile(&list, m_t.Write("broken.dat", "<VRK7ScreenData><Screen>"), false));
    EXPECT_FALSE(doc.LoadScreenDataFile(nullptr, welcome, false));
    // Still the three from the loop above: a refused file must not leave a partly loaded screen in
    // the list.
    EXPECT_EQ(list.GetCount(), 3u);
}

TEST_F(NewProjectTest, LanguagesAreMadeUsableWhenAProjectOpens) {
    CDesignDoc& doc = Doc();
    ASSERT_TRUE(doc.OnNewDocument());
    const std::string path = m_t / "p.vrk";

    // No languages at all: English (United States) becomes the only and default language.
    doc.m_Languages.RemoveAll();
    // The languages are repaired on opening, so the empty list has to go through a file first.
    ASSERT_TRUE(doc.WriteProjectFileCopy(path));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(doc.m_Languages.GetCount(), 1u);
    EXPECT_EQ(doc.m_Languages[0]->m_strName, "English");
    EXPECT_EQ(doc.m_Languages[0]->m_nDefault, 1);
    // Every screen got its table for it.
    EXPECT_EQ(doc.m_BeforeInstallingScreens[0]->GetLanguages().GetCount(), 1u);

    // A language of the project's own message file keeps that file; none marked default makes
    // the first the default; the rest comes from the map again.
    doc.m_Languages[0]->m_nDefault = 0;
    doc.m_Languages[0]->m_strName = "Renamed";
    // Nothing here creates this file; the test only follows the path through saving and opening.
    doc.m_Languages[0]->m_strMsgFile = "/projects/own_english.xml";
    doc.m_Languages[0]->m_nHasMsgFile = 1;
    ASSERT_TRUE(doc.WriteProjectFileCopy(path));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(doc.m_Languages.GetCount(), 1u);
    EXPECT_EQ(doc.m_Languages[0]->m_strName, "English");
    EXPECT_EQ(doc.m_Languages[0]->m_strMsgFile, "/projects/own_english.xml");
    EXPECT_EQ(doc.m_Languages[0]->m_nDefault, 1);
}

TEST_F(NewProjectTest, WithoutTheEnglishMapEntryTheProjectStaysWithoutLanguages) {
    CDesignDoc& doc = Doc();
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_Languages.RemoveAll();
    // With the map emptied there is no English entry to fall back on, which the first part of the
    // previous test relied on.
    doc.m_LanguageMap.GetLanguages().RemoveAll();
    // Called directly, so that no reading of a project comes between emptying the map and the
    // check.
    doc.ValidateLanguages();
    EXPECT_TRUE(doc.m_Languages.IsEmpty());
    EXPECT_TRUE(SawMessage("There are no languages in your project and the English language map\r\ncould not be "
                           "found. Please re-install Varkona and try again.",
                           "Error"));
}

TEST_F(NewProjectTest, PreviewRunsOnAnExpandedCopyInTheRightLanguage) {
    // The default is German while English comes first in map order, so the first check below can
    // tell the first table from the default language.
    SetDefaultLanguages({"English", "German"}, "German");
    CDesignDoc& doc = Doc();
    doc.SetClock([] {
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_isdst = -1;
        return std::mktime(&t);
    });
    ASSERT_TRUE(doc.OnNewDocument());
    CVRKScreenBase& screen = *doc.m_BeforeInstallingScreens[0];
    screen.SetName("Welcome #CURRENTYEAR#");

    // No current language: the copy's first table (English, in map order).
    std::unique_ptr<CVRKScreenBase> copy = doc.MakePreviewCopy(screen);
    EXPECT_EQ(copy->GetName(), "Welcome 2024");
    // The year is filled in only in the copy; the project's screen must keep the placeholder, or a
    // preview would change what is saved.
    EXPECT_EQ(screen.GetName(), "Welcome #CURRENTYEAR#");
    ASSERT_NE(copy->GetLanguageManager().GetSelectedLanguage(), nullptr);
    EXPECT_EQ(copy->GetLanguageManager().GetSelectedLanguage()->m_language.m_strName, "English");
    // Compares addresses: the selected table has to belong to the copy, not to the screen it was
    // made from.
    EXPECT_NE(copy->GetLanguageManager().GetSelectedLanguage(), screen.GetLanguages()[0]);

    // Index 1 is German, as the list follows the map's order. With a current language set, the
    // preview uses it rather than the first table.
    CopyLanguageMap(doc.m_Languages[1], &doc.m_CurrentLanguage);
    copy = doc.MakePreviewCopy(screen);
    EXPECT_EQ(copy->GetLanguageManager().GetMessage("IDS_HEADER_TEXT"), "Willkommen");
}

} // namespace
