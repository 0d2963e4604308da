/*
 * Checks the parts of a screen that need no canvas: type names, defaults, the event list,
 * clearing, the list of control constants and the questions a screen asks of the open project. The
 * constants tests write a small constants file where GetProgramFile(19) looks for it, add controls
 * with chosen ids and compare the list as "kind:constant" lines. Built-in and custom screen types
 * take different paths through BuildControlConstantList, so each has its own test. The project
 * tests rely on a CTestProject being current only during its lifetime.
 */
#include "common/DirectoryManager.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/TestScreenParts.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> EventNames(CVRKScreenBase& screen) {
    std::vector<std::string> names;
    for (const auto& event : screen.GetEvents())
        names.push_back(event->m_strName);
    return names;
}

// Gives an empty vector both when the screen has no list yet and when the list is empty; a test
// that must tell these apart checks the pointer itself.
std::vector<std::string> Constants(const CVRKScreenBase& screen) {
    std::vector<std::string> list;
    if (const auto* constants = screen.GetControlConstants())
        for (const auto& entry : *constants)
            list.push_back(entry->m_strKind + ":" + entry->m_strConstant);
    return list;
}

// Sets the type from inside a derived class, so a test can pick the built-in or the custom path
// without a real screen class.
class CTypedScreen : public CVRKScreenBase {
public:
    explicit CTypedScreen(int type) { m_nType = type; }
};

CVRKCtrlBase* AddCtrl(CVRKScreenBase& screen, int type, int id) {
    CVRKCtrlBase* control = screen.AddControl(new CTestCtrl(type));
    control->SetID(id);
    return control;
}

} // namespace

// The codes have gaps: 101 lies between known codes and is still unknown.
TEST(ScreenBase, TypeNamesAndUnknownCodes) {
    EXPECT_EQ(CVRKScreenBase::GetTypeName(100), "Static Text");
    EXPECT_EQ(CVRKScreenBase::GetTypeName(155), "Scrolling Text Progress");
    EXPECT_EQ(CVRKScreenBase::GetTypeName(175), "Custom Progress");
    EXPECT_EQ(CVRKScreenBase::GetTypeName(101), "Unknown Screen");
    EXPECT_EQ(CVRKScreenBase::GetTypeName(180), "Unknown Screen");
}

TEST(ScreenBase, NewScreenHasBaseDefaults) {
    CVRKScreenBase screen;
    EXPECT_EQ(screen.GetType(), -1);
    EXPECT_EQ(screen.GetBannerStyle(), 2);
    EXPECT_TRUE(screen.GetLanguages().IsEmpty());
    EXPECT_EQ(screen.GetScreenRect(), (CRect{0, 0, 497, 362}));
    EXPECT_EQ(screen.IsWhileInstallingMode(), 0);
}

TEST(ScreenBase, EventListKeepsOnlyNamedEventsAndTheirScripts) {
    CVRKScreenBase screen;
    screen.AddEventIfMissing("On Next", "", "Screen.Next();");
    screen.AddEventIfMissing("On Back", "", "Screen.Back();");
    // The script is edited before the same event is added again, so the later check shows that
    // AddEventIfMissing leaves an existing event alone.
    screen.GetEvents()[0]->m_strScript = "custom();";
    screen.AddEventIfMissing("On Next", "", "Screen.Next();");
    screen.GetEvents().AddTail(new CQNEvent("On Exit", "", ""));
    // Differs from "On Next" only in case and counts as another event, which makes four in the
    // list.
    screen.GetEvents().AddTail(new CQNEvent("on next", "", ""));

    screen.RemoveEventsNotIn({});
    EXPECT_EQ(EventNames(screen).size(), 4u) << "an empty list deletes nothing";
    screen.RemoveEventsNotIn({"On Next", "On Back"});
    EXPECT_EQ(EventNames(screen), (std::vector<std::string>{"On Next", "On Back"})) << "names compare with case";
    EXPECT_EQ(screen.FindEvent("On Next")->m_strScript, "custom();");
    EXPECT_EQ(screen.FindEvent("on next"), nullptr);
}

TEST(ScreenBase, ClearDeletesControlsEventsAndTables) {
    CVRKScreenBase screen;
    AddCtrl(screen, CTRL_TYPE_BUTTON, 121);
    screen.GetEvents().AddTail(new CQNEvent("On Next", "", ""));
    screen.GetLanguages().AddTail(new CVRKLanguageFile);
    // The selection points at a table in the list, so clearing the list must also reset it, or the
    // manager would keep a pointer to a deleted table.
    screen.GetLanguageManager().SetSelectedLanguage(screen.GetLanguages()[0]);
    screen.CreateDefaults();
    EXPECT_TRUE(screen.GetControls().IsEmpty());
    EXPECT_TRUE(screen.GetEvents().IsEmpty());
    EXPECT_TRUE(screen.GetLanguages().IsEmpty());
    EXPECT_EQ(screen.GetLanguageManager().GetSelectedLanguage(), nullptr);
    EXPECT_EQ(screen.FindControl(121), nullptr);
}

class ScreenConstants : public testing::Test {
protected:
    // Returns void because ASSERT_FALSE needs that. A failed assertion leaves only this helper,
    // and the calling test runs on.
    void WriteConstants() {
        const std::string path = GetProgramFile(19);
        ASSERT_FALSE(path.empty());
        // Write takes a path relative to the temporary root, so the root and the one separator
        // after it are cut off.
        m_temp.Write(path.substr(m_temp.Path().size() + 1),
                     "<Constants>"
                     "<Constant><Name>CTRL_BUTTON_NEXT</Name><Value>100</Value></Constant>"
                     "<Constant><Name>CTRL_BUTTON_01</Name><Value>121</Value></Constant>"
                     "<Constant><Name>CTRL_STATICTEXT_LABEL_01</Name><Value>211</Value></Constant>"
                     "<Constant><Name>CTRL_CATEGORY_01</Name><Value>1100</Value></Constant>"
                     "<Constant><Name>CTRL_CATEGORY_02</Name><Value>1101</Value></Constant>"
                     "</Constants>");
    }
    CTestRoots m_temp;
};

TEST_F(ScreenConstants, BuiltInScreensFillTheListOnceFromTheConstantsFile) {
    WriteConstants();
    CTypedScreen screen(SCREEN_TYPE_STATICTEXT);
    AddCtrl(screen, CTRL_TYPE_BUTTON, 100);
    AddCtrl(screen, CTRL_TYPE_STATICTEXT, 211);
    AddCtrl(screen, CTRL_TYPE_EDIT, 821);
    screen.BuildControlConstantList();
    EXPECT_EQ(Constants(screen), (std::vector<std::string>{"Button:CTRL_BUTTON_NEXT", "StaticText:CTRL_STATICTEXT_LABEL_01"}))
        << "an ID the file does not name is left out";
    // The file does name 121, so a rebuild would give a third entry; the count staying at 2 shows
    // that the first list was kept.
    AddCtrl(screen, CTRL_TYPE_BUTTON, 121);
    screen.BuildControlConstantList();
    EXPECT_EQ(Constants(screen).size(), 2u) << "built once";
}

TEST_F(ScreenConstants, CustomScreensRebuildAndNameTheirOwnControls) {
    WriteConstants();
    CTypedScreen screen(SCREEN_TYPE_CUSTOM);
    AddCtrl(screen, CTRL_TYPE_BUTTON, 121);
    AddCtrl(screen, CTRL_TYPE_EDIT, 822);
    AddCtrl(screen, CTRL_TYPE_PACKAGETREE, 1000);
    screen.BuildControlConstantList();
    // The file's two categories come first, then the controls in list order. 121 takes its name
    // from the file; 822 is not in the file, yet a custom screen names it CTRL_EDIT_02. The
    // package tree adds its own entry and then both categories again, which makes seven.
    const std::vector<std::string> expected = {
        "PackageCategory:CTRL_CATEGORY_01", "PackageCategory:CTRL_CATEGORY_02",
        "Button:CTRL_BUTTON_01",            "EditField:CTRL_EDIT_02",
        "SelectPackages:CTRL_SELECT_PACKAGE_TREE_01", "PackageCategory:CTRL_CATEGORY_01",
        "PackageCategory:CTRL_CATEGORY_02",
    };
    EXPECT_EQ(Constants(screen), expected) << "categories stand twice with a package tree";
    screen.BuildControlConstantList();
    EXPECT_EQ(Constants(screen), expected) << "rebuilt, not appended";

    CQNXMLDocument constants;
    ASSERT_TRUE(constants.LoadFile(GetProgramFile(19)));
    // The button's entry stands at index 2, behind the two categories, so once it is gone the edit
    // field moves up to that index.
    screen.RemoveControlConstant(screen.GetControls()[0], constants);
    EXPECT_EQ(Constants(screen).size(), expected.size() - 1);
    EXPECT_EQ(Constants(screen)[2], "EditField:CTRL_EDIT_02");
}

// Here WriteConstants is not called. The list must still be created, so callers get an empty list
// and not a null pointer.
TEST_F(ScreenConstants, MissingConstantsFileLeavesAnEmptyList) {
    CTypedScreen screen(SCREEN_TYPE_CUSTOM);
    AddCtrl(screen, CTRL_TYPE_BUTTON, 121);
    screen.BuildControlConstantList();
    ASSERT_NE(screen.GetControlConstants(), nullptr);
    EXPECT_TRUE(screen.GetControlConstants()->IsEmpty());
}

TEST(ScreenConstantNames, KindsAndLookups) {
    EXPECT_EQ(GetControlKindName(CTRL_TYPE_CATEGORY), "Category");
    EXPECT_EQ(GetControlKindName(CTRL_TYPE_SLIDESHOW), "Billboard");
    EXPECT_EQ(GetControlKindName(14), "NOT_FOUND");
    CQNXMLDocument constants("<Constants><Constant><Name>A</Name><Value>5</Value></Constant>"
                             "<Constant><Name>B</Name><Value>5</Value></Constant></Constants>");
    // Moves the document's position down to a constant first, so the lookup has to go back to the
    // top by itself to find A.
    constants.FindElement();
    constants.FindChildElement("Constant");
    EXPECT_EQ(FindControlConstantName(5, constants), "A") << "rewinds to the top and takes the first";
    EXPECT_EQ(FindControlConstantName(6, constants), "NOT_FOUND");
}

TEST(ScreenProjectLink, AnswersFollowTheOpenProject) {
    EXPECT_EQ(ExpandProjectVariables("%A%"), "%A%") << "no project, no expansion";
    EXPECT_EQ(IsPerUserShortcutProject(), 0);
    // Without a project this call must simply do nothing.
    SetProjectSessionVariable("%A%", "x");
    {
        // The inner scope ends the project's life before the last check, which expects that no
        // project is current any more.
        CTestProject project;
        project.m_variables = {{"%A%", "x"}};
        EXPECT_EQ(ExpandProjectVariables("[%A%]"), "[x]");
        EXPECT_EQ(IsPerUserShortcutProject(), 1);
        project.m_allUsers = true;
        EXPECT_EQ(IsPerUserShortcutProject(), 0);
        SetProjectSessionVariable("%Folder%", "C:\\App");
        EXPECT_EQ(project.m_set, (std::vector<std::string>{"%Folder%=C:\\App/10"})) << "custom variables are kind 10";
    }
    EXPECT_EQ(CScreenProject::Current(), nullptr);
}
