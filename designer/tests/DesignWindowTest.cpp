// The main window with its two file views, as the program wires them.
#include "cmake/TestPaths.h"
#include "designer/DesignSheets.h"
#include "common/ui/WorkingWithCancelDlg.h"
#include "files/FileEntryText.h"
#include "files/ui/DesignFileViews.h"
#include "files/ui/DesignView.h"
#include "files/ui/WorkingDialogProgress.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"
#include "shell/ui/StartupDialog.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Builds a real document and main frame by hand over a temporary folder, so the tests drive the
// window through its own commands and read the results from the view models, the status panes and
// the document. Call InitialUpdate on the tabbed view before checking rows, panes or command
// states; SetUp leaves that to each test.
class DesignWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->OnNewDocument();
        m_doc->m_Preferences.StartupOption = 0;
        m_doc->m_Preferences.AutoSaveEnabled = 0;
        // The first three files add up to 2,048 bytes, so selecting them reads "2 KB". The -1
        // keeps gone.txt off the disk, which makes it the one missing entry the filter and refresh
        // tests look for.
        AddFile(m_doc->m_ArchiveFiles, "a.txt", 1000);
        AddFile(m_doc->m_ArchiveFiles, "b.txt", 1000);
        AddFile(m_doc->m_ArchiveFiles, "c.bmp", 48);
        AddFile(m_doc->m_ArchiveFiles, "gone.txt", -1);
        AddFile(m_doc->m_ExternalFiles, "e.txt", 7);
        // History starts from the filled lists: Undo must be off until a first edit, and undoing
        // that edit must give back these entries, not an empty project.
        m_doc->ClearUndoList();
        m_doc->SaveUndoState();
        m_frame = std::make_unique<CMainFrame>(*m_doc, &m_views);
        // Stands in for the modal start-up dialog, which would wait for a user, and counts how
        // often it is asked for.
        m_frame->m_runStartupDialog = [this](CStartupDialog&) {
            ++m_startups;
            return int(IDCANCEL);
        };
    }
    void TearDown() override {
        // The frame was built on the document, so it goes first.
        m_frame.reset();
        m_doc.reset();
    }

    // An entry of a file in the temporary "src" folder, made with SIZE bytes unless negative.
    void AddFile(CObjectList<CSetupFileData>& list, const std::string& name, int size) {
        auto* entry = list.AddTail(new CSetupFileData);
        entry->FileName = name;
        entry->Source = m_t / "src";
        // The entry's path uses a backslash while the file is written below with a slash. The
        // tests rely on both naming the same file, or every entry would count as missing.
        entry->FullName = entry->Source + "\\" + name;
        // "a.txt" gives "txt", without the dot. For a name with no dot, npos + 1 wraps to 0 and
        // the whole name is taken.
        entry->Ext = name.substr(name.rfind('.') + 1);
        entry->RTSource = kArchiveMarker;
        // The sign is tested before the cast, as -1 turned into size_t would ask for an enormous
        // string.
        if (size >= 0)
            m_t.Write("src/" + name, std::string(size_t(size), 'x'));
    }
    // KIND is the tab's index, 0 for the archive files and 1 for the external ones. The cast is
    // dereferenced unchecked, so the tab must hold a CDesignView.
    CDesignView& View(int kind) {
        return *dynamic_cast<CDesignView*>(m_frame->TabbedView()->View(kind));
    }
    // Replaces the selection. ROWS are rows of the model, so with a filter on they count only the
    // entries shown; each select call adds to those before it.
    void Select(int kind, std::initializer_list<int> rows) {
        QTableView* table = View(kind).GetTable();
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(View(kind).GetModel()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // NAME is the label's object name and must exist in the status bar.
    std::string Pane(const char* name) {
        return m_frame->statusBar()->findChild<QLabel*>(name)->text().toStdString();
    }
    bool Enabled(int id) {
        // Command states are refreshed here first; without it the action could still show the
        // state from before the last selection or edit.
        m_frame->UpdateCommands();
        return m_frame->Command(id)->isEnabled();
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CTestClipboard m_clipboard;
    CDesignRunState m_run;
    // Handed to the frame by pointer, so it is declared ahead of it and outlives it.
    CDesignFileViews m_views;
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    int m_startups = 0;
};

} // namespace

TEST_F(DesignWindowTest, BothTabsListTheirFilesAndTheFirstUpdateStartsTheSessionOnce) {
    m_frame->TabbedView()->InitialUpdate();
    m_frame->TabbedView()->InitialUpdate();
    // Events run before the count is read, so a start-up waiting in the event loop would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_startups, 1);

    EXPECT_EQ(View(0).GetModel()->rowCount(), 4);
    EXPECT_EQ(View(1).GetModel()->rowCount(), 1);
    EXPECT_EQ(m_doc->m_ArchiveFiles[3]->Missing, 1);
    // Both lists count: 2,048 bytes of archive files and 7 of the external one make 2,055, still
    // shown as 2 KB.
    EXPECT_EQ(Pane("Pane59142"), "Project: 5 files (2 KB), 0 folders");

    Select(0, {0, 1, 2});
    EXPECT_EQ(Pane("SELECTED"), "3 selected (2 KB)");
    EXPECT_EQ(Pane("ITEMS"), "4 items");
    m_frame->Command(CMainFrame::ID_VIEW_EXTERNAL_TAB)->trigger();
    EXPECT_EQ(m_frame->TabbedView()->currentIndex(), 1);
    EXPECT_EQ(Pane("SELECTED"), "0 selected (0 bytes)");
    EXPECT_EQ(Pane("ITEMS"), "1 items");
    m_frame->Command(CMainFrame::ID_VIEW_ARCHIVE_TAB)->trigger();
    // Nothing is selected again here: each view keeps its own selection while the other tab is
    // active.
    EXPECT_EQ(Pane("SELECTED"), "3 selected (2 KB)");
}

TEST_F(DesignWindowTest, EditCommandsReachTheActiveViewAndUndoRestoresBothListAndRows) {
    m_frame->TabbedView()->InitialUpdate();
    EXPECT_FALSE(Enabled(CDesignView::kRemoveSelected));
    EXPECT_FALSE(Enabled(CMainFrame::ID_EDIT_UNDO));
    Select(0, {1});
    ASSERT_TRUE(Enabled(CDesignView::kRemoveSelected));
    m_frame->Command(CDesignView::kRemoveSelected)->trigger();
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 3u);
    EXPECT_EQ(View(0).GetModel()->rowCount(), 3);
    EXPECT_TRUE(m_doc->IsModified());

    // Cleared so that the check after Undo proves that undoing marks the document modified by
    // itself.
    m_doc->SetModifiedFlag(false);
    ASSERT_TRUE(Enabled(CMainFrame::ID_EDIT_UNDO));
    m_frame->Command(CMainFrame::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 4u);
    EXPECT_EQ(View(0).GetModel()->rowCount(), 4);
    // The entry must return to its old place, not to the end of the list.
    EXPECT_EQ(View(0).GetModel()->EntryAt(1)->FileName, "b.txt");
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_TRUE(Enabled(CMainFrame::ID_EDIT_REDO));
    m_frame->Command(CMainFrame::ID_EDIT_REDO)->trigger();
    EXPECT_EQ(View(0).GetModel()->rowCount(), 3);

    // The external tab's view gets the commands once it is active.
    m_frame->TabbedView()->setCurrentIndex(1);
    Select(1, {0});
    m_frame->Command(CDesignView::kCopy)->trigger();
    ASSERT_TRUE(Enabled(CDesignView::kPaste));
    m_frame->Command(CDesignView::kPaste)->trigger();
    EXPECT_EQ(View(1).GetModel()->rowCount(), 2);
    // Still the three left by Redo: the paste went to the external list alone.
    EXPECT_EQ(m_doc->m_ArchiveFiles.GetCount(), 3u);
}

TEST_F(DesignWindowTest, ABuildLeavesOnlyOpenSelectedFileAndCommandsNotBuiltStayOff) {
    m_frame->TabbedView()->InitialUpdate();
    Select(0, {0});
    // Checked before the build starts, so that the states below can only be the build's doing.
    for (int id : {CDesignView::kAddFiles, CDesignView::kAddFolderReference, CDesignView::kRemoveSelected,
                   CDesignView::kCopy, CDesignView::kSelectAll, CDesignView::kOpenFile, CDesignView::kCalculateCRC,
                   CDesignView::kFileProperties})
        EXPECT_TRUE(Enabled(id)) << id;

    m_doc->m_nBuildRunning = 1;
    // Both sides are compared as booleans: Open Selected File must be on and each other view
    // command off.
    for (int id : CMainFrame::ViewCommands())
        EXPECT_EQ(Enabled(id), id == CDesignView::kOpenFile) << id;
    EXPECT_FALSE(Enabled(CMainFrame::ID_TOGGLE_FILTER));
    EXPECT_FALSE(Enabled(CMainFrame::ID_FILTERS));
    m_doc->m_nBuildRunning = 0;
}

TEST_F(DesignWindowTest, TheFilterToolbarFiltersBothViews) {
    m_frame->TabbedView()->InitialUpdate();
    m_frame->FillFiltersCombo();
    const int missing = m_frame->FiltersCombo()->findText("Missing Files");
    // findText gives -1 when the filter is not in the list.
    ASSERT_GE(missing, 0);
    // Choosing a filter applies it.
    m_frame->FiltersCombo()->setCurrentIndex(missing);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it.
    emit m_frame->FiltersCombo()->activated(missing);
    EXPECT_EQ(m_doc->m_strCurrentFilter, "Missing Files");
    EXPECT_TRUE(m_frame->Command(CMainFrame::ID_TOGGLE_FILTER)->isChecked());
    ASSERT_EQ(View(0).GetModel()->rowCount(), 1);
    EXPECT_EQ(View(0).GetModel()->EntryAt(0)->FileName, "gone.txt");
    // e.txt exists on disk, so the external tab is left empty.
    EXPECT_EQ(View(1).GetModel()->rowCount(), 0);
    EXPECT_EQ(Pane("ITEMS"), "1 items (Filtered)");
    // The statistics still count every entry.
    EXPECT_EQ(Pane("Pane59142"), "Project: 5 files (2 KB), 0 folders");

    m_frame->Command(CMainFrame::ID_TOGGLE_FILTER)->trigger();
    EXPECT_EQ(View(0).GetModel()->rowCount(), 4);
    EXPECT_EQ(View(1).GetModel()->rowCount(), 1);
}

TEST_F(DesignWindowTest, RefreshShowsTheWorkingDialogAndItsCancelStopsTheLoop) {
    CWorkingDialogProgress progress(m_frame.get());
    progress.Show(true);
    ASSERT_TRUE(progress.Dialog());
    EXPECT_EQ(progress.Dialog()->m_strStatus, "Adding files to project...");
    progress.SetStatus("Refreshing Archive file 1 of 4...");
    EXPECT_EQ(progress.Dialog()->StatusLabel()->text(), "Refreshing Archive file 1 of 4...");
    EXPECT_FALSE(progress.PumpAndCheckCancel());
    // Cancel asks for confirmation, so the answer is queued before the click. No lets the loop go
    // on; Yes makes the next check report the cancel.
    m_prompt.QueueAnswer(IDNO);
    progress.Dialog()->CancelButton()->click();
    EXPECT_FALSE(progress.PumpAndCheckCancel());
    m_prompt.QueueAnswer(IDYES);
    progress.Dialog()->CancelButton()->click();
    EXPECT_TRUE(progress.PumpAndCheckCancel());
    progress.Show(false);
    EXPECT_EQ(progress.Dialog(), nullptr);
    // The next loop starts without the old cancel.
    progress.Show(true);
    EXPECT_FALSE(progress.PumpAndCheckCancel());
    progress.Show(false);

    // View > Refresh re-reads every file: one made since, one deleted since.
    m_frame->TabbedView()->InitialUpdate();
    // The files change after the views were first filled, so only the refresh can swap the two
    // Missing flags.
    m_t.Write("src/gone.txt", "back");
    fs::remove(m_t / "src/a.txt");
    m_frame->Command(CMainFrame::ID_VIEW_REFRESH)->trigger();
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Missing, 1);
    EXPECT_EQ(m_doc->m_ArchiveFiles[3]->Missing, 0);
}

// A picture of the window as a user meets it: a project open, its files listed, the Tasks pane
// at the left and the Project menu pulled down over the window.
TEST_F(DesignWindowTest, AScreenshotShowsTheWindowWithAProjectItsTasksAndAMenu) {
    CDesignSheets sheets(*m_frame);
    m_frame->SetProjectSheets(&sheets);
    // Restored before the resize, so a stored size cannot replace the one set below.
    m_frame->RestoreWindowState();
    m_frame->resize(1100, 720);
    m_frame->TabbedView()->InitialUpdate();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_frame->TasksPane()->isVisible());
    ASSERT_EQ(View(0).GetModel()->rowCount(), 4);
    Select(0, {0});
    m_frame->UpdateCommands();
    QCoreApplication::processEvents();
    const QLabel* selected = m_frame->SelectionPane();
    ASSERT_EQ(selected->text(), "1 selected (1,000 bytes)");
    EXPECT_GE(selected->width(), selected->fontMetrics().horizontalAdvance(selected->text())) << "the text is cut";

    QMenu* menu = m_frame->Menu("&Project");
    ASSERT_TRUE(menu);
    QAction* title = menu->menuAction();
    const QRect item = m_frame->menuBar()->actionGeometry(title);
    ASSERT_FALSE(item.isEmpty());
    // The title's lower left corner in the frame's coordinates, used both to pop up the menu and
    // to paint it into the picture.
    const QPoint below = m_frame->menuBar()->mapTo(m_frame.get(), item.bottomLeft());
    menu->popup(m_frame->mapToGlobal(below));
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());

    QPixmap picture = m_frame->grab();
    {
        // The menu is a window of its own, which grabbing the frame leaves out, so it is drawn on
        // top. The block ends the painter before the pixmap is saved.
        QPainter painter(&picture);
        painter.drawPixmap(below, menu->grab());
    }
    menu->hide();
    const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
    QDir().mkpath(folder);
    EXPECT_EQ(picture.size(), m_frame->size());
    EXPECT_TRUE(picture.save(folder + "/main-window.png"));
}
