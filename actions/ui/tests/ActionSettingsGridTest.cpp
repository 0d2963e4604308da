/*
 * Checks how an action's definition becomes editable rows and how the edited rows are written back
 * to the action. A test makes a definition, fills a CVRKAction from it, hands both to grid.Create
 * by pointer, changes rows found by their caption and calls ApplyToAction, which stops with a
 * message at the first value that fails. The last test takes the same path through a page in a
 * property sheet, where a failing value keeps the sheet open.
 */
#include "ActionFixtures.h"
#include "actions/VRKAction.h"
#include "actions/ui/QNActionSettingsGrid.h"
#include "actions/ui/VRKActionSettingsPage.h"
#include "actions/ui/VRKXTPPropertyGridItem.h"
#include "common/ui/QNResizePropSheet.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ActionSettingsGridTest : public ::testing::Test {
protected:
    // Gives null both when no row has the caption and when the row is of another class, so the
    // cast doubles as a check of the row's type.
    CVRKXTPPropertyGridItem* Row(const std::string& caption) {
        return dynamic_cast<CVRKXTPPropertyGridItem*>(grid.FindItem(caption));
    }
    CTestRoots roots;
    CQNActionSettingsGrid grid;
};

TEST_F(ActionSettingsGridTest, EachDataTypeGetsItsKindOfRow) {
    // The names are out of order on purpose: the lists expected below are sorted, so they can't
    // simply be this order copied.
    const std::vector<CScreenControlName> controls = {
        {"Button", "OK"}, {"CheckBox", "Agree"}, {"Button", "Cancel"}, {"Button", "Back"}};
    auto definition = MakeAction("Dlg.Set", "boolean",
                                 {{"Text"},
                                  {"Flag", "boolean"},
                                  {"Mode", "combo", "Fast,Slow,"},
                                  {"File", "file"},
                                  {"Target", "fileedit"},
                                  {"Notes", "multiline"},
                                  {"Control", "Button"},
                                  {"Box", "ListBox"},
                                  {"Any", "AllCtrls"},
                                  {"Tint", "color"},
                                  {"Named", "Button"}});
    CVRKAction action;
    action.InitFromTemplate(definition.get());
    // Index 10 is "Named", the last argument. It is set before Create so that the row has a value
    // to keep: "OK" stays, while the empty "Control" row falls to the first sorted name, "Back".
    action.m_Arguments[10] = "OK";
    action.m_ReturnVariables = {"done"};
    ASSERT_TRUE(grid.Create(&action, definition.get(), &controls));

    struct Case {
        const char* row;
        unsigned flags;
        int browse;
        std::vector<std::string> list;
        const char* value;
    };
    // The trailing comma in "Fast,Slow," yields a third, empty choice. "ListBox" matches none of
    // the controls, so that row gets neither a list nor a combo button, while "AllCtrls" collects
    // the names of all four controls. "File" has no edit flag and can be filled only through its
    // browse button; "Target" allows both.
    const Case cases[] = {
        {"Text", kItemHasEdit, -1, {}, ""},
        {"Flag", kItemHasEdit | kItemHasComboButton, -1, {"true", "false"}, ""},
        {"Mode", kItemHasEdit | kItemHasComboButton, -1, {"Fast", "Slow", ""}, ""},
        {"File", kItemHasExpandButton, 0, {}, ""},
        {"Target", kItemHasEdit | kItemHasExpandButton, 0, {}, ""},
        {"Notes", kItemHasEdit | kItemHasExpandButton, 3, {}, ""},
        {"Control", kItemHasEdit | kItemHasComboButton, -1, {"Back", "Cancel", "OK"}, "Back"},
        {"Box", kItemHasEdit, -1, {}, ""},
        {"Any", kItemHasEdit | kItemHasComboButton, -1, {"Agree", "Back", "Cancel", "OK"}, "Back"},
        {"Tint", kItemHasEdit | kItemHasExpandButton, -1, {}, ""},
        {"Named", kItemHasEdit | kItemHasComboButton, -1, {"Back", "Cancel", "OK"}, "OK"},
        {"ResultVariable", kItemHasEdit, -1, {}, "done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        CVRKXTPPropertyGridItem* row = Row(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetFlags(), c.flags);
        EXPECT_EQ(row->m_nBrowseKind, c.browse);
        EXPECT_EQ(row->GetConstraints(), c.list);
        EXPECT_EQ(row->GetValue(), c.value);
        // The result row holds a plain variable name, not a Lua literal, so it is the one row here
        // without the flag.
        EXPECT_EQ(row->m_bLuaString, std::string(c.row) != "ResultVariable");
    }
    EXPECT_EQ(Row("ResultVariable")->GetDescription(), "The name of the variable to store the result in.");
    EXPECT_EQ(grid.GetCategories().at(0)->GetCaption(), "Dlg.Set");
    EXPECT_TRUE(grid.GetCategories().at(0)->IsExpanded());

    // A colour keeps its place in the call: every argument gets one value.
    std::string message;
    ASSERT_TRUE(grid.ApplyToAction(message)) << message;
    EXPECT_EQ(action.m_Arguments.size(), 11u);
    // Index 6 is "Control". The name the grid picked for the empty value is written to the action
    // although no one edited the row.
    EXPECT_EQ(action.m_Arguments[6], "Back");
}

TEST_F(ActionSettingsGridTest, NoResultRowForNilOrEmptyReturnTypes) {
    for (const std::string returns : {"nil", ""}) {
        auto definition = MakeAction("File.Copy", returns, {{"Source"}});
        CVRKAction action;
        action.InitFromTemplate(definition.get());
        // The fixture's grid serves both passes, so it is emptied first; a row left from the "nil"
        // pass would otherwise blur the result of the "" pass.
        grid.ResetContent();
        ASSERT_TRUE(grid.Create(&action, definition.get()));
        EXPECT_EQ(grid.FindItem("ResultVariable"), nullptr);
    }
    CVRKAction action;
    EXPECT_FALSE(grid.Create(&action, nullptr));
    // The temporary definition lives until the end of this full expression, so its pointer is
    // valid for the whole Create call.
    EXPECT_FALSE(grid.Create(nullptr, MakeAction("A.B", "nil").get()));
}

TEST_F(ActionSettingsGridTest, ApplyStopsAtTheFirstFailingValue) {
    auto definition = MakeAction("Text.Pad", "string",
                                 {{"First", "string", "1,*"}, {"Count", "number", "0,10"}, {"Last", "string", "0,3"}});
    CVRKAction action;
    action.InitFromTemplate(definition.get());
    // Old values are put in so that the checks can tell a rewritten argument from one left alone.
    action.m_Arguments = {"old1", "old2", "old3"};
    ASSERT_TRUE(grid.Create(&action, definition.get()));
    Row("First")->SetValue("\"a\"");
    Row("Count")->SetValue("11");
    Row("Last")->SetValue("\"toolong\"");
    std::string message;
    EXPECT_FALSE(grid.ApplyToAction(message));
    EXPECT_EQ(message, "Number must be less than 10.000000.");
    // The list is rebuilt rather than patched: "a" passes and is stored, 11 breaks the limit of 10
    // and stops the run, so old2 and old3 are gone as well as old1. The result variable comes
    // after the arguments and still has its earlier name.
    EXPECT_EQ(action.m_Arguments, std::vector<std::string>{"\"a\""}) << "only the values before the failing one";
    EXPECT_EQ(action.m_ReturnVariables, std::vector<std::string>{"result"});

    Row("Count")->SetValue("5");
    Row("Last")->SetValue("x");
    // All three arguments pass now, so the run reaches the variable name, which fails on its
    // leading digit. The arguments stored before that point stay stored.
    Row("ResultVariable")->SetValue("1abc");
    EXPECT_FALSE(grid.ApplyToAction(message));
    EXPECT_EQ(message, "The first character in a variable cannot be numeric.");
    EXPECT_EQ(action.m_Arguments, (std::vector<std::string>{"\"a\"", "5", "x"})) << "the arguments are written";

    // An empty result name is accepted, and the script text then has no assignment in front of the
    // call. The x without quotes goes into the call as it was typed.
    Row("ResultVariable")->SetValue("");
    EXPECT_TRUE(grid.ApplyToAction(message));
    EXPECT_EQ(action.m_ReturnVariables, std::vector<std::string>{""});
    EXPECT_EQ(action.GetScriptText(definition.get()), "Text.Pad(\"a\", 5, x)");
}

TEST_F(ActionSettingsGridTest, TheEditorPageKeepsItsPlaceWhileAValueFails) {
    auto definition = MakeAction("Text.Pad", "nil", {{"Count", "number", "0,10"}});
    CVRKAction action;
    action.InitFromTemplate(definition.get());
    CTestPrompt prompt;
    CQNResizePropSheet sheet("Action Properties: Text.Pad");
    CVRKActionSettingsPage page;
    // The page gets its action and definition before the sheet is shown; the test asks for its
    // grid only after that.
    page.m_pAction = &action;
    page.m_pTemplate = definition.get();
    sheet.AddPage(&page);
    sheet.show();
    ASSERT_NE(page.GetGrid(), nullptr);
    page.GetGrid()->FindItem("Count")->SetValue("20");
    // 20 is above the limit of 10, so OK leaves the sheet open and gives one message. With 7 the
    // same button closes the sheet with IDOK and the action receives the value.
    sheet.PressButton(IDOK);
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].caption, "Data Validation Error");
    EXPECT_EQ(prompt.Messages()[0].text, "Number must be less than 10.000000.");

    page.GetGrid()->FindItem("Count")->SetValue("7");
    sheet.PressButton(IDOK);
    EXPECT_EQ(sheet.result(), IDOK);
    EXPECT_EQ(action.m_Arguments, std::vector<std::string>{"7"});
}

} // namespace
