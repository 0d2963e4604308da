/*
 * Tests moving a row within a list by dragging, mostly by calling the drag steps directly:
 * BeginDrag with a row, DragMoveTo with a global point, then DropAt, which ends the drag whether
 * or not anything moves. A completed move shows in the order of the items and in the rowMoved
 * signal, which the fixture collects in m_moves. Scrolling is tested by calling the timer handler
 * by hand, so no test waits for real time. The last test sends mouse events to confirm that they
 * lead through the same steps.
 */
#include "common/ui/DragAndDropListCtrl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class DragAndDropListCtrlTest : public ::testing::Test {
protected:
    // The list is shown at a fixed place and size because the tests work with global points, and
    // those only mean something once the rows are laid out. The size also leaves empty space below
    // eight rows.
    void SetUp() override {
        m_list.setColumnCount(2);
        Fill(8);
        m_list.move(100, 100);
        m_list.resize(300, 400);
        m_list.show();
        QObject::connect(&m_list, &CDragAndDropListCtrl::rowMoved,
                         [this](int dropRow, int sourceRow) { m_moves.emplace_back(dropRow, sourceRow); });
    }

    // Text, second column, user data and icon all derive from the original row number, so a moved
    // row can be recognised by each. Clearing deletes the old items, so pointers taken before a
    // refill are no longer valid.
    void Fill(int rows) {
        m_list.clear();
        for (int i = 0; i < rows; ++i) {
            auto* item = new QTreeWidgetItem(QStringList{QString("row %1").arg(i), QString("second %1").arg(i)});
            item->setData(0, Qt::UserRole, 100 + i);
            QPixmap pixmap(4, 4);
            pixmap.fill(QColor(i * 20, 0, 0));
            item->setIcon(0, QIcon(pixmap));
            m_list.addTopLevelItem(item);
        }
    }

    // visualItemRect is relative to the viewport, while the drag methods take global points.
    QPoint RowPoint(int row) {
        return m_list.viewport()->mapToGlobal(m_list.visualItemRect(m_list.topLevelItem(row)).center());
    }
    QStringList Order() {
        QStringList texts;
        for (int i = 0; i < m_list.topLevelItemCount(); ++i)
            texts << m_list.topLevelItem(i)->text(0);
        return texts;
    }
    QStringList OrderWith(std::initializer_list<int> rows) {
        QStringList texts;
        for (int row : rows)
            texts << QString("row %1").arg(row);
        return texts;
    }

    CDragAndDropListCtrl m_list;
    std::vector<std::pair<int, int>> m_moves;
};

}  // namespace

TEST_F(DragAndDropListCtrlTest, DropsMoveTheRowAndReportWhere) {
    struct Case {
        const char* name;
        int dragged;
        int target;  // row released over; -1 for below the last row
        int dropRow;
        int sourceRow;
        std::initializer_list<int> order;
    };
    // A drop on a lower row inserts after it, and any other drop on a row inserts before it. The
    // signal gives the insertion row, then the source row as it stands once the row has been
    // inserted. Row 5 onto row 1 inserts at 1 and pushes the source to 6, giving (1, 6). Row 2
    // onto row 3 inserts at 4, below the source, which stays at 2. Below the last row the
    // insertion row is the count, 8.
    const Case cases[] = {
        {"on itself", 2, 2, 2, 3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"on its lower neighbour", 2, 3, 4, 2, {0, 1, 3, 2, 4, 5, 6, 7}},
        {"row 5 onto row 1", 5, 1, 1, 6, {0, 5, 1, 2, 3, 4, 6, 7}},
        {"below the last row", 1, -1, 8, 1, {0, 2, 3, 4, 5, 6, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(8);
        m_moves.clear();
        const QPoint release = c.target >= 0 ? RowPoint(c.target)
                                             : m_list.viewport()->mapToGlobal(QPoint(20, m_list.viewport()->height() - 5));
        m_list.BeginDrag(c.dragged);
        m_list.DragMoveTo(release);
        m_list.DropAt(release);
        EXPECT_FALSE(m_list.IsDragging());
        EXPECT_EQ(Order(), OrderWith(c.order));
        EXPECT_EQ(m_moves, (std::vector<std::pair<int, int>>{{c.dropRow, c.sourceRow}}));
        for (int i = 0; i < m_list.topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_list.topLevelItem(i);
            // Dropping the four characters of "row " leaves the original number, so "row 5" must
            // carry 105.
            EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), 100 + item->text(0).mid(4).toInt()) << "data stays with its row";
            EXPECT_EQ(item->text(1), "second " + item->text(0).mid(4)) << "every column moves";
        }
    }
}

TEST_F(DragAndDropListCtrlTest, MovedRowKeepsImageSelectionAndFocus) {
    QTreeWidgetItem* row5 = m_list.topLevelItem(5);
    const QImage icon = row5->icon(0).pixmap(4, 4).toImage();
    // Making a row current also selects it here, which gives the move both states to preserve.
    m_list.setCurrentItem(row5);
    ASSERT_TRUE(row5->isSelected());
    m_list.BeginDrag(5);
    ASSERT_NE(m_list.DragImage(), nullptr);
    EXPECT_FALSE(m_list.DragImage()->pixmap().isNull()) << "a picture of the row follows the cursor";
    m_list.DropAt(RowPoint(1));
    // The very same item object is moved, not a copy, so pointers held elsewhere remain valid.
    ASSERT_EQ(m_list.topLevelItem(1), row5);
    EXPECT_EQ(row5->icon(0).pixmap(4, 4).toImage(), icon);
    EXPECT_TRUE(row5->isSelected());
    EXPECT_EQ(m_list.currentItem(), row5);
    EXPECT_EQ(m_list.selectedItems().size(), 1);
    EXPECT_FALSE(m_list.DragImage()->isVisible());
}

TEST_F(DragAndDropListCtrlTest, ReleaseOutsideTheListMovesNothing) {
    QTreeWidget other;
    other.addTopLevelItem(new QTreeWidgetItem(QStringList{"elsewhere"}));
    other.move(600, 100);
    other.resize(200, 200);
    other.show();
    // Over another list, at a point whose coordinates in that list fall on a row, and over no window.
    for (const QPoint release : {other.viewport()->mapToGlobal(QPoint(10, 5)), QPoint(1500, 1500)}) {
        // Each release starts from a fresh drag, and the drag has to end even though nothing is
        // moved.
        m_list.BeginDrag(3);
        m_list.DragMoveTo(release);
        m_list.DropAt(release);
        EXPECT_FALSE(m_list.IsDragging());
    }
    EXPECT_TRUE(m_moves.empty());
    EXPECT_EQ(Order(), OrderWith({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(other.topLevelItemCount(), 1);
}

TEST_F(DragAndDropListCtrlTest, EdgeRowsScrollOneRowPerTick) {
    Fill(40);
    m_list.resize(300, 150);
    QApplication::processEvents();
    // Integer division leaves out a partly visible row at the bottom, so perPage counts only rows
    // that are fully in view.
    const int perPage = m_list.viewport()->height() / m_list.visualItemRect(m_list.topLevelItem(0)).height();
    ASSERT_GT(perPage, 2);
    // The index of the row at the viewport's top-left corner, which is the current scroll position
    // in rows.
    const auto top = [this] { return m_list.indexOfTopLevelItem(m_list.itemAt(QPoint(0, 0))); };
    // The middle of the last fully visible row, which is the row that triggers downward scrolling.
    const QPoint bottomEdge = m_list.viewport()->mapToGlobal(QPoint(20, m_list.visualItemRect(m_list.topLevelItem(perPage - 1)).center().y()));
    const QPoint topEdge = m_list.viewport()->mapToGlobal(QPoint(20, 3));

    m_list.BeginDrag(0);
    m_list.DragMoveTo(topEdge);
    EXPECT_FALSE(m_list.IsTimerRunning(CDragAndDropListCtrl::kScrollUpTimer)) << "already at the first row";
    m_list.DragMoveTo(bottomEdge);
    ASSERT_TRUE(m_list.IsTimerRunning(CDragAndDropListCtrl::kScrollDownTimer));
    EXPECT_FALSE(m_list.IsTimerRunning(CDragAndDropListCtrl::kScrollUpTimer));
    for (int tick = 1; tick <= 3; ++tick) {
        m_list.OnTimer(CDragAndDropListCtrl::kScrollDownTimer);
        EXPECT_EQ(top(), tick);
    }
    // More ticks than forty rows can need, so the handler is also called after the end is reached.
    // If eight rows fit, the top row must stop at 32.
    for (int tick = 0; tick < 60; ++tick)
        m_list.OnTimer(CDragAndDropListCtrl::kScrollDownTimer);
    EXPECT_EQ(top() + perPage, 40) << "stops with the last row in view";
    m_list.DragMoveTo(m_list.viewport()->mapToGlobal(QPoint(20, m_list.viewport()->height() / 2)));
    EXPECT_FALSE(m_list.IsTimerRunning(CDragAndDropListCtrl::kScrollDownTimer)) << "left the edge row";

    m_list.DragMoveTo(topEdge);
    ASSERT_TRUE(m_list.IsTimerRunning(CDragAndDropListCtrl::kScrollUpTimer));
    const int before = top();
    m_list.OnTimer(CDragAndDropListCtrl::kScrollUpTimer);
    EXPECT_EQ(top(), before - 1);

    // A release over no window still has to stop the scrolling that was in progress.
    m_list.DropAt(QPoint(1500, 1500));
    EXPECT_FALSE(m_list.IsTimerRunning(CDragAndDropListCtrl::kScrollUpTimer));
    EXPECT_FALSE(m_list.IsTimerRunning(CDragAndDropListCtrl::kScrollDownTimer));
}

TEST_F(DragAndDropListCtrlTest, MouseDragMovesTheRow) {
    QWidget* viewport = m_list.viewport();
    // Qt reports no button for a move and lists the held ones separately. A release names the left
    // button while the held set is already empty, hence the separate argument.
    const auto send = [viewport](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), QPointF(viewport->mapToGlobal(local)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    const QPoint from = m_list.visualItemRect(m_list.topLevelItem(6)).center();
    const QPoint to = m_list.visualItemRect(m_list.topLevelItem(2)).center();
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // One pixel is less than the distance Qt requires before a press becomes a drag.
    send(QEvent::MouseMove, from + QPoint(1, 0), Qt::LeftButton);
    EXPECT_FALSE(m_list.IsDragging()) << "a small wobble is a click";
    send(QEvent::MouseMove, to, Qt::LeftButton);
    EXPECT_TRUE(m_list.IsDragging());
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_FALSE(m_list.IsDragging());
    EXPECT_EQ(Order(), OrderWith({0, 1, 6, 2, 3, 4, 5, 7}));
    // An upward move: row 6 is inserted at 2, which shifts the source to 7.
    EXPECT_EQ(m_moves, (std::vector<std::pair<int, int>>{{2, 7}}));
}
