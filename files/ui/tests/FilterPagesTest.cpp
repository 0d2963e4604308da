/*
 * Tests the two dialogs that edit the file filters: the properties of one filter and the manager
 * page with the whole list. The fixture creates a document over a fresh copy of the data folder,
 * which also seeds the user's filter file. A test then registers a callback with WhenModalShown,
 * opens the dialog, and lets the callback act as the user and close it. Results are read from the
 * document's filter list, from the filter file and from the messages caught by m_prompt.
 */
#include "common/DirectoryManager.h"
#include "files/VRKFilterManager.h"
#include "files/ui/FilterManagerPage.h"
#include "files/ui/FilterPropertiesDialog.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// OK or Cancel of a dialog, as its buttons give them.
void Press(QWidget* dialog, bool ok) {
    auto* d = static_cast<QDialog*>(dialog);
    ok ? d->accept() : d->reject();
}

class FilterPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data has to be in place before the document is created, because the filters are
        // loaded and the user's file is seeded from it at that point.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
    }
    void TearDown() override { m_doc.reset(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& filter : m_doc->m_Filters.GetFilters())
            names.push_back(filter->m_strName);
        return names;
    }

    // The document is declared last, so the folders, the prompt and the run state it was given
    // exist before it and outlive it.
    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
};

} // namespace

TEST_F(FilterPagesTest, AFirstStartSeedsTheUserFiltersFromTheDefaults) {
    EXPECT_TRUE(std::filesystem::exists(GetProgramFile(7)));
    // Program file 7 is the user's own filter file and 8 the defaults it is seeded from.
    CVRKFilterManager seeded, shipped;
    ASSERT_TRUE(seeded.LoadFilters(GetProgramFile(7)));
    ASSERT_TRUE(shipped.LoadFilters(GetProgramFile(8)));
    ASSERT_FALSE(shipped.GetFilters().IsEmpty());
    EXPECT_EQ(seeded.GetFilters().GetCount(), shipped.GetFilters().GetCount());
    EXPECT_EQ(m_doc->m_Filters.GetRememberedPath(), GetProgramFile(7));
}

TEST_F(FilterPagesTest, TheDialogRefusesAnEmptyOrTakenName) {
    CVRKFilterManager& filters = m_doc->m_Filters;
    ASSERT_TRUE(filters.FindFilter("Executables"));
    struct Row {
        const char* name;
        bool editingExecutables;
        bool accepted;
    };
    // Names are compared without regard to letter case, so "executables" is taken. The filter
    // being edited does not count as its own duplicate, so Executables may be renamed to
    // EXECUTABLES.
    const Row rows[] = {
        {"", false, false}, {"executables", false, false}, {"EXECUTABLES", true, true}, {"Scripts", false, true}};
    for (const Row& row : rows) {
        CFilterPropertiesDialog dialog(&filters, row.editingExecutables ? filters.FindFilter("Executables") : nullptr);
        // Name, property and rule start with values that OK accepts, so the name typed later is
        // what decides the outcome.
        dialog.m_strName = "x";
        dialog.m_nProperty = 10;
        dialog.m_nRule = 1;
        bool stayedOpen = false;
        WhenModalShown([&](QWidget*) {
            dialog.NameEdit()->setText(ToQt(row.name));
            Press(&dialog, true);
            // A refused OK leaves the dialog open. It then has to be cancelled here, or DoModal
            // would not return.
            stayedOpen = dialog.isVisible();
            if (stayedOpen)
                Press(&dialog, false);
        });
        const size_t before = m_prompt.Messages().size();
        const int result = dialog.DoModal();
        EXPECT_EQ(result == IDOK, row.accepted) << row.name;
        EXPECT_EQ(stayedOpen, !row.accepted) << row.name;
        EXPECT_EQ(m_prompt.Messages().size(), before + (row.accepted ? 0 : 1)) << row.name;
        if (!row.accepted) {
            EXPECT_EQ(m_prompt.Messages().back().caption, "Notice");
        }
    }
}

TEST_F(FilterPagesTest, TheCriteriaIsGreyedWhileTheRuleNeedsNone) {
    CFilterPropertiesDialog dialog;
    dialog.m_strName = "Big";
    dialog.m_nProperty = 26;
    dialog.m_nRule = 2;
    dialog.m_strCriteria = "1000";
    WhenModalShown([&](QWidget*) {
        EXPECT_TRUE(dialog.CriteriaEdit()->isEnabled());
        // Index 4 is a rule without a criteria and index 8 one that needs it. The text survives
        // while the box is disabled, and the index chosen is stored unchanged as m_nRule.
        dialog.RuleCombo()->setCurrentIndex(4);
        EXPECT_FALSE(dialog.CriteriaEdit()->isEnabled());
        dialog.RuleCombo()->setCurrentIndex(8);
        EXPECT_TRUE(dialog.CriteriaEdit()->isEnabled());
        EXPECT_EQ(dialog.CriteriaEdit()->text(), "1000");
        Press(&dialog, true);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nProperty, 26);
    EXPECT_EQ(dialog.m_nRule, 8);
    EXPECT_EQ(dialog.m_strCriteria, "1000");
}

TEST_F(FilterPagesTest, CancelBringsRemovedFiltersBackAndOkKeepsTheChanges) {
    const std::vector<std::string> before = Names();
    ASSERT_GE(before.size(), 2u);
    // Rule 12 is the one the list shows as "Not Equal To" in column 2, which the callback checks
    // in row 1.
    m_doc->m_Filters.GetFilters()[1]->m_nRule = 12;
    auto removeAll = [&](bool ok) {
        WhenModalShown([&](QWidget* window) {
            auto* page = window->findChild<CFilterManagerPage*>();
            ASSERT_TRUE(page);
            EXPECT_EQ(page->List()->GetShownText(1, 2), "Not Equal To");
            EXPECT_FALSE(page->RemoveButton()->isEnabled());
            for (int row = 0; row < page->List()->GetItemCount(); ++row)
                page->List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            // Removes all the selected rows at once. No selection is left afterwards, so both
            // buttons go off.
            page->OnRemove();
            EXPECT_EQ(page->List()->GetItemCount(), 0);
            EXPECT_FALSE(page->RemoveButton()->isEnabled());
            EXPECT_FALSE(page->PropertiesButton()->isEnabled());
            static_cast<CPropertySheet*>(window)->PressButton(ok ? IDOK : IDCANCEL);
        });
        return RunFiltersManager(m_doc->m_Filters);
    };
    // Cancel is tried first: it has to restore the filters, so that the second run again has
    // something to remove.
    EXPECT_FALSE(removeAll(false));
    EXPECT_EQ(Names(), before);

    EXPECT_TRUE(removeAll(true));
    EXPECT_TRUE(m_doc->m_Filters.GetFilters().IsEmpty());
    // Reads the file again to show that OK also saved the change. An empty list still counts as a
    // successful load.
    CVRKFilterManager reread;
    ASSERT_TRUE(reread.LoadFilters(GetProgramFile(7)));
    EXPECT_TRUE(reread.GetFilters().IsEmpty());
}

TEST_F(FilterPagesTest, AddingWithCancelChangesNothingAndOkKeepsTheNewFilter) {
    const std::vector<std::string> before = Names();
    WhenModalShown([&](QWidget* window) {
        auto* page = window->findChild<CFilterManagerPage*>();
        ASSERT_TRUE(page);
        // OnAdd opens the properties dialog modally and returns once it is closed, so the answer
        // must be registered before the call.
        WhenModalShown([](QWidget* dialog) { Press(dialog, false); });
        page->OnAdd();
        EXPECT_EQ(page->List()->GetItemCount(), int(before.size()));
        WhenModalShown([](QWidget* dialog) {
            static_cast<CFilterPropertiesDialog*>(dialog)->NameEdit()->setText("Scripts");
            Press(dialog, true);
        });
        page->OnAdd();
        // A new filter goes to the end, so its row equals the former count.
        EXPECT_EQ(page->List()->GetShownText(int(before.size()), 0), "Scripts");
        static_cast<CPropertySheet*>(window)->PressButton(IDOK);
    });
    ASSERT_TRUE(RunFiltersManager(m_doc->m_Filters));
    ASSERT_EQ(Names().size(), before.size() + 1);
    EXPECT_EQ(Names().back(), "Scripts");
}
