// A report-style list control as data code sees it: rows that carry an object pointer as item
// data, with selected and focused states. Column texts are never stored: the control asks its
// owner for them when it shows a row. The Qt list view implements it; tests may use any other.
#pragma once

class CObject;

// Row states, with the platform's values.
enum : unsigned { LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2 };

class CListCtrl {
public:
    virtual ~CListCtrl() = default;

    virtual int GetItemCount() const = 0;
    // Columns of the control's header.
    virtual int GetColumnCount() const = 0;
    // Inserts a row at the index (clamped to the end) carrying the object; returns its index.
    virtual int InsertItem(int index, CObject* data) = 0;
    virtual bool DeleteItem(int index) = 0;
    virtual void DeleteAllItems() = 0;
    virtual CObject* GetItemData(int index) const = 0;
    virtual void SetItemData(int index, CObject* data) = 0;
    virtual unsigned GetItemState(int index, unsigned mask) const = 0;
    virtual void SetItemState(int index, unsigned state, unsigned mask) = 0;
    // Suspends (false) and resumes (true) repainting during bulk changes.
    virtual void SetRedraw(bool redraw) = 0;
    // Repaints the rows first to last, whose texts may have changed.
    virtual void RedrawItems(int first, int last) = 0;
    virtual void EnsureVisible(int index) = 0;

    int GetSelectedCount() const;
    // The first selected row after the given one (-1 starts at the top); -1 when none.
    int GetNextSelected(int after = -1) const;
};
