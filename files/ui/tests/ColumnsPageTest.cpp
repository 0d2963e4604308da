/*
 * Runs the columns sheet over two real views and checks the resulting headers and the saved column
 * files. Each test registers its steps with WhenModalShown before it calls RunColumnsSheet,
 * because that call returns only once the sheet has closed. Both views start from a small user
 * file with Name shown and Size hidden, which tells the user's columns apart from the longer
 * shipped defaults.
 */
#include "common/DirectoryManager.h"
#include "files/DesignViewColumns.h"
#include "files/ui/ColumnsPropertyPage.h"
#include "files/ui/DesignView.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class ColumnsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Restoring the defaults needs the shipped data, so it is copied into the test's own
        // folder.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        for (int kind = 0; kind < 2; ++kind) {
            const std::filesystem::path file = GetProgramFile(kind == 0 ? 3 : 5);
            std::filesystem::create_directories(file.parent_path());
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the view is made. Name has no Visible element and still counts as shown.
            std::ofstream(file) << "<Columns><ColumnData><Text>Name</Text></ColumnData>"
                                   "<ColumnData><Text>Size</Text><Visible>0</Visible></ColumnData></Columns>";
            m_views[kind] = std::make_unique<CDesignView>(*m_doc, kind);
            m_views[kind]->OnInitialUpdate();
        }
    }
    void TearDown() override {
        // The views were made on the document, so they go before it.
        m_views[0].reset();
        m_views[1].reset();
        m_doc.reset();
    }

    // Reads the view's model, which has only the visible columns: one header at the start,
    // although the file names two columns.
    QStringList Headers(int kind) const {
        QStringList headers;
        const auto* model = m_views[kind]->GetModel();
        for (int column = 0; column < model->columnCount(); ++column)
            headers.append(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        return headers;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CDesignView> m_views[2];
};

} // namespace

TEST_F(ColumnsPageTest, OkAppliesTheChosenColumnsInTheirNewOrder) {
    WhenModalShown([](QWidget* window) {
        auto* sheet = static_cast<CPropertySheet*>(window);
        ASSERT_EQ(sheet->GetPageCount(), 2);
        auto* page = static_cast<CColumnsPropertyPage*>(sheet->GetPage(0));
        ASSERT_EQ(page->List()->count(), 2);
        page->List()->item(1)->setCheckState(Qt::Checked);
        page->List()->setCurrentRow(1);
        EXPECT_TRUE(page->UpButton()->isEnabled());
        EXPECT_FALSE(page->DownButton()->isEnabled());
        // Size moves from row 1 to row 0 and the selection goes with it, so row 1 is Name from
        // here on.
        page->OnMove(-1);
        EXPECT_EQ(page->List()->item(0)->text(), "Size");
        EXPECT_EQ(page->List()->currentRow(), 0);
        page->List()->item(1)->setCheckState(Qt::Unchecked);
        sheet->PressButton(IDOK);
    });
    RunColumnsSheet(m_views[0].get(), m_views[1].get());
    EXPECT_EQ(Headers(0), QStringList{"Size"});
    // The second view's page was left alone, so OK keeps its columns as they were.
    EXPECT_EQ(Headers(1), QStringList{"Name"});
    // A fresh manager reads the file back, which shows that the order reached the disk and that
    // the hidden Name column is still stored.
    CDesignViewColumnsManager saved;
    saved.SetFiles(GetProgramFile(3), "");
    saved.Load();
    ASSERT_EQ(saved.GetColumns().GetCount(), 2u);
    EXPECT_EQ(saved.GetColumns()[0]->Text, "Size");
    EXPECT_EQ(saved.GetColumns()[1]->Visible, 0);
}

TEST_F(ColumnsPageTest, RestoringDefaultsDeletesTheUserFileEvenWhenTheSheetIsCancelled) {
    // The answer is queued before the sheet opens, since the confirmation is asked while the steps
    // below run.
    m_prompt.QueueAnswer(IDYES);
    WhenModalShown([&](QWidget* window) {
        auto* sheet = static_cast<CPropertySheet*>(window);
        auto* page = static_cast<CColumnsPropertyPage*>(sheet->GetPage(0));
        page->OnRestoreDefaults();
        // Checked while the sheet is still open: the file goes at once and does not wait for OK.
        EXPECT_FALSE(std::filesystem::exists(GetProgramFile(3)));
        EXPECT_GT(page->List()->count(), 2) << "the shipped defaults";
        sheet->PressButton(IDCANCEL);
    });
    RunColumnsSheet(m_views[0].get(), m_views[1].get());
    EXPECT_FALSE(std::filesystem::exists(GetProgramFile(3)));
    EXPECT_EQ(Headers(0), QStringList{"Name"}) << "the view keeps its columns";
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Confirm");

    // No steps are registered this time, as a missing second view is expected to give a message
    // instead of a sheet.
    RunColumnsSheet(m_views[0].get(), nullptr);
    EXPECT_EQ(m_prompt.Messages().back().text, "Cannot find both view's column managers");
}
