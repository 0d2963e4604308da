// The Packages page for one entry and for several entries at once.
#include "files/MultiPropPackages.h"
#include "files/ui/FilePropPackages.h"
#include "model/VRKPackage.h"
#include "platform/ObjectList.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class FilePropPackagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list shows the packages in this order, so row 0 is Main, row 1 Extra and row 2 Docs
        // in the tests below.
        for (const char* id : {"Main", "Extra", "Docs"})
            m_packages.AddTail(new CVRKPackage)->m_strID = id;
    }
    // Shows the page in a sheet, runs ACTION on it and closes the sheet with BUTTON. The page
    // lives as long as its sheet: until the next run or the end of the test.
    void Run(CFilePropPackages* page, int button, const std::function<void(CFilePropPackages&)>& action) {
        // Replacing the sheet destroys the one from an earlier run. It is kept in a member so that
        // a test can still read the page's results after Run returns.
        m_sheet = std::make_unique<CPropertySheet>("Properties");
        m_sheet->AddPage(page);
        WhenModalShown([&](QWidget*) {
            action(*page);
            m_sheet->PressButton(button);
        });
        m_sheet->DoModal();
    }
    // Check states by row, as plain integers, so that a whole list can be compared in one step.
    static std::vector<int> States(const CFilePropPackages& page) {
        std::vector<int> states;
        for (int row = 0; row < page.List()->count(); ++row)
            states.push_back(page.List()->item(row)->checkState());
        return states;
    }
    static void DoubleClick(CFilePropPackages& page, int row, int x) {
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list. The caller picks x; 60 lies to the right of the check box.
        const QRect rect = page.List()->visualItemRect(page.List()->item(row));
        ClickAt(page.List()->viewport(), QPoint(x, rect.center().y()), true);
    }

    // Declared before the sheet and so destroyed after it: pages in the sheet point to this list.
    CObjectList<CVRKPackage> m_packages;
    std::unique_ptr<CPropertySheet> m_sheet;
};

} // namespace

TEST_F(FilePropPackagesTest, OneEntrysPackagesAreMatchedExactlyAndWrittenBackOnOk) {
    auto* page = new CFilePropPackages;
    page->m_pProjectPackages = &m_packages;
    // "main" differs from the project's "Main" in case, so it matches no row and row 0 starts
    // clear.
    page->m_Packages = {"main", "Extra"};
    Run(page, IDOK, [](CFilePropPackages& p) {
        EXPECT_EQ(States(p), (std::vector<int>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
        // With one entry a package is either in or out, so the user must not be able to reach the
        // third state.
        EXPECT_FALSE(p.List()->item(0)->flags() & Qt::ItemIsUserTristate);
        EXPECT_TRUE(p.SelectAllButton()->isEnabled());
        EXPECT_TRUE(p.DeselectAllButton()->isEnabled());
        p.SelectAllButton()->click();
        // Once every row is checked there is nothing left to select, and the button goes grey.
        EXPECT_FALSE(p.SelectAllButton()->isEnabled());
        // A double click beside the check box toggles the package.
        DoubleClick(p, 2, 60);
        EXPECT_EQ(p.List()->item(2)->checkState(), Qt::Unchecked);
    });
    // The result is built from the checked rows, in list order and with the project's spelling:
    // the unmatched "main" is gone and "Main" comes from Select All.
    EXPECT_EQ(page->m_Packages, (Names{"Main", "Extra"}));
}

TEST_F(FilePropPackagesTest, SeveralEntriesShowSharedPackagesCheckedAndTheOthersIndeterminate) {
    CMultiPropPackages holder;
    // Main is in both entries, Extra in one of the two and Docs in neither, which gives one row
    // for each check state.
    holder.AddValue({"Main"});
    holder.AddValue({"Main", "Extra"});
    auto* page = new CFilePropPackages;
    page->m_pProjectPackages = &m_packages;
    page->m_pMultiProp = &holder;
    page->m_bMultiSelect = true;
    Run(page, IDOK, [](CFilePropPackages& p) {
        EXPECT_EQ(States(p), (std::vector<int>{Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked}));
        // An indeterminate package becomes checked, a checked one clear.
        DoubleClick(p, 1, 60);
        DoubleClick(p, 0, 60);
        EXPECT_EQ(States(p), (std::vector<int>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
        // Set in code, because a double click on a clear row would not lead to the indeterminate
        // state.
        p.List()->item(2)->setCheckState(Qt::PartiallyChecked);
    });
    // Checked rows end up in m_InEvery and indeterminate ones in m_InSome. Main, now clear, is in
    // neither.
    EXPECT_EQ(holder.m_InEvery, Names{"Extra"});
    EXPECT_EQ(holder.m_InSome, Names{"Docs"});
}

TEST_F(FilePropPackagesTest, CancelAndAnEmptyProjectChangeNothing) {
    auto* page = new CFilePropPackages;
    page->m_pProjectPackages = &m_packages;
    page->m_Packages = {"Docs"};
    // The rows are cleared on screen, but Cancel must leave m_Packages as it was.
    Run(page, IDCANCEL, [](CFilePropPackages& p) { p.DeselectAllButton()->click(); });
    EXPECT_EQ(page->m_Packages, Names{"Docs"});

    const CObjectList<CVRKPackage> none;
    auto* empty = new CFilePropPackages;
    empty->m_pProjectPackages = &none;
    // No row can stand for "Gone" in a project without packages. OK writes back the checked rows,
    // of which there are none, so the name is dropped.
    empty->m_Packages = {"Gone"};
    Run(empty, IDOK, [](CFilePropPackages& p) {
        EXPECT_EQ(p.List()->count(), 0);
        // An empty list counts neither as fully selected nor as fully cleared, so both buttons
        // stay enabled.
        EXPECT_TRUE(p.SelectAllButton()->isEnabled());
        EXPECT_TRUE(p.DeselectAllButton()->isEnabled());
    });
    EXPECT_EQ(empty->m_Packages, Names{});
}

TEST_F(FilePropPackagesTest, TheHelpTopicFollowsTheTwoFlags) {
    CFilePropPackages page;
    // The first flag of each pair is multi-select, the second folder reference; the table covers
    // all four combinations.
    const std::pair<std::pair<bool, bool>, const char*> topics[] = {
        {{false, false}, "FILE_PROP_PACKAGES"},
        {{false, true}, "FOLDER_REF_PROP_PACKAGES"},
        {{true, false}, "MULT_FILE_PROP_PACKAGES"},
        {{true, true}, "MULT_FOLDER_REF_PROP_PACKAGES"},
    };
    for (const auto& [flags, topic] : topics) {
        // One page serves all rounds, so the topic has to be worked out from the flags at each
        // call.
        page.m_bMultiSelect = flags.first;
        page.m_bFolderRef = flags.second;
        EXPECT_EQ(page.GetHelpTopic(), topic);
    }
}
