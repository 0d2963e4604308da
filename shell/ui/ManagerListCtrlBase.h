// A list control with the list commands (Add, Replace..., Cut, Copy, Paste, Delete, Move Up,
// Move Down), their context menu, keys and enabling rules, and cut, copy and paste as XML text
// on the clipboard. The concrete list supplies the data side: its columns, cell texts, the
// records it writes for a copy and reads back for a paste, adding, editing and moving.
// Column widths are kept in the profile by column index.
#pragma once

#include "platform/qt/QtListCtrl.h"

#include <string>

class CCommandMap;
class CQNXMLDocument;
class QMenu;

class CManagerListCtrlBase : public CQtListCtrl {
    Q_OBJECT
public:
    // Command ids of the list commands.
    enum : int {
        ID_LIST_ADD = 61854,
        ID_LIST_EDIT = 33118,
        ID_LIST_CUT = 33120,
        ID_LIST_COPY = 33121,
        ID_LIST_PASTE = 33122,
        ID_LIST_DELETE = 33123,
        ID_LIST_MOVE_UP = 61855,
        ID_LIST_MOVE_DOWN = 61856,
    };
    // Cell texts longer than this show cut, followed by "...".
    static constexpr size_t kMaxCellText = 250;
    // A saved width of this or less counts as none when the column is wider already.
    static constexpr int kMinSavedWidth = 20;

    explicit CManagerListCtrlBase(QWidget* parent = nullptr);
    // Stores the column widths.
    ~CManagerListCtrlBase() override;

    // Makes the concrete list's columns and gives them their saved widths. Runs once, when the
    // control is first shown unless its owner ran it before.
    void PreSubclassWindow();

    void EnableMoveItems(bool enable) { m_bMoveItems = enable; }
    void SetColumnWidthsSection(const std::string& section) { m_strWidthsSection = section; }
    void DeselectAll();
    void SelectAll();

    virtual bool HasSingleSelection() const;
    virtual bool EditSelected() { return false; }
    virtual bool HasSelection() const;
    // Deletes every selected row through DeleteItem, last first; false with none selected.
    virtual bool DeleteSelected();
    virtual bool AddNew() { return false; }
    // Tells the parent that the list changed or was clicked (see notifyParent).
    virtual void NotifyParent(int code);
    // Inserts a row for the record at the index (-1: at the end) with the picture of the
    // image index (-1: none); returns the new row's index.
    virtual int InsertObject(CObject* record, int index = -1, int image = -1);
    virtual bool CanMoveUp() const;
    virtual bool MoveUp() { return false; }
    virtual bool CanMoveDown() const;
    virtual bool MoveDown() { return false; }
    virtual bool CanCut() const;
    // Copy, and when that worked DeleteSelected.
    virtual bool Cut();
    virtual bool CanCopy() const;
    // The selected records as an XML document (root m_strClipboardElement) on the clipboard.
    virtual bool Copy();
    // Whether the clipboard text starts with this list's element.
    virtual bool CanPaste() const;
    // Reads the clipboard's XML document through ReadFromXML when it is well formed and has
    // this list's element at the top; false and nothing changed otherwise.
    virtual bool Paste();
    // Writes the selected records under the document's current element.
    virtual bool WriteSelectionToXML(CQNXMLDocument&) { return false; }
    // Reads records from the document's current element and inserts them.
    virtual bool ReadFromXML(CQNXMLDocument&) { return false; }
    // Inserts the columns.
    virtual void InitColumns() = 0;
    virtual std::string GetSubItemText(int column, CObject* record) const;
    virtual std::string GetItemSubItemText(int row, int column, CObject* record) const;
    // Empties the rows and inserts one row per record.
    virtual void Refill() = 0;

    // The list commands by id, with their enabling rules; the control runs them.
    CCommandMap& Commands() const { return *m_commands; }
    // The context menu with the commands this list offers, enabled by their rules; the caller
    // owns it.
    QMenu* CreateContextMenu(QWidget* parent);

    void LoadColumnWidths();
    void SaveColumnWidths();

    // Cell texts from GetItemSubItemText (with the row) instead of GetSubItemText.
    bool m_bItemIndexText = false;
    bool m_bMoveItems = false;
    // Element around this list's clipboard data; empty: no Cut, Copy and Paste.
    std::string m_strClipboardElement;
    // Profile section of the column widths; empty: neither loaded nor saved.
    std::string m_strWidthsSection;

signals:
    // The list was changed or clicked; code is 0.
    void notifyParent(int code);
    // A double click edited the selected row.
    void itemEdited();

protected:
    std::string GetCellText(int row, int column) const override;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddCommand(int id, const char* text, bool (CManagerListCtrlBase::*run)(),
                    bool (CManagerListCtrlBase::*enabled)() const);
    // The first row that is both selected and focused, or -1.
    int SelectedFocusedRow() const;

    CCommandMap* m_commands;
    bool m_subclassed = false;
};
