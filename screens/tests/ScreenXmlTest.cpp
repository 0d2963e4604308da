/*
 * Checks that screens survive the trip between XML text and object. Most tests parse a fixture
 * file or literal text into a CQNXMLDocument, let a screen read itself from it, then look at the
 * screen's lists or write it out again and compare the text. The two helpers hide the document
 * handling; tests that care where the reader or writer leaves the document drive it themselves.
 * The fixture registers the test control types first, since reading a control depends on its type
 * being known.
 */
#include "screens/VRKScreenBase.h"
#include "screens/tests/TestScreenParts.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

namespace {

std::string ReadFixture(const std::string& name) {
    return ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/" + name);
}

// Reads the first Screen below the root of an XML text.
bool ReadScreen(CVRKScreenBase& screen, const std::string& xml, int withLanguages = 1) {
    // The document must stand on the root before ReadXML, which looks for the Screen among the
    // children. Text that does not parse and a screen that fails to read both give false, so a
    // caller cannot tell them apart.
    CQNXMLDocument doc;
    if (!doc.SetDocument(xml) || !doc.FindElement())
        return false;
    return screen.ReadXML(doc, withLanguages) != 0;
}

std::string WriteScreen(CVRKScreenBase& screen, int withLanguages = 1) {
    CQNXMLDocument doc;
    // The root has the same name as in the fixture file, so the result can be compared with that
    // file as plain text.
    doc.AddElement("Screens");
    screen.WriteXML(doc, withLanguages);
    return doc.GetDoc();
}

// A screen type that keeps a default event and counts its message upkeep calls.
class CEventScreen : public CVRKScreenBase {
public:
    // The call has to be in this constructor: while a base constructor runs, virtual calls do not
    // yet reach the overrides below.
    CEventScreen() { CreateDefaults(); }
    void CreateDefaultEvents() override { AddEventIfMissing("On Next", "", "Screen.Next();"); }
    void AddMissingTypeMessages() override { ++m_addMissingCalls; }
    // Set before the constructor body runs, so a call made while the defaults are created would be
    // counted too; the expected 0 in the languages test rules that out.
    int m_addMissingCalls = 0;
};

class ScreenXml : public testing::Test {
protected:
    void SetUp() override { RegisterTestControls(); }
};

} // namespace

TEST_F(ScreenXml, HandWrittenScreenReadsAndWritesBackIdentically) {
    const std::string fixture = ReadFixture("good-screen.xml");
    CVRKScreenBase screen;
    ASSERT_TRUE(ReadScreen(screen, fixture));

    EXPECT_EQ(screen.GetType(), SCREEN_TYPE_CUSTOM);
    EXPECT_EQ(screen.GetName(), "Welcome & Setup");
    EXPECT_EQ(screen.GetBannerStyle(), 1);
    EXPECT_EQ(screen.GetStyle().m_colors[STYLE_CLR_TOPBANNER_BG], VrkRGB(0x33, 0x66, 0x99));
    EXPECT_EQ(screen.GetStyle().m_offsets[BANNER_KIND_SIDE].m_nLeft, 20);
    // ASSERT rather than EXPECT, because the lines after it index into the list and must not run
    // when it is too short.
    ASSERT_EQ(screen.GetEvents().GetCount(), 2u);
    EXPECT_EQ(screen.GetEvents()[1]->m_strScript, "if e_CtrlID < 200 then Screen.Next(); end");
    ASSERT_EQ(screen.GetControls().GetCount(), 4u);
    EXPECT_EQ(screen.GetControls()[2]->IsVisible(), 0);
    EXPECT_EQ(screen.GetControls()[3]->GetTabOrder(), -4);
    // Reading also has to link each control to the screen that owns the list; the XML holds
    // nothing about this.
    EXPECT_EQ(screen.GetControls()[0]->GetScreen(), &screen);
    ASSERT_EQ(screen.GetLanguages().GetCount(), 2u);
    EXPECT_EQ(screen.GetLanguages()[1]->m_language.m_secondary, (std::vector<uint8_t>{1, 2}));

    // Compares the whole text, so element order, escaping such as the ampersand in the name, and
    // line ends count as well as the values.
    EXPECT_EQ(WriteScreen(screen), fixture);
}

TEST_F(ScreenXml, ChildrenInAnyOrderReadTheSame) {
    const std::string fixture = ReadFixture("good-screen.xml");
    CQNXMLDocument doc(fixture);
    ASSERT_TRUE(doc.FindElement("Screens"));
    ASSERT_TRUE(doc.FindChildElement("Screen"));
    // Steps into the Screen so that the loop below walks its children instead of the children of
    // the root.
    doc.EnterElement();
    std::vector<std::string> children;
    while (doc.FindChildElement())
        children.push_back(doc.GetChildOuterMarkup());
    // Guards the test itself: with only a few children, reversing them would prove little.
    ASSERT_GT(children.size(), 8u);
    std::string shuffled = "<Screens><Screen>";
    // The index is unsigned, so it is tested before it is lowered: with 9 children the body sees 8
    // down to 0 and the loop ends without wrapping.
    for (size_t i = children.size(); i-- > 0;)
        shuffled += children[i];
    shuffled += "</Screen></Screens>";

    CVRKScreenBase screen;
    ASSERT_TRUE(ReadScreen(screen, shuffled));
    // The writer uses its own fixed order, so reversed input must still give the fixture text.
    EXPECT_EQ(WriteScreen(screen), fixture);
}

TEST_F(ScreenXml, ControlsOfUnknownTypesAreDroppedAndTheRestIsRead) {
    const std::string xml =
        "<Screens><Screen><Type>170</Type><Name>S</Name><Controls>"
        "<Control><Type>9</Type><ID>1</ID></Control>"
        "<Control><ID>2</ID></Control>"
        "<Control><Type>2</Type><ID>211</ID></Control>"
        "<Control><Type>14</Type><ID>3</ID></Control>"
        "<Control><Type>6</Type><ID>821</ID></Control>"
        "</Controls><Languages><VRK70Messages><Language><Name>English</Name><Primary>9</Primary></Language>"
        "<Messages><A>a</A></Messages></VRK70Messages></Languages></Screen></Screens>";
    CVRKScreenBase screen;
    ASSERT_TRUE(ReadScreen(screen, xml));
    // Types 9 and 14 and the control without a Type are dropped. They stand before and between the
    // two good ones, so a dropped control must neither end the loop nor swallow its neighbour.
    ASSERT_EQ(screen.GetControls().GetCount(), 2u);
    EXPECT_EQ(screen.GetControls()[0]->GetID(), 211);
    EXPECT_EQ(screen.GetControls()[1]->GetID(), 821);
    ASSERT_EQ(screen.GetLanguages().GetCount(), 1u);
    EXPECT_EQ(screen.GetLanguages()[0]->m_messages.GetCount(), 1u);
}

TEST_F(ScreenXml, GroupBoxesOfOldFilesAreReadWhereTheOldWriterNestedTheirFollowers) {
    // Up to 9.3.0.0 a group box did not leave its element, so what was written after it
    // (controls, then the message tables) stands inside it or inside Controls.
    const std::string nested =
        "<Screens><Screen><Type>170</Type><Name>Old</Name><Controls>"
        "<Control><Type>12</Type><ID>1600</ID>"
        "<Control><Type>1</Type><ID>121</ID></Control>"
        "</Control>"
        "<Languages><VRK70Messages><Language><Name>English</Name><Primary>9</Primary></Language>"
        "<Messages><IDS_CTRL_BUTTON_01>Go</IDS_CTRL_BUTTON_01></Messages></VRK70Messages></Languages>"
        "</Controls></Screen></Screens>";
    struct Row {
        const char* fileVersion;
        size_t controls;
        size_t tables;
    };
    const Row rows[] = {
        {"9.3.0.0", 2, 1},
        {"9.2.1.0", 2, 1},
        {"V9.3", 2, 1},
        {"9.3.0.1", 1, 0},
        {"", 1, 0},
    };
    for (const Row& row : rows) {
        // The screen is not handed the project, yet the result depends on its version, so the
        // project must exist before the read and stay alive during it.
        CTestProject project;
        project.m_fileVersion = row.fileVersion;
        CVRKScreenBase screen;
        ASSERT_TRUE(ReadScreen(screen, nested));
        EXPECT_EQ(screen.GetControls().GetCount(), row.controls) << "version " << row.fileVersion;
        EXPECT_EQ(screen.GetLanguages().GetCount(), row.tables) << "version " << row.fileVersion;
    }
}

TEST_F(ScreenXml, OldScrollingTextFilePathMovesIntoEveryMessageTable) {
    const std::string xml =
        "<Screens><Screen><Type>105</Type><Name>License</Name><Controls>"
        "<Control><Type>3</Type><ID>400</ID><FilePath>C:\\eula.rtf</FilePath></Control>"
        "<Control><Type>3</Type><ID>401</ID></Control>"
        "</Controls><Languages>"
        "<VRK70Messages><Language><Name>English</Name><Primary>9</Primary></Language>"
        "<Messages><A>a</A></Messages></VRK70Messages>"
        "<VRK70Messages><Language><Name>German</Name><Primary>7</Primary></Language>"
        "<Messages/></VRK70Messages>"
        "</Languages></Screen></Screens>";
    CVRKScreenBase screen;
    ASSERT_TRUE(ReadScreen(screen, xml));
    ASSERT_EQ(screen.GetLanguages().GetCount(), 2u);
    for (const auto& table : screen.GetLanguages()) {
        // Must come before the next line, where an empty table would make the count minus one wrap
        // around.
        ASSERT_FALSE(table->m_messages.IsEmpty());
        const CVRKMessageID* last = table->m_messages[table->m_messages.GetCount() - 1];
        EXPECT_EQ(last->m_strID, "IDS_CTRL_SCROLLTEXT_FILE");
        EXPECT_EQ(last->m_strText, "C:\\eula.rtf");
    }
    // The path is read with the control, before the tables exist, so the control holds it until
    // they are read; afterwards nothing may be left waiting.
    EXPECT_FALSE(screen.GetControls()[0]->HasPendingFilePath());
}

TEST_F(ScreenXml, EventsElementDecidesWhetherDefaultEventsStay) {
    CEventScreen withoutEvents;
    ASSERT_TRUE(ReadScreen(withoutEvents, "<S><Screen><Type>100</Type><Name>A</Name></Screen></S>"));
    ASSERT_EQ(withoutEvents.GetEvents().GetCount(), 1u);
    EXPECT_EQ(withoutEvents.GetEvents()[0]->m_strName, "On Next");

    CEventScreen emptyEvents;
    ASSERT_TRUE(ReadScreen(emptyEvents, "<S><Screen><Type>100</Type><Name>A</Name><Events/></Screen></S>"));
    // An empty Events element means no events, so it removes the default, while a missing element
    // leaves the default in place.
    EXPECT_EQ(emptyEvents.GetEvents().GetCount(), 0u);

    CEventScreen broken;
    ASSERT_TRUE(ReadScreen(broken, "<S><Screen><Type>100</Type><Name>A</Name><Events>"
                                   "<Event><Name>No script</Name></Event>"
                                   "<Event><Name>On Back</Name><Script>Screen.Back();</Script></Event>"
                                   "</Events></Screen></S>"));
    // The default On Next is gone here too: the element replaces the list even when one of its
    // entries cannot be read.
    ASSERT_EQ(broken.GetEvents().GetCount(), 1u) << "an event that fails to read is skipped";
    EXPECT_EQ(broken.GetEvents()[0]->m_strName, "On Back");
}

TEST_F(ScreenXml, LanguagesAreReadOnlyWhenAsked) {
    const std::string xml = "<S><Screen><Type>100</Type><Name>A</Name><Languages><VRK70Messages><Language>"
                            "<Name>English</Name><Primary>9</Primary></Language><Messages/></VRK70Messages>"
                            "</Languages></Screen></S>";
    CEventScreen without;
    // Put in beforehand so that either a cleared list or an added English table would show.
    without.GetLanguages().AddTail(new CVRKLanguageFile);
    ASSERT_TRUE(ReadScreen(without, xml, 0));
    ASSERT_EQ(without.GetLanguages().GetCount(), 1u);
    EXPECT_EQ(without.GetLanguages()[0]->m_language.m_strName, "") << "the existing table is untouched";
    EXPECT_EQ(without.m_addMissingCalls, 0);

    CEventScreen with;
    ASSERT_TRUE(ReadScreen(with, xml, 1));
    // One table, not two: the table read from the file is the only one afterwards.
    ASSERT_EQ(with.GetLanguages().GetCount(), 1u);
    EXPECT_EQ(with.GetLanguages()[0]->m_language.m_strName, "English");
    EXPECT_EQ(with.m_addMissingCalls, 1);

    CEventScreen noElement;
    ASSERT_TRUE(ReadScreen(noElement, "<S><Screen><Type>100</Type><Name>A</Name></Screen></S>", 1));
    EXPECT_EQ(noElement.m_addMissingCalls, 1) << "type messages are added with or without a Languages element";
}

TEST_F(ScreenXml, MissingScreenTypeOrNameFails) {
    for (const char* xml : {"<S><Other/></S>", "<S><Screen><Name>A</Name></Screen></S>",
                            "<S><Screen><Type>120</Type></Screen></S>"}) {
        CVRKScreenBase screen;
        // Opened here instead of through ReadScreen, because the position of the document after
        // the failure is checked as well.
        CQNXMLDocument doc(xml);
        ASSERT_TRUE(doc.FindElement());
        EXPECT_EQ(screen.ReadXML(doc, 1), 0) << xml;
        EXPECT_EQ(doc.GetTagName(), "S") << "the reader is back at the level it started: " << xml;
    }
}

TEST_F(ScreenXml, WriterLeavesTheScreenAsTheChildPosition) {
    CVRKScreenBase first, second;
    first.SetName("One");
    second.SetName("Two");
    CQNXMLDocument doc;
    doc.AddElement("Screens");
    first.WriteXML(doc, 0);
    second.WriteXML(doc, 0);
    EXPECT_EQ(doc.GetChildElementName(), "Screen");
    // After writing, the position is on the last Screen, and a search goes on from there, so
    // without the reset the loop would miss the screens.
    doc.ResetChildPosition();
    std::vector<std::string> names;
    while (doc.FindChildElement("Screen")) {
        CVRKScreenBase back;
        // ReadXML has to take the child the loop just found. If it searched for the next one, the
        // first round would read Two and One would be lost.
        ASSERT_TRUE(back.ReadXML(doc, 0));
        names.push_back(back.GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
}
