/*
 * Turns mouse events on the list into a row drag. A left press notes the row, and a move beyond
 * the system's drag distance starts BeginDrag, which grabs the mouse. From then on each move goes
 * to DragMoveTo, which shifts the picture and switches the scroll timers, until the release
 * reaches DropAt. m_bDragging is the gate for all of these steps: moves and timer ticks are
 * ignored by the drag code while it is false.
 */
#include "common/ui/DragAndDropListCtrl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// Where the cursor holds the row's picture.
const QPoint kHotSpot(8, 8);

}  // namespace

CDragAndDropListCtrl::CDragAndDropListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    for (QTimer* timer : {&m_scrollUp, &m_scrollDown})
        timer->setInterval(kAutoScrollInterval);
    connect(&m_scrollUp, &QTimer::timeout, this, [this] { OnTimer(kScrollUpTimer); });
    connect(&m_scrollDown, &QTimer::timeout, this, [this] { OnTimer(kScrollDownTimer); });
}

// The picture has no parent widget to delete it. A drop only hides it, so it lives until the next
// drag replaces it or the list goes.
CDragAndDropListCtrl::~CDragAndDropListCtrl() { delete m_dragImage; }

bool CDragAndDropListCtrl::IsTimerRunning(int timer) const {
    return timer == kScrollUpTimer ? m_scrollUp.isActive() : timer == kScrollDownTimer && m_scrollDown.isActive();
}

void CDragAndDropListCtrl::BeginDrag(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    m_nDragItem = row;
    delete m_dragImage;
    // A window of its own, so the picture can follow the cursor over other windows too; it
    // never takes the focus nor the mouse.
    m_dragImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragImage->setAttribute(Qt::WA_ShowWithoutActivating);
    m_dragImage->setPixmap(viewport()->grab(visualItemRect(item)));
    m_dragImage->move(QCursor::pos() - kHotSpot);
    m_dragImage->show();
    m_bDragging = true;
    m_nDropItem = -1;
    // With the grab, moves and the release arrive even when the cursor is outside the list; DropAt
    // must give it back.
    viewport()->grabMouse();
}

void CDragAndDropListCtrl::DragMoveTo(QPoint globalPos) {
    if (!m_bDragging)
        return;
    m_dragImage->move(globalPos - kHotSpot);
    // The picture sits under the cursor, so ask the list's own rows rather than the window there.
    const int hit = viewport()->rect().contains(viewport()->mapFromGlobal(globalPos)) ? RowAt(globalPos) : -1;
    const int top = TopRow();
    const int perPage = RowsPerPage();
    if (hit >= 0 && hit == top && top != 0)
        m_scrollUp.start();
    else
        m_scrollUp.stop();
    // Only whole rows count: a view 105 pixels high with rows of 20 holds 5, so from top row 3 the
    // bottom is 7 and a partly shown row 8 does not scroll.
    const int bottom = top + perPage - 1;
    if (hit >= 0 && hit == bottom && bottom != topLevelItemCount() - 1)
        m_scrollDown.start();
    else
        m_scrollDown.stop();
}

void CDragAndDropListCtrl::OnTimer(int timer) {
    if (!m_bDragging)
        return;
    m_dragImage->hide();
    const int top = TopRow();
    // Scrolling down aims at the first row past the full page, 3 + 5 = 8 in a page of 5 from row
    // 3. A target outside the list yields no item and the tick scrolls nothing.
    const int target = timer == kScrollUpTimer ? top - 1 : timer == kScrollDownTimer ? top + RowsPerPage() : -1;
    if (QTreeWidgetItem* item = target >= 0 ? topLevelItem(target) : nullptr) {
        scrollToItem(item, QAbstractItemView::EnsureVisible);
        viewport()->repaint();
    }
    m_dragImage->show();
}

void CDragAndDropListCtrl::DropAt(QPoint globalPos) {
    if (m_bDragging) {
        viewport()->releaseMouse();
        m_bDragging = false;
        // Hidden before the check below, so that the picture under the cursor cannot be what
        // IsOverThisList finds.
        m_dragImage->hide();
        // Only a release over this very list moves the row: another window's rows mean nothing here.
        if (IsOverThisList(globalPos))
            MoveDraggedItem(globalPos);
    }
    StopTimers();
}

void CDragAndDropListCtrl::MoveDraggedItem(QPoint globalPos) {
    m_nDropItem = RowAt(globalPos);
    if (m_nDropItem < 0)
        m_nDropItem = topLevelItemCount();
    // Dropping on the lower neighbour moves the row below it.
    if (m_nDropItem == m_nDragItem + 1)
        ++m_nDropItem;
    // Counted as if the copy were already inserted at the drop row.
    const int source = m_nDragItem >= m_nDropItem ? m_nDragItem + 1 : m_nDragItem;
    // Dragging row 1 onto row 3 gives source 1 and final row 2, because removal shifts the later
    // rows up. Dragging row 3 onto row 1 gives source 4 and final row 1. A row dropped on itself
    // stays put, yet rowMoved is still emitted.
    const int finalRow = source < m_nDropItem ? m_nDropItem - 1 : m_nDropItem;

    // Taking the row out moves the focus and selection to its neighbour; put both back as they were.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* current = currentItem();
    QTreeWidgetItem* item = takeTopLevelItem(m_nDragItem);
    insertTopLevelItem(finalRow, item);
    // NoUpdate moves the focus alone; the selection is then rebuilt from the saved pointers, which
    // stay valid because taking an item out does not delete it.
    setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    clearSelection();
    for (QTreeWidgetItem* row : selected)
        row->setSelected(true);
    emit rowMoved(m_nDropItem, source);
}

void CDragAndDropListCtrl::StopTimers() {
    m_scrollUp.stop();
    m_scrollDown.stop();
}

int CDragAndDropListCtrl::RowAt(QPoint globalPos) const {
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(globalPos));
    return item ? indexOfTopLevelItem(item) : -1;
}

int CDragAndDropListCtrl::TopRow() const {
    QTreeWidgetItem* item = itemAt(QPoint(0, 0));
    return item ? indexOfTopLevelItem(item) : 0;
}

// Relies on the uniform row heights set in the constructor. An empty list gives 0, which makes the
// bottom row in DragMoveTo -1, and the test for hit >= 0 keeps that from matching.
int CDragAndDropListCtrl::RowsPerPage() const {
    QTreeWidgetItem* item = topLevelItem(TopRow());
    const int height = item ? visualItemRect(item).height() : 0;
    return height > 0 ? viewport()->height() / height : 0;
}

bool CDragAndDropListCtrl::IsOverThisList(QPoint globalPos) const {
    const QWidget* under = QApplication::widgetAt(globalPos);
    return under == this || under == viewport();
}

void CDragAndDropListCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    // Cleared on every press, so only a left press on a row can lead to a drag.
    m_nPressRow = -1;
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        if (QTreeWidgetItem* item = itemAt(m_pressPos))
            m_nPressRow = indexOfTopLevelItem(item);
    }
}

void CDragAndDropListCtrl::mouseMoveEvent(QMouseEvent* event) {
    // During a drag the base class gets no moves, which it would otherwise use for its own
    // selecting.
    if (m_bDragging) {
        DragMoveTo(event->globalPosition().toPoint());
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_nPressRow >= 0 &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        BeginDrag(m_nPressRow);
        m_nPressRow = -1;
        DragMoveTo(event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CDragAndDropListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_bDragging) {
        DropAt(event->globalPosition().toPoint());
        return;
    }
    m_nPressRow = -1;
    QTreeWidget::mouseReleaseEvent(event);
}
