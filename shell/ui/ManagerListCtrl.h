// The list under the item lists of the manager pages: one row per record of a project list,
// in list order. Cell texts are never stored; each is asked of GetColumnText when a row shows.
// The control keeps undo snapshots of the bound list (25 levels). The page that owns it adds,
// edits and removes records and calls SaveUndoState after every change; its Undo and Redo call
// Undo or Redo and then FillFromList.
#pragma once

#include "model/document/Undo.h"
#include "platform/qt/QtListCtrl.h"
// The meta-object compiler cannot read the archive header beneath the list functions; the
// classes here and those derived from them need nothing of it.
#ifndef Q_MOC_RUN
#include "common/ListFunctions.h"
#endif

#include <memory>
#include <string>
#include <vector>

template <class T> class CObjectList;

class CManagerListCtrl : public CQtListCtrl, public CUndo {
    Q_OBJECT
public:
    static constexpr int kUndoLevels = 25;
    static constexpr size_t kUndoGrowth = 32768;
    // Cell texts longer than this show cut, ending in "...".
    static constexpr size_t kMaxCellText = 255;

    explicit CManagerListCtrl(QWidget* parent = nullptr);
    // Stores the column widths under m_strWidthsSection.
    ~CManagerListCtrl() override;

    // Binds the project list that the rows show (not owned; null unbinds). The control deletes
    // records of it when rows are deleted and when an undo step reloads it.
    template <class T> void SetList(CObjectList<T>* list);
    bool HasList() const { return m_pList != nullptr; }

    // Inserts a row for the record at the index; nothing for no record.
    void InsertObject(CObject* record, int index);
    // One row per record of the bound list, in list order.
    void FillFromList();
    // The record of the one selected row; null when none or several are selected.
    CObject* GetSelectedObject() const;
    // Takes the record out of the bound list and deletes it.
    void RemoveObject(CObject* record);
    // Deletes the selected rows with their records; the row that moved into the place of the
    // first of them, or the new last row, becomes selected. Returns how many went.
    int DeleteSelected();
    // Swaps the one selected row (and its record) with its neighbour; false when not exactly
    // one row is selected or it has no neighbour that way.
    bool MoveSelectedUp();
    bool MoveSelectedDown();
    // Whether exactly one row is selected and it has a neighbour that way.
    bool CanMoveSelected(bool up) const;
    void DeselectAll();
    // The first row that is both selected and focused, else the row count.
    int GetInsertIndex() const;

    // Inserts the columns of m_ColumnNames once, with their saved or initial widths, and fills
    // the rows; false when there are no column names.
    virtual bool InitColumns();
    // The text of a record's cell; the column's caption says which field it is.
    virtual std::string GetColumnText(CObject* record, int column, const std::string& caption) const;

    std::vector<std::string> m_ColumnNames;
    // Initial widths by column in pixels; 0 or less means 100.
    std::vector<int> m_ColumnWidths;
    // Profile section of the user's column widths; empty: not stored.
    std::string m_strWidthsSection;
    int m_nColumns = 0;
    bool m_bColumnsInitialized = false;

protected:
    // After mouse clicks and keys have been handled.
    virtual void OnSelectionChanged() {}
    // A left double click on the one selected row, before the view handles it.
    virtual void OnItemDoubleClick(int, CObject*) {}

    std::string GetItemText(CObject* data, int column) const override;

    void SerializeState(CArchive& ar) override;
    // Rows go first, so that none points at a deleted record until FillFromList runs.
    void DeleteState() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The bound list whatever its record class.
    class CBoundList {
    public:
        virtual ~CBoundList() = default;
        virtual void Fill(CListCtrl& ctrl) = 0;
        virtual int DeleteSelected(CListCtrl& ctrl) = 0;
        virtual bool MoveUp(CListCtrl& ctrl) = 0;
        virtual bool MoveDown(CListCtrl& ctrl) = 0;
        virtual void Remove(CObject* record) = 0;
        virtual void RemoveAll() = 0;
        virtual void Serialize(CArchive& ar) = 0;
    };
    template <class T> class CBoundListOf;

    std::unique_ptr<CBoundList> m_pList;
};

#ifndef Q_MOC_RUN
template <class T> class CManagerListCtrl::CBoundListOf : public CManagerListCtrl::CBoundList {
public:
    explicit CBoundListOf(CObjectList<T>& list) : m_list(list) {}
    void Fill(CListCtrl& ctrl) override { FillListFromObjects(ctrl, m_list); }
    int DeleteSelected(CListCtrl& ctrl) override { return DeleteSelectedListItems(ctrl, m_list); }
    bool MoveUp(CListCtrl& ctrl) override { return MoveListItemUp(ctrl, m_list); }
    bool MoveDown(CListCtrl& ctrl) override { return MoveListItemDown(ctrl, m_list); }
    void Remove(CObject* record) override {
        if (T* typed = dynamic_cast<T*>(record))
            RemoveObjectFromList(m_list, typed);
    }
    void RemoveAll() override { DeleteAllObjects(m_list); }
    void Serialize(CArchive& ar) override { m_list.Serialize(ar); }

private:
    CObjectList<T>& m_list;
};

template <class T> void CManagerListCtrl::SetList(CObjectList<T>* list) {
    if (list)
        m_pList = std::make_unique<CBoundListOf<T>>(*list);
    else
        m_pList.reset();
}
#endif
