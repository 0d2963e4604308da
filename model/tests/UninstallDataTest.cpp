/*
 * Pins down the two stored forms of the uninstall settings, the binary archive and the XML, along
 * with the defaults and the expansion of variables. FillEveryField gives the fields telling
 * values, and Store, WriteXML and ReadXML move a record through either form so that results can be
 * compared as whole byte lists or texts. The two forms differ on purpose: one number exists only
 * in the archive, and the log detail level only in the XML. Screens are made through a global
 * table of creators, which the fixture changes for each test and then restores.
 */
#include "model/UninstallData.h"
#include "common/QNXMLDocument.h"
#include "model/ProjectData.h"
#include "model/ScreenFactory.h"
#include "model/base/SessionVariableManager.h"
#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the built-in creator, so that screens read in these tests are plain base screens.
// It hands over a new object that the receiving list has to own.
CVRKScreenBase* MakeScreen(bool) {
    return new CVRKScreenBase;
}

// Distinct values everywhere, so that a field written in the wrong place shows.
void FillEveryField(CUninstallData& data) {
    data.CreateUninstall = 0;
    data.UninstallFilesFolder = "files";
    data.CfgFile = "cfg.xml";
    data.UninstallEXELocation = "exe";
    data.AllowSilent = 2;
    data.StartSilent = 3;
    data.ShowBGWindow = 4;
    data.OverwriteDatFile = 5;
    data.OverwriteCtrlPanel = 6;
    data.OverwriteSC = 7;
    data.MainWindow.Headline = "Bye";
    data.MainWindow.Footer3d = 1;
    data.CreateCPEntry = 8;
    data.RegKeyName = "key";
    data.CPDesc = "desc";
    // The texts s1 to s13 are numbered in the order in which the archive stores these fields, so
    // the archive test can expect them in a simple loop.
    data.CPSIPublisher = "s1";
    data.CPSIPublisherURL = "s2";
    data.CPSIHelpContactName = "s3";
    data.CPSIHelpURL = "s4";
    data.CPSIProductVer = "s5";
    data.CPSIRegOwner = "s6";
    data.CPSIRegCompany = "s7";
    data.CPSIUpdateInfoURL = "s8";
    data.CPSIReadmeLink = "s9";
    data.CPSIComments = "s10";
    data.CPSIInstallLocation = "s11";
    data.CPSIVersionMajor = "s12";
    data.CPSIVersionMinor = "s13";
    data.UseCustomCPIcon = 9;
    data.CustCPIconFN = "cpicon";
    data.CustCPIconIndex = 10;
    data.ArchiveOnlyValue = 11;
    data.CreateAppFldSC = 12;
    data.AppFldSCDesc = "scdesc";
    data.UseCustomAppFldSCIcon = 13;
    data.AppFldCustomIconFN = "scicon";
    data.AppFolderSCIconIndex = 14;
    data.SCComment = "comment";
    data.LFCreate = 15;
    data.LFFilename = "log";
    data.LFCmdLineOverride = 16;
    data.LFWriteMode = 17;
    data.LFActionDetailLevel = 18;
}

// Takes a non-const record because Serialize serves both directions and may change it when
// loading.
std::vector<uint8_t> Store(CUninstallData& data) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    data.Serialize(ar);
    return bytes;
}

std::string WriteXML(const CUninstallData& data) {
    CQNXMLDocument doc;
    doc.AddElement("Project");
    data.WriteXML(doc);
    return doc.GetDoc();
}

// FindElement puts the cursor on the root, and the record then looks for UninstallData among its
// children. Fields missing from the text keep their values, so tests also use this to add screens
// to a filled record.
bool ReadXML(CUninstallData& data, const std::string& xml, XMLReadProblems* problems = nullptr) {
    CQNXMLDocument doc(xml);
    if (!doc.FindElement())
        return false;
    return data.ReadXML(doc, problems);
}

std::vector<std::string> EventNames(const CUninstallData& data) {
    std::vector<std::string> names;
    for (const auto& event : data.Events)
        names.push_back(event->m_strName);
    return names;
}

// The table of screen creators outlives a single test, so the built-in entry is remembered in
// SetUp and put back in TearDown; otherwise later tests would get the plain screens.
class UninstallData : public testing::Test {
protected:
    void SetUp() override {
        m_builtIn = FindScreenCreator(SCREEN_TYPE_STATICTEXT);
        RegisterScreenType(SCREEN_TYPE_STATICTEXT, &MakeScreen);
    }
    void TearDown() override { RegisterScreenType(SCREEN_TYPE_STATICTEXT, m_builtIn); }
    ScreenCreator m_builtIn = nullptr;
};

// The order counts: the tests compare whole lists, and a reader that adds missing events adds them
// in this order.
const std::vector<std::string> kDefaultEvents = {kEventOnStartup, "On Pre Uninstall",
                                                 "On Uninstall Error", "On Post Uninstall",
                                                 kEventOnShutdown};

} // namespace

TEST_F(UninstallData, DefaultsOfANewRecord) {
    CUninstallData data;
    EXPECT_EQ(data.UninstallFilesFolder, "%AppFolder%\\Uninstall");
    EXPECT_EQ(data.LFFilename, "%TempFolder%\\%ProductName% Uninstall Log.txt");
    EXPECT_EQ(data.MainWindow.Headline, "%ProductName% Uninstall");
    EXPECT_EQ(data.MainWindow.Footer,
              "%Copyright% %CompanyName%. All rights reserved. %CompanyURL%");
    EXPECT_EQ(data.MainWindow.WindowAppearance, 1);
    EXPECT_EQ(data.DuringScreens.m_nShowProgress, 1);
    EXPECT_EQ(EventNames(data), kDefaultEvents);
    // Index 2 is "On Uninstall Error", whose script receives the error's code and message ID.
    EXPECT_EQ(data.Events[2]->m_strArgs, "number e_ErrorCode, string e_ErrorMsgID");
    EXPECT_EQ(data.Events[4]->m_strScript.size(), 263u);
}

// Builds the expected bytes by hand from the values of FillEveryField, so any change in order,
// width or number of fields fails here. Such a change would also make archives written earlier
// unreadable.
TEST_F(UninstallData, ArchiveFollowsItsOwnFieldOrder) {
    CUninstallData data;
    FillEveryField(data);
    // Without events and screens the lists at the end shrink to bare counts of zero.
    data.Events.RemoveAll();
    data.DuringScreens.m_nShowProgress = 0;
    // The window settings are stored separately and inserted as a block, so this test depends only
    // on their position and not on their layout.
    std::vector<uint8_t> window;
    {
        CArchive ar(window, CArchive::store);
        data.MainWindow.Serialize(ar);
    }
    CArchiveBytes expected;
    // The order differs from that in FillEveryField: CfgFile comes before the files folder, and
    // the window block follows ShowBGWindow (4).
    expected.I32(1).I32(0).Str("cfg.xml").Str("files").Str("exe").I32(2).I32(3).I32(4).Append(
        window);
    expected.I32(5).I32(6).I32(7).I32(8).Str("key").Str("desc").I32(9).Str("cpicon").I32(10);
    for (int i = 1; i <= 13; ++i)
        expected.Str("s" + std::to_string(i));
    expected.I32(11).I32(12).Str("scdesc").Str("comment").I32(13).Str("scicon").I32(14);
    // The log settings take one byte each, unlike the numbers before them. The detail level 18 is
    // not written at all.
    expected.Byte(15).Str("log").Byte(16).Byte(17);
    // Before screens, while-uninstalling screens (version, flag, screens), after screens, events.
    expected.Count(0).I32(1).I32(0).Count(0).Count(0).Count(0);
    EXPECT_EQ(Store(data), expected.Bytes());
}

TEST_F(UninstallData, ArchiveCopyKeepsEverythingButTheLogDetailLevel) {
    CUninstallData data;
    FillEveryField(data);
    // Adds one screen before and one after; the filled fields stay, since the text does not
    // mention them.
    ReadXML(data,
            "<P><UninstallData><BeforeScreens><Screen><Type>100</Type><Name>Before</Name></Screen>"
            "</BeforeScreens><AfterScreens><Screen><Type>100</Type><Name>After</Name></Screen>"
            "</AfterScreens></UninstallData></P>");
    std::vector<uint8_t> bytes = Store(data);

    CUninstallData copy;
    // Loading must replace what a list already holds, so this screen may not be counted
    // afterwards.
    copy.BeforeScreens.AddTail(new CVRKScreenBase);
    CArchive ar(bytes, CArchive::load);
    copy.Serialize(ar);
    // Nothing left over means that loading consumed exactly what storing wrote.
    EXPECT_EQ(ar.Remaining(), 0u);
    EXPECT_EQ(copy.LFActionDetailLevel, 1) << "not part of the archive form";
    EXPECT_EQ(copy.ArchiveOnlyValue, 11);
    ASSERT_EQ(copy.BeforeScreens.GetCount(), 1u);
    EXPECT_EQ(copy.BeforeScreens[0]->GetName(), "Before");
    EXPECT_EQ(copy.AfterScreens[0]->GetName(), "After");
    EXPECT_EQ(EventNames(copy), kDefaultEvents);
    // The one value the archive does not carry is set by hand, so that both records can be
    // compared as XML, which does contain it.
    copy.LFActionDetailLevel = data.LFActionDetailLevel;
    EXPECT_EQ(Store(copy), bytes);
    EXPECT_EQ(WriteXML(copy), WriteXML(data));
}

TEST_F(UninstallData, XmlRoundTripsEveryFieldButTheArchiveOnlyValue) {
    CUninstallData data;
    FillEveryField(data);
    data.DuringScreens.m_nShowProgress = 0;
    // Quotes and angle brackets have to be escaped on writing and restored on reading.
    data.Events[1]->m_strScript = "Dialog.Message(\"Bye\", \"<now>\");";
    ASSERT_TRUE(ReadXML(
        data, "<P><UninstallData><BeforeScreens><Screen><Type>100</Type><Name>One</Name></Screen>"
              "</BeforeScreens></UninstallData></P>"));
    const std::string xml = WriteXML(data);
    EXPECT_EQ(xml.find("ArchiveOnlyValue"), std::string::npos);
    EXPECT_NE(xml.find("<LFActionDetailLevel>18</LFActionDetailLevel>"), std::string::npos);
    // Comparing positions in the text fixes the order of the elements, with the window settings
    // between ShowBGWindow and OverwriteDatFile.
    EXPECT_LT(xml.find("<CfgFile>"), xml.find("<UninstallFilesFolder>"));
    EXPECT_LT(xml.find("<ShowBGWindow>"), xml.find("<MainWindowSettings>"));
    EXPECT_LT(xml.find("</MainWindowSettings>"), xml.find("<OverwriteDatFile>"));
    EXPECT_LT(xml.find("<BeforeScreens>"), xml.find("<DuringInstScreenData>"));
    EXPECT_LT(xml.find("<AfterScreens/>"), xml.find("<Events>"));

    CUninstallData back;
    ASSERT_TRUE(ReadXML(back, xml));
    // A new record starts with 0, and the 11 of the first record has no way to get here through
    // the XML.
    EXPECT_EQ(back.ArchiveOnlyValue, 0);
    EXPECT_EQ(back.LFActionDetailLevel, 18);
    EXPECT_EQ(back.MainWindow.Footer3d, 1);
    EXPECT_EQ(back.DuringScreens.m_nShowProgress, 0);
    // Writing the record again and getting the same text covers all the XML fields that are not
    // checked one by one.
    EXPECT_EQ(WriteXML(back), xml);
}

TEST_F(UninstallData, EventsKeepTheirOrderAndMissingDefaultsAreAppended) {
    struct Row {
        std::string events;
        std::vector<std::string> expected;
    };
    // Two of the five default events, in reverse order and one in different letter case. Both keep
    // their place and spelling, "on pre UNINSTALL" counts as the default event of that name, and
    // only the three missing ones are added behind them.
    const std::string odd =
        "<Event><Name>On Post Uninstall</Name><Args></Args><Script>x</Script></Event>"
        "<Event><Name>on pre UNINSTALL</Name><Args></Args><Script>y</Script></Event>";
    const Row rows[] = {
        {"", kDefaultEvents},
        {"<Events/>", kDefaultEvents},
        {"<Events>" + odd + "</Events>",
         {"On Post Uninstall", "on pre UNINSTALL", kEventOnStartup, "On Uninstall Error",
          kEventOnShutdown}},
    };
    for (const Row& row : rows) {
        CUninstallData data;
        // The list in the record must not survive reading, even when the text has no Events
        // element; the result is then the defaults alone.
        data.Events.AddTail(new CQNEvent("Stale", "", ""));
        ASSERT_TRUE(ReadXML(data, "<P><UninstallData>" + row.events + "</UninstallData></P>"));
        EXPECT_EQ(EventNames(data), row.expected) << row.events;
    }
}

TEST_F(UninstallData, ReaderFindsItsElementWhereverTheCursorWas) {
    CUninstallData data;
    CQNXMLDocument doc(
        "<P><A/><UninstallData><CfgFile>found.xml</CfgFile></UninstallData><B/></P>");
    ASSERT_TRUE(doc.FindElement());
    // Moves the cursor past UninstallData, so a reader that only searched forward from here would
    // miss it.
    ASSERT_TRUE(doc.FindChildElement("B"));
    ASSERT_TRUE(data.ReadXML(doc));
    EXPECT_EQ(data.CfgFile, "found.xml");
    EXPECT_EQ(data.RegKeyName, "%ProductName%%ProductVer%") << "missing fields keep their values";

    // UninstallData has to be a direct child of the current element; one level deeper it is not
    // found, and the record stays unchanged.
    EXPECT_FALSE(ReadXML(data, "<P><Other><UninstallData/></Other></P>"));
    EXPECT_EQ(data.CfgFile, "found.xml");
}

TEST_F(UninstallData, AScreenListThatCannotBeReadIsReportedAndKept) {
    // Two types this program cannot make, for the test's length.
    struct Unmade {
        unsigned type;
        ScreenCreator builtIn;
        // The members are set first, so the creator in use is saved before the null entry replaces
        // it.
        explicit Unmade(unsigned t) : type(t), builtIn(FindScreenCreator(t)) { RegisterScreenType(t, nullptr); }
        // Runs even when a failed ASSERT leaves the test early, so the types are available again
        // to later tests.
        ~Unmade() { RegisterScreenType(type, builtIn); }
    } unmade125(125), unmade130(130);
    CUninstallData data;
    ReadXML(data,
            "<P><UninstallData><AfterScreens><Screen><Type>100</Type><Name>Kept</Name></Screen>"
            "</AfterScreens></UninstallData></P>");
    XMLReadProblems problems;
    // Reading still succeeds as a whole; each list that fails is reported separately.
    ASSERT_TRUE(ReadXML(
        data,
        "<P><UninstallData><AfterScreens><Screen><Type>125</Type><Name>License</Name></Screen>"
        "</AfterScreens><DuringInstScreenData><Screens><Screen><Type>130</Type><Name>P</Name>"
        "</Screen></Screens></DuringInstScreenData></UninstallData></P>",
        &problems));
    ASSERT_EQ(problems.size(), 2u);
    const std::string reported = problems[0] + "\n" + problems[1];
    EXPECT_NE(reported.find("type 125"), std::string::npos) << reported;
    EXPECT_NE(reported.find("type 130"), std::string::npos) << reported;
    // The reports follow the reader's own order, not that of the text, where AfterScreens comes
    // first. Searching backwards from position 0 with a result of 0 means that the message starts
    // with this text.
    EXPECT_EQ(problems[0].rfind("DuringInstScreenData of UninstallData was left out: ", 0), 0u) << reported;
    EXPECT_EQ(problems[1].rfind("AfterScreens of UninstallData was left out: ", 0), 0u) << reported;
    // The list that could not be read keeps its earlier screen instead of becoming empty or half
    // filled.
    ASSERT_EQ(data.AfterScreens.GetCount(), 1u);
    EXPECT_EQ(data.AfterScreens[0]->GetName(), "Kept");
}

TEST_F(UninstallData, ExpansionReachesEveryTextThatLeavesForTheUninstaller) {
    CSessionVariableManager variables;
    variables.SetVariable("%V%", "x", 10);
    CUninstallData data;
    FillEveryField(data);
    ReadXML(data,
            "<P><UninstallData><BeforeScreens><Screen><Type>100</Type><Name>%V%</Name></Screen>"
            "</BeforeScreens></UninstallData></P>");
    // These pointers lead into the record, one of them into its first event. They are taken after
    // ReadXML, because reading rebuilds the event list and would leave that pointer without a
    // target.
    std::vector<std::string*> texts = {&data.CPDesc,
                                       &data.CustCPIconFN,
                                       &data.RegKeyName,
                                       &data.CfgFile,
                                       &data.UninstallEXELocation,
                                       &data.UninstallFilesFolder,
                                       &data.AppFldSCDesc,
                                       &data.AppFldCustomIconFN,
                                       &data.SCComment,
                                       &data.LFFilename,
                                       &data.CPSIPublisher,
                                       &data.CPSIVersionMinor,
                                       &data.MainWindow.Headline,
                                       &data.Events[0]->m_strScript};
    for (std::string* text : texts)
        *text = "%V%";
    data.ExpandConstants(variables);
    for (std::string* text : texts)
        EXPECT_EQ(*text, "x");
    // Screens are reached as well: this name was read from the XML above as "%V%".
    EXPECT_EQ(data.BeforeScreens[0]->GetName(), "x");
}
