// A report-style list whose rows the user reorders by dragging them with the left mouse
// button. A picture of the row follows the cursor, the list scrolls by itself while the cursor
// rests on its first or last visible row, and on release over this list the row (icon, data,
// every column's text, selection and focus) moves to the row under the cursor. rowMoved tells
// the owner which row went where.
#pragma once

#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

class QLabel;

class CDragAndDropListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDragAndDropListCtrl(QWidget* parent = nullptr);
    ~CDragAndDropListCtrl() override;

    // Timers that scroll one row up or down while the cursor rests on an edge row.
    enum ETimer { kScrollUpTimer = 1, kScrollDownTimer = 3 };
    static constexpr int kAutoScrollInterval = 33;

    // The steps of a drag, driven by the mouse; positions are global.
    void BeginDrag(int row);
    void DragMoveTo(QPoint globalPos);
    void DropAt(QPoint globalPos);
    // One tick of an auto-scroll timer.
    void OnTimer(int timer);

    bool IsDragging() const { return m_bDragging; }
    bool IsTimerRunning(int timer) const;
    // The picture following the cursor while dragging; none before the first drag.
    const QLabel* DragImage() const { return m_dragImage; }

signals:
    // After a move: the row's copy was inserted at DROPROW while the source row had index
    // SOURCEROW (counted with the copy in place). The row ends at DROPROW - 1 when SOURCEROW is
    // smaller than DROPROW, else at DROPROW.
    void rowMoved(int dropRow, int sourceRow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int RowAt(QPoint globalPos) const;
    int TopRow() const;
    int RowsPerPage() const;
    bool IsOverThisList(QPoint globalPos) const;
    void MoveDraggedItem(QPoint globalPos);
    void StopTimers();

    QLabel* m_dragImage = nullptr;
    bool m_bDragging = false;
    int m_nDragItem = 0;
    int m_nDropItem = 0;
    QPoint m_pressPos;
    int m_nPressRow = -1;
    QTimer m_scrollUp;
    QTimer m_scrollDown;
};
