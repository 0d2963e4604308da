// Tools > Customize: toolbars shown or hidden at once, keys moved between commands and kept
// across a restart.
#include "cmake/TestPaths.h"
#include "model/document/DesignDoc.h"
#include "shell/ui/CustomizeDialog.h"
#include "shell/ui/FrameCommands.h"
#include "shell/ui/MainFrame.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a new document and a main frame built on it. The profile under the test roots is
// what can carry settings from one frame to the next.
class CustomizeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->OnNewDocument();
        m_frame = std::make_unique<CMainFrame>(*m_doc);
    }
    // The old frame is destroyed before the new one is built; a plain assignment would have both
    // alive for a moment. The document stays, so only the frame's stored settings are put to the
    // test.
    void Restart() {
        m_frame.reset();
        m_frame = std::make_unique<CMainFrame>(*m_doc);
    }
    QKeySequence Keys(int id) const { return m_frame->Command(id)->shortcut(); }

    // Members are destroyed in reverse order, so the frame goes before the document it refers to,
    // and the document before its run state.
    CTestRoots m_t;
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};

constexpr int kSave = 57603;
constexpr int kBuild = CMainFrame::ID_PUBLISH_BUILD;

} // namespace

TEST_F(CustomizeDialogTest, TheToolbarListShowsAndHidesToolbarsAtOnce) {
    CCustomizeDialog dialog(*m_frame);
    QListWidget* list = dialog.ToolbarList();
    // Must hold before the loop, which uses the list row as an index into FrameToolbars().
    ASSERT_EQ(list->count(), int(FrameToolbars().size()));
    ASSERT_EQ(list->count(), 10);
    for (int row = 0; row < list->count(); ++row) {
        const char* title = FrameToolbars()[size_t(row)].title;
        EXPECT_EQ(list->item(row)->text(), title);
        EXPECT_EQ(list->item(row)->checkState() == Qt::Checked, m_frame->IsToolBarShown(title)) << row;
    }
    QToolBar* standard = m_frame->ToolBar("Standard");
    ASSERT_FALSE(standard->isHidden());
    const int row = list->row(list->findItems("Standard", Qt::MatchExactly).front());
    // The dialog is never accepted here, so the frame has to follow the check box itself.
    list->item(row)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(standard->isHidden());
    list->item(row)->setCheckState(Qt::Checked);
    EXPECT_FALSE(standard->isHidden());
}

TEST_F(CustomizeDialogTest, KeysMoveBetweenCommandsAndSurviveARestartUntilReset) {
    ASSERT_EQ(Keys(kBuild), QKeySequence(Qt::Key_F7));
    {
        // The dialog works on the current frame, so the block ends its life before Restart()
        // destroys that frame.
        CCustomizeDialog dialog(*m_frame);
        dialog.SelectCommand(kSave);
        EXPECT_EQ(dialog.KeyList()->item(0)->text(), QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText));
        EXPECT_FALSE(dialog.AssignButton()->isEnabled()) << "nothing typed yet";
        // F7 still belongs to Build at this point, so the label must name the owner before the key
        // is taken away.
        dialog.NewKeyEdit()->setKeySequence(QKeySequence(Qt::Key_F7));
        EXPECT_EQ(dialog.AssignedLabel()->text(), "Currently assigned to: Build");
        ASSERT_TRUE(dialog.AssignButton()->isEnabled());
        dialog.AssignButton()->click();
        EXPECT_EQ(Keys(kSave), QKeySequence(Qt::Key_F7));
        // Assigning F7 to Save leaves Build with no key at all, not with its old one.
        EXPECT_TRUE(Keys(kBuild).isEmpty()) << "a key belongs to one command";

        // A key with the profile's own marks in it.
        dialog.SelectCommand(kBuild);
        dialog.NewKeyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_Semicolon));
        EXPECT_EQ(dialog.AssignedLabel()->text(), "Currently assigned to: [Unassigned]");
        dialog.AssignButton()->click();
    }
    Restart();
    // Both changes must come back: F7 moved to Save, and the semicolon key given to Build.
    EXPECT_EQ(Keys(kSave), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(Keys(kBuild), QKeySequence(Qt::CTRL | Qt::Key_Semicolon));
    {
        CCustomizeDialog dialog(*m_frame);
        dialog.SelectCommand(kBuild);
        ASSERT_TRUE(dialog.RemoveButton()->isEnabled());
        dialog.RemoveButton()->click();
        EXPECT_TRUE(Keys(kBuild).isEmpty());
        EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
    }
    Restart();
    // Having no key must be stored as a choice of its own. Otherwise the new frame would give
    // Build its default F7 again.
    EXPECT_TRUE(Keys(kBuild).isEmpty());
    {
        CCustomizeDialog dialog(*m_frame);
        dialog.ResetButton()->click();
    }
    // The reset reaches the running frame without a restart. The restart that follows shows that
    // the stored keys went too.
    EXPECT_EQ(Keys(kSave), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Keys(kBuild), QKeySequence(Qt::Key_F7));
    Restart();
    EXPECT_EQ(Keys(kBuild), QKeySequence(Qt::Key_F7));
}

TEST_F(CustomizeDialogTest, CategoriesFollowTheMenusAndTheToolbarMenuEndsWithCustomize) {
    CCustomizeDialog dialog(*m_frame);
    ASSERT_EQ(dialog.CategoryList()->itemText(0), "File");
    EXPECT_EQ(dialog.CategoryList()->itemText(dialog.CategoryList()->count() - 1), "All Commands");
    // Choosing a category refills the command list, so Save, a command from another menu, must be
    // absent.
    dialog.CategoryList()->setCurrentIndex(dialog.CategoryList()->findText("Publish"));
    QStringList publish;
    for (int row = 0; row < dialog.CommandList()->count(); ++row)
        publish << dialog.CommandList()->item(row)->text();
    EXPECT_TRUE(publish.contains("Build"));
    EXPECT_TRUE(publish.contains("Stop Build"));
    EXPECT_FALSE(publish.contains("Save"));

    // createPopupMenu() hands its menu over to the caller, so the test has to delete it.
    std::unique_ptr<QMenu> menu(m_frame->createPopupMenu());
    // back() on an empty list is undefined, hence an ASSERT here.
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().back(), m_frame->Command(CMainFrame::ID_TOOLS_CUSTOMIZE));
}
