// The main window's status bar and the files view's columns on the sample project, through the
// program's own set-up on the offscreen platform: a long message is cut short before the panes
// on its right rather than running into them, the message pane never goes blank, and the Local
// Folder column names each file's folder.
#include "designer/tests/DesignProgramFixture.h"

#include "cmake/TestPaths.h"
#include "files/ui/DesignViewModel.h"
#include "model/SetupFileData.h"
#include "shell/ui/FrameStatusBar.h"

#include <QLabel>
#include <QStatusBar>
#include <QTableView>

namespace fs = std::filesystem;

namespace {

// Both tests call OpenSample first, because SelectRow and the checks work on view 0 and the frame
// of the running program.
class StatusBarAndColumnsJourney : public DesignProgramFixture {
protected:
    void OpenSample() {
        // The program opens a copy, so what it writes beside the project lands under m_t and not
        // in the source tree.
        fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_t / "project", fs::copy_options::recursive);
        CBuildSwitches switches;
        switches.projectPath = m_t / "project/sample.vrk";
        StartProgram(switches);
    }
    void SelectRow(int row) {
        QTableView* table = View(0).GetTable();
        // The Select flag below adds to the selection instead of replacing it, so the earlier
        // selection is cleared first.
        table->clearSelection();
        table->selectionModel()->select(View(0).GetModel()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->setCurrentIndex(View(0).GetModel()->index(row, 0));
        Settle();
    }
};

} // namespace

TEST_F(StatusBarAndColumnsJourney, TheLocalFolderColumnNamesTheFolderOfEachOfTheSamplesFiles) {
    OpenSample();
    const CDesignViewModel& model = *View(0).GetModel();
    // The column is found by its heading, not by a fixed position; -1 means no heading matched,
    // and the assertion after the loop stops the test before it is used as an index.
    int column = -1;
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == "Local Folder")
            column = c;
    ASSERT_GE(column, 0) << "the files view shows the Local Folder column";
    // Without this count an empty view would pass, as the loop below would check nothing.
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < model.rowCount(); ++row) {
        const CSetupFileData& entry = *model.EntryAt(row);
        SCOPED_TRACE(entry.FileName);
        // Everything before the last slash, without the slash itself: "/a/b/c.txt" gives "/a/b".
        const std::string folder = entry.FullName.substr(0, entry.FullName.rfind('/'));
        EXPECT_EQ(model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString(), folder);
    }
}

TEST_F(StatusBarAndColumnsJourney, ALongMessageStopsShortOfThePanesAndTheMessagePaneNeverGoesBlank) {
    OpenSample();
    auto* bar = qobject_cast<CFrameStatusBar*>(Frame().statusBar());
    ASSERT_NE(bar, nullptr);
    SelectRow(0);
    EXPECT_FALSE(bar->currentMessage().isEmpty()) << "a file selected leaves the message pane showing";

    // The text ends in a path under m_t, so its length varies from run to run.
    const QString last = "Build completed successfully with 0 errors and 9 warnings: " +
                         QString::fromStdString(m_t / "project/output/sample_setup.exe");
    bar->showMessage(last);
    Settle();
    const QRect room = bar->MessageRect();
    // QRect::right() is the last pixel inside the rectangle (left + width - 1), so the strict
    // comparison leaves no pixel column shared with the pane.
    EXPECT_LT(room.right(), Frame().SelectionPane()->x()) << "a gap before the selection pane";
    const QString shown = bar->ShownMessage();
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(shown), room.width()) << "the message fits its room";
    // A bar wide enough for the whole message may show it uncut, so both outcomes pass.
    EXPECT_TRUE(shown == last || shown.endsWith(QChar(0x2026))) << "cut short with an ellipsis, not cut off";
    EXPECT_TRUE(Frame().grab().save(ScreenshotFolder() + "/status-bar-after-a-build.png"));

    SelectRow(1);
    // Clearing must bring back the idle text, even with a file selected.
    bar->clearMessage();
    EXPECT_EQ(bar->currentMessage(), CFrameStatusBar::kIdleMessage);
}
