/*
 * Exercises the session variables page against a real variable manager, which the page reaches
 * through a pointer and edits in place. The fixture fills the manager before the page is
 * initialised, and the tests read both the grid's rows and the manager to see that they agree.
 * Name dialogs are answered by a hook set before the call that opens them. Since edits reach the
 * variables at once, the last test restores a copy taken beforehand to bring the list back after
 * Cancel.
 */
#include "common/ui/VRKEdit.h"
#include "model/base/SessionVar.h"
#include "model/base/SessionVariableManager.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertyGrid.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtText.h"
#include "settings/projectsettings/ui/DlgRenameSessionVar.h"
#include "settings/projectsettings/ui/GenDesignSessionVariablesPg.h"
#include "settings/projectsettings/ui/NewSessionVarDlg.h"
#include "testsupport/InstalledService.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class SessionVariablesPageTest : public ::testing::Test {
protected:
    SessionVariablesPageTest() {
        m_list.SetVariable("%ProductName%", "Demo", CSessionVar::TypeProductInfo);
        m_list.SetVariable("%AppFolder%", "%ProgramFilesFolder%\\Demo", CSessionVar::TypeFolderDefault);
        // This type has no category in the grid, so it must stay in the list without showing as a
        // row.
        m_list.SetVariable("%BuildTime%", "now", CSessionVar::TypeDesignTime);
        m_list.SetVariable("%CustomVar%", "a", CSessionVar::TypeCustom);
        // The blanks show that filling the page trims the stored value itself and not just the
        // text in the grid.
        m_list.SetVariable("%CustomVar_1%", "  b  ", CSessionVar::TypeCustom);
        m_page.m_pVariables = &m_list;
        // Comes last, since the grid's rows are built from the variables already in the list.
        m_page.OnInitDialog();
    }

    // Gives the rows of one category as "name=value": 0 holds product information, 1 folders and 2
    // custom variables.
    std::vector<std::string> Rows(int category) const {
        std::vector<std::string> rows;
        for (const auto& item : m_page.Grid()->GetCategories()[size_t(category)]->GetChilds())
            rows.push_back(item->GetCaption() + "=" + item->GetValue());
        return rows;
    }

    void Select(const std::string& caption) { m_page.Grid()->SelectItem(m_page.Grid()->FindItem(caption)); }

    // Answers the next name dialog with the texts, OK or Cancel.
    template <class Dialog> void Answer(const std::string& name, bool ok, std::string* proposed = nullptr) {
        // Everything is captured by value because the hook runs after this helper has returned.
        // The string behind the pointer is not copied, so it must outlive the dialog.
        WhenModalShown([=](QWidget* modal) {
            auto* dialog = dynamic_cast<Dialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Read before the edit is overwritten, otherwise the proposed name would be lost.
            if (proposed)
                *proposed = FromQt(dialog->NameEdit()->text());
            dialog->NameEdit()->setText(ToQt(name));
            modal->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
    }

    CTestPrompt m_prompt;
    // Declared before the page, so it is destroyed after it and the page's pointer stays valid to
    // the end.
    CSessionVariableManager m_list;
    CGenDesignSessionVariablesPg m_page;
};

TEST_F(SessionVariablesPageTest, ThreeCategoriesWithTrimmedValuesAndOtherTypesHidden) {
    ASSERT_EQ(m_page.Grid()->GetCategories().size(), 3u);
    EXPECT_EQ(Rows(0), std::vector<std::string>{"%ProductName%=Demo"});
    EXPECT_EQ(Rows(1), std::vector<std::string>{"%AppFolder%=%ProgramFilesFolder%\\Demo"});
    EXPECT_EQ(Rows(2), (std::vector<std::string>{"%CustomVar%=a", "%CustomVar_1%=b"}));
    EXPECT_EQ(m_list.GetVariableValue("%CustomVar_1%"), "b") << "trimmed in the variable itself";
    EXPECT_NE(m_list.FindVariable("%BuildTime%"), nullptr) << "hidden but kept";
}

TEST_F(SessionVariablesPageTest, OnlyCustomVariablesCanBeRemovedOrRenamed) {
    // The custom variable stands last because its row really removes it; the others must leave the
    // count as it was.
    const struct {
        const char* caption;
        bool enabled;
        const char* removeMessage;
    } cases[] = {
        {"Custom", false, "Categories cannot be removed."},
        {"%ProductName%", false, "Only custom session variables can be removed."},
        {"%AppFolder%", false, "Only custom session variables can be removed."},
        {"%CustomVar%", true, nullptr},
    };
    for (const auto& c : cases) {
        Select(c.caption);
        EXPECT_EQ(m_page.RemoveButton()->isEnabled(), c.enabled) << c.caption;
        EXPECT_EQ(m_page.RenameButton()->isEnabled(), c.enabled) << c.caption;
        const size_t before = m_prompt.Messages().size();
        const size_t count = m_list.GetVariables().GetCount();
        // Called directly and not through the button, which is disabled for the first three rows;
        // this is how their refusal messages are reached.
        m_page.OnRemove();
        if (c.removeMessage) {
            ASSERT_EQ(m_prompt.Messages().size(), before + 1);
            EXPECT_EQ(m_prompt.Messages().back().text, c.removeMessage);
            EXPECT_EQ(m_list.GetVariables().GetCount(), count);
        } else {
            EXPECT_EQ(m_list.FindVariable(c.caption), nullptr);
            EXPECT_EQ(Rows(2), std::vector<std::string>{"%CustomVar_1%=b"});
        }
    }
}

TEST_F(SessionVariablesPageTest, AddProposesTheNextFreeNameAndTrims) {
    std::string proposed;
    Answer<CNewSessionVarDlg>("  %Fresh%  ", true, &proposed);
    m_page.OnAdd();
    // %CustomVar% and %CustomVar_1% are taken, so 2 is the first free number.
    EXPECT_EQ(proposed, "%CustomVar_2%");
    const CSessionVar* added = m_list.FindVariable("%Fresh%");
    ASSERT_NE(added, nullptr) << "stored without the blanks";
    EXPECT_EQ(added->m_nType, CSessionVar::TypeCustom);
    EXPECT_EQ(added->m_strValue, "Value");
    ASSERT_NE(m_page.Grid()->GetSelectedItem(), nullptr);
    // The new row is selected, which is also what enables Rename for it.
    EXPECT_EQ(m_page.Grid()->GetSelectedItem()->GetCaption(), "%Fresh%");
    EXPECT_TRUE(m_page.RenameButton()->isEnabled());

    const size_t count = m_list.GetVariables().GetCount();
    Answer<CNewSessionVarDlg>("%Other%", false);
    m_page.OnAdd();
    EXPECT_EQ(m_list.GetVariables().GetCount(), count) << "Cancel adds nothing";
}

TEST_F(SessionVariablesPageTest, RenameKeepsNamesUnique) {
    Select("%CustomVar%");
    // The name belongs to another variable, so the rename is refused and the old name stays.
    Answer<CDlgRenameSessionVar>("%CustomVar_1%", true);
    m_page.OnRename();
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().text, "That session variable already exists.");
    EXPECT_NE(m_list.FindVariable("%CustomVar%"), nullptr);

    const size_t before = m_prompt.Messages().size();
    Select("%CustomVar%");
    // The check for duplicates must leave out the variable being renamed, or confirming its own
    // name would fail.
    Answer<CDlgRenameSessionVar>("%CustomVar%", true);
    m_page.OnRename();
    EXPECT_EQ(m_prompt.Messages().size(), before) << "its own name is no duplicate";

    Select("%CustomVar%");
    // The blanks are trimmed from the new name, and the value "a" stays with the variable.
    Answer<CDlgRenameSessionVar>(" %Renamed% ", true);
    m_page.OnRename();
    EXPECT_EQ(m_list.GetVariableValue("%Renamed%"), "a");
    EXPECT_NE(m_page.Grid()->FindItem("%Renamed%"), nullptr);

    Select("%ProductName%");
    m_page.OnRename();
    EXPECT_EQ(m_prompt.Messages().back().text, "Only custom session variables can be renamed.");
}

TEST_F(SessionVariablesPageTest, LeavingTrimsAndCancelBringsTheListBack) {
    // Index 3 is the fourth variable added by the fixture. Writing the name directly gets round
    // the dialog's trimming, so only leaving the page can remove the blanks.
    m_list.GetVariables()[3]->m_strName = " %CustomVar% ";
    EXPECT_TRUE(m_page.OnKillActive());
    EXPECT_NE(m_list.FindVariable("%CustomVar%"), nullptr);

    CSessionVariableManager variables;
    variables.SetVariable("%ProductName%", "Demo", CSessionVar::TypeProductInfo);
    // Taken before the sheet opens, because by the time Cancel is pressed the edit is already in
    // the variables.
    CSessionVariablesCopy copy(variables);
    CPropertySheet sheet("Project Settings");
    CGenDesignSessionVariablesPg page;
    page.m_pVariables = &variables;
    sheet.AddPage(&page);
    // Capturing by reference is fine here: DoModal runs the hook while these locals are still
    // alive.
    WhenModalShown([&](QWidget*) {
        CPropertyGridItem* item = page.Grid()->FindItem("%ProductName%");
        ASSERT_NE(item, nullptr);
        // Stands for an edit in the grid; the variable must change before any button is pressed.
        item->OnValueChanged("Changed");
        EXPECT_EQ(variables.GetVariableValue("%ProductName%"), "Changed") << "the grid writes into the variable";
        sheet.PressButton(IDCANCEL);
    });
    ASSERT_EQ(sheet.DoModal(), IDCANCEL);
    // The caller puts the list back after Cancel, turning "Changed" into "Demo" again.
    copy.Restore();
    EXPECT_EQ(variables.GetVariableValue("%ProductName%"), "Demo");
}

} // namespace
