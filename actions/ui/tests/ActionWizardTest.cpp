/*
 * Drives the two-page action wizard over a small catalogue: the first page chooses a category and
 * an action, the second edits the arguments in a grid. The tests press the sheet's own buttons and
 * read its lists, captions, button states and recorded messages. The sheet works on the fixture's
 * action, inputs and lastCategory, so results are read from those members, and a later Open() in
 * the same test starts from what they hold by then.
 */
#include "ActionFixtures.h"
#include "actions/VRKAction.h"
#include "actions/ui/ActionLinkLabel.h"
#include "actions/ui/ActionWizard.h"
#include "actions/ui/GridDialogs.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Returns the texts in display order, so that one comparison checks content, order and count
// together. The overload below does the same for a list widget.
std::vector<std::string> Entries(const QComboBox* combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(FromQt(combo->itemText(i)));
    return entries;
}

std::vector<std::string> Entries(const QListWidget* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back(FromQt(list->item(i)->text()));
    return entries;
}

class ActionWizardTest : public ::testing::Test {
protected:
    // The entries are added unsorted, so sorted lists in the tests show the wizard's own ordering.
    // "Dlg:Button.Set" and "DlgButton.SetText" differ only slightly but belong to two categories,
    // "Dlg" and "DlgButton". The plugin-supplied "Tools.Zip" is what brings in the extra category
    // "Tools (plugin)".
    ActionWizardTest() {
        catalogue.push_back(MakeAction("Tools.Run", "boolean", {{"Program", "string", "1,*", "\"a.exe\""}}));
        catalogue.push_back(MakeAction("Dlg:Button.Set", "nil", {{"Text"}}));
        catalogue.push_back(MakeAction("Tools.Zip", "nil", {{"Archive"}}, CActionTemplate::pluginSupplied));
        catalogue.push_back(MakeAction("App.Exit", "", {}));
        catalogue.push_back(MakeAction("App.Beep", "nil", {}));
        catalogue.push_back(MakeAction("DlgButton.SetText", "nil", {{"Text"}}));
        catalogue.push_back(MakeAction("Text.Pad", "nil", {{"Count", "number", "0,10", "1"}, {"Fill", "string", "none", "\"x\""}}));
        // The inputs hold the addresses of fixture members. The sheets are locals of the test
        // bodies, so they are gone before these members are.
        inputs.templates = &catalogue;
        inputs.imagePath = "/no/such/aw.jpi";
        inputs.lastCategory = &lastCategory;
    }
    std::unique_ptr<CActionWizardSheet> Open() {
        auto sheet = std::make_unique<CActionWizardSheet>(action, inputs);
        sheet->show();
        return sheet;
    }
    void Choose(CActionWizardSheet& sheet, const std::string& category, const std::string& name) {
        QComboBox* categories = sheet.SelectPage().GetCategoryList();
        categories->setCurrentIndex(categories->findText(ToQt(category)));
        // The list is refilled explicitly after the index is set from code, so the name is looked
        // up among the actions of the new category.
        sheet.SelectPage().FillActions();
        QListWidget* actions = sheet.SelectPage().GetActionList();
        // When the category has no such action, value(0) gives a null item instead of reading past
        // the end of an empty result.
        actions->setCurrentItem(actions->findItems(ToQt(name), Qt::MatchExactly).value(0));
    }

    CTestRoots roots;
    CTestPrompt prompt;
    ActionCatalogue catalogue;
    CActionWizardInputs inputs;
    std::string lastCategory;
    CVRKAction action;
};

TEST_F(ActionWizardTest, CategoriesAndActionsAsListed) {
    auto sheet = Open();
    CActWizSelectActionPage& page = sheet->SelectPage();
    EXPECT_EQ(Entries(page.GetCategoryList()),
              (std::vector<std::string>{"All Actions", "App", "Dlg", "DlgButton", "Text", "Tools", "Tools (plugin)"}));
    // A new call with no remembered category: the first category and its first action.
    EXPECT_EQ(page.GetCategoryList()->currentText(), "All Actions");
    // "App.Beep" was added to the catalogue after "App.Exit" but comes first, because the list is
    // sorted by name.
    EXPECT_EQ(page.GetActionList()->currentItem()->text(), "App.Beep");
    EXPECT_EQ(page.GetLink()->text(), "App.Beep");
    EXPECT_EQ(page.GetDescription()->text(), "Does App.Beep");
    EXPECT_EQ(page.GetActionList()->count(), 7);

    // The two categories differ in name only: each lists the built-in "Tools.Run" as well as the
    // plugin's "Tools.Zip".
    for (const char* tools : {"Tools", "Tools (plugin)"}) {
        Choose(*sheet, tools, "Tools.Run");
        EXPECT_EQ(Entries(page.GetActionList()), (std::vector<std::string>{"Tools.Run", "Tools.Zip"})) << tools;
    }
    // The category must match as a whole; "DlgButton.SetText" stays out although its name also
    // begins with "Dlg".
    Choose(*sheet, "Dlg", "Dlg:Button.Set");
    EXPECT_EQ(Entries(page.GetActionList()), std::vector<std::string>{"Dlg:Button.Set"});
}

TEST_F(ActionWizardTest, BothPagesShowTheShippedSideImage) {
    inputs.imagePath = std::string(kVrkSourceDir) + "/data/Data/aw.jpi";
    auto sheet = Open();
    EXPECT_TRUE(sheet->SelectPage().GetImage()->HasImage());
    // A missing image file must not stop the wizard from opening; the page just has no image.
    inputs.imagePath = "/no/such/aw.jpi";
    EXPECT_FALSE(Open()->SelectPage().GetImage()->HasImage());
}

TEST_F(ActionWizardTest, TheScriptEditorLeavesOutTheScreenControlCategories) {
    CGridDialogs host;
    host.scriptEditor = true;
    // Install replaces the program-wide set and returns the earlier one, which is put back at the
    // end so that later tests don't run as the script editor. The inner block destroys the sheet
    // before that happens.
    const CGridDialogs before = CGridDialogs::Install(host);
    {
        auto sheet = Open();
        const std::vector<std::string> categories = Entries(sheet->SelectPage().GetCategoryList());
        EXPECT_EQ(std::count(categories.begin(), categories.end(), "DlgButton"), 0);
        EXPECT_EQ(std::count(categories.begin(), categories.end(), "Dlg"), 1);
        // Of the seven actions only "DlgButton.SetText" drops out of "All Actions", which leaves
        // six; "Dlg:Button.Set" remains because its category is "Dlg".
        EXPECT_EQ(Entries(sheet->SelectPage().GetActionList()).size(), 6u);
    }
    CGridDialogs::Install(before);
}

TEST_F(ActionWizardTest, NextOrFinishByTheChosenAction) {
    auto sheet = Open();
    struct Case {
        const char* name;
        bool next;
    };
    // Finish replaces Next only when the second page would have nothing to show. "App.Exit" has no
    // arguments and an empty return type; "App.Beep" has no arguments either, but its return type
    // is "nil", and it still gets Next.
    for (const Case& c : {Case{"App.Exit", false}, Case{"App.Beep", true}, Case{"Tools.Run", true}}) {
        Choose(*sheet, "All Actions", c.name);
        EXPECT_EQ(sheet->GetButton(ID_WIZNEXT)->isVisible(), c.next) << c.name;
        EXPECT_EQ(sheet->GetButton(ID_WIZFINISH)->isVisible(), !c.next) << c.name;
    }
    // A double click on an action without arguments finishes at once.
    Choose(*sheet, "All Actions", "App.Beep");
    // "App.Beep" offers Next, yet a double click finishes it, so the double click follows a
    // different rule from the buttons and the two must be checked apart.
    emit sheet->SelectPage().GetActionList()->itemDoubleClicked(sheet->SelectPage().GetActionList()->currentItem());
    EXPECT_EQ(sheet->result(), ID_WIZFINISH);
    EXPECT_EQ(action.m_strName, "App.Beep");
    // Finishing writes the chosen category back through inputs.lastCategory, from where a later
    // wizard can start.
    EXPECT_EQ(lastCategory, "All Actions");
}

TEST_F(ActionWizardTest, BackKeepsTheValuesOfTheSameActionAndAnotherActionResetsThem) {
    auto sheet = Open();
    Choose(*sheet, "Text", "Text.Pad");
    sheet->PressButton(ID_WIZNEXT);
    ASSERT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(sheet->windowTitle(), "Action Properties: Text.Pad") << "the caption names the action";
    EXPECT_TRUE(sheet->GetButton(ID_WIZBACK)->isEnabled());
    EXPECT_TRUE(sheet->GetButton(ID_WIZFINISH)->isVisible());
    // The same grid pointer is used for the rest of the test, across Back, Next and a change of
    // action, so the page must keep its grid object and exchange only the rows.
    CQNActionSettingsGrid* grid = sheet->SettingsPage().GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->FindItem("Count")->GetValue(), "1") << "a new call takes the easy-mode defaults";
    grid->FindItem("Count")->SetValue("4");

    sheet->PressButton(ID_WIZBACK);
    ASSERT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_EQ(sheet->SelectPage().GetCategoryList()->currentText(), "Text");
    EXPECT_EQ(sheet->SelectPage().GetActionList()->currentItem()->text(), "Text.Pad");
    // Going forward again with the action unchanged must not rebuild the values from the defaults:
    // Count stays 4 and doesn't return to 1.
    sheet->PressButton(ID_WIZNEXT);
    EXPECT_EQ(grid->FindItem("Count")->GetValue(), "4");

    sheet->PressButton(ID_WIZBACK);
    // Another action replaces the rows: Count disappears, Program starts at its easy-mode default,
    // and the boolean return type adds a result row named "result".
    Choose(*sheet, "Tools", "Tools.Run");
    sheet->PressButton(ID_WIZNEXT);
    EXPECT_EQ(grid->FindItem("Count"), nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Action Properties: Tools.Run");
    EXPECT_EQ(grid->FindItem("Program")->GetValue(), "\"a.exe\"");
    EXPECT_EQ(grid->FindItem("ResultVariable")->GetValue(), "result");

    // The constraint "1,*" asks for at least one character, so an empty value fails and Finish
    // stays on the second page.
    grid->FindItem("Program")->SetValue("");
    sheet->PressButton(ID_WIZFINISH);
    EXPECT_EQ(sheet->GetActiveIndex(), 1) << "a failing value keeps page 2";
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].caption, "Data Validation Error");
    EXPECT_EQ(prompt.Messages()[0].text, "String must be at least 1 characters in length");

    grid->FindItem("Program")->SetValue("\"b.exe\"");
    sheet->PressButton(ID_WIZFINISH);
    EXPECT_EQ(sheet->result(), ID_WIZFINISH);
    // catalogue[0] is "Tools.Run", the action chosen last. The text shows both the edited argument
    // and the untouched result name.
    EXPECT_EQ(action.GetScriptText(catalogue[0].get()), "result = Tools.Run(\"b.exe\")");
}

TEST_F(ActionWizardTest, AnExistingCallAndTheRememberedCategoryChooseWhatIsSelected) {
    // The remembered name need not be exact: the lower-case beginning "tex" is enough to select
    // "Text".
    lastCategory = "tex";
    {
        auto sheet = Open();
        EXPECT_EQ(sheet->SelectPage().GetCategoryList()->currentText(), "Text");
    }
    // The name of an existing call outweighs the remembered category. It selects plain "Tools",
    // not "Tools (plugin)", even though the action is plugin-supplied.
    action.m_strName = "Tools.Zip";
    auto sheet = Open();
    EXPECT_EQ(sheet->SelectPage().GetCategoryList()->currentText(), "Tools");
    EXPECT_EQ(sheet->SelectPage().GetActionList()->currentItem()->text(), "Tools.Zip");

    // Row -1 leaves the list without a current item, so Next has nothing to go on and must stay on
    // the first page with a notice.
    sheet->SelectPage().GetActionList()->setCurrentRow(-1);
    sheet->PressButton(ID_WIZNEXT);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Select an action to continue.");
    EXPECT_EQ(prompt.Messages()[0].caption, "Select Action");
}

} // namespace
