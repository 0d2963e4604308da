#include "common/QNXMLDocument.h"
#include "model/ScreenFactory.h"
#include "model/XMLRecordLists.h"
#include "screens/VRKScreenBase.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kTestType = SCREEN_TYPE_LISTBOX;
bool g_whileInstalling = false;

CVRKScreenBase* CreateTestScreen(bool whileInstalling) {
    g_whileInstalling = whileInstalling;
    return new CVRKScreenBase;
}

class ScreenList : public testing::Test {
protected:
    void SetUp() override {
        m_builtIn = FindScreenCreator(kTestType);
        RegisterScreenType(kTestType, &CreateTestScreen);
    }
    // Puts the creator saved in SetUp back, because the registration is shared by all tests of the
    // program.
    void TearDown() override { RegisterScreenType(kTestType, m_builtIn); }
    ScreenCreator m_builtIn = nullptr;
};

std::string Screen(const std::string& type, const std::string& name) {
    return "<Screen>" + (type.empty() ? std::string() : "<Type>" + type + "</Type>") + "<Name>" +
           name + "</Name></Screen>";
}

std::vector<std::string> Names(const CObjectList<CVRKScreenBase>& screens) {
    std::vector<std::string> names;
    for (const auto& screen : screens)
        names.push_back(screen->GetName());
    return names;
}

} // namespace

TEST_F(ScreenList, ReadsTheNamedListAndRefusesScreenTypesThatCannotBeMade) {
    // A type this program cannot make, for the test's length.
    struct Unmade {
        // This initializer runs before the constructor body, so the creator is saved before null
        // replaces it; the destructor restores it even when an ASSERT leaves the test early.
        ScreenCreator builtIn = FindScreenCreator(155);
        Unmade() { RegisterScreenType(155, nullptr); }
        ~Unmade() { RegisterScreenType(155, builtIn); }
    } unmade;
    const std::string type = std::to_string(kTestType);
    const std::string xml =
        "<r><Before>" + Screen(type, "Outside") + "</Before><Screens>" + Screen(type, "A") +
        Screen("", "Untyped") + Screen("9999", "No type number") + Screen(type, "B") +
        "</Screens><Unmade>" + Screen(type, "C") + Screen("155", "Unregistered") + "</Unmade></r>";
    CQNXMLDocument doc(xml);
    doc.FindElement();
    CObjectList<CVRKScreenBase> screens;
    // An old screen in the list shows that a successful read replaces the content instead of
    // adding to it.
    screens.AddTail(new CVRKScreenBase)->SetName("Old");
    XMLReadProblems problems;
    EXPECT_TRUE(ReadXMLScreenList(doc, screens, "Screens", true, &problems));
    EXPECT_EQ(Names(screens), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(g_whileInstalling);
    // Positions count every Screen element from 1, including those left out, so the untyped one
    // after A is number 2.
    EXPECT_EQ(problems, (XMLReadProblems{
                            "Screen 2 \"Untyped\" of Screens was left out: it has no Type.",
                            "Screen 3 \"No type number\" of Screens was left out: its Type names no screen type.",
                        }));

    problems.clear();
    // C could be made, but 155 is a valid number whose creator is null, so the read fails as a
    // whole and the list keeps A and B.
    EXPECT_FALSE(ReadXMLScreenList(doc, screens, "Unmade", false, &problems));
    EXPECT_EQ(Names(screens), (std::vector<std::string>{"A", "B"}))
        << "a list that cannot be read changes nothing";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("155"), std::string::npos) << problems[0];
}

TEST_F(ScreenList, RoundTripsAndAMissingListReadsEmpty) {
    CObjectList<CVRKScreenBase> screens;
    // The names go into raw XML, so the ampersand is written escaped and must come back as a plain
    // one.
    for (const char* name : {"First &amp; 1", "Second"}) {
        CQNXMLDocument one("<r>" + Screen(std::to_string(kTestType), name) + "</r>");
        one.FindElement();
        auto* screen = screens.AddTail(new CVRKScreenBase);
        ASSERT_TRUE(screen->ReadXML(one, 1));
    }
    CQNXMLDocument doc;
    doc.AddElement("r");
    ASSERT_TRUE(WriteXMLScreenList(doc, screens, "UninstallScreens"));
    const std::string xml = doc.GetDoc();

    CQNXMLDocument in(xml);
    in.FindElement();
    CObjectList<CVRKScreenBase> read;
    ASSERT_TRUE(ReadXMLScreenList(in, read, "UninstallScreens", false));
    EXPECT_EQ(Names(read), (std::vector<std::string>{"First & 1", "Second"}));
    CQNXMLDocument out;
    out.AddElement("r");
    WriteXMLScreenList(out, read, "UninstallScreens");
    EXPECT_EQ(out.GetDoc(), xml);

    CQNXMLDocument empty("<r/>");
    empty.FindElement();
    // A missing list is a success, not an error, and it clears the two screens left from the read
    // above.
    EXPECT_TRUE(ReadXMLScreenList(empty, read, "UninstallScreens", false));
    EXPECT_TRUE(read.IsEmpty());
}
