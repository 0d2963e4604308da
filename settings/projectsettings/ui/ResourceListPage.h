// What the list pages of the Resources sheet share: the list commands with their ids, their
// keys in the list and the list's context menu, each command enabled by the page's own rule;
// the list of records that a page edits in place, with its undo history, its selection and
// its records on the clipboard. The page binds its manager list, registers the commands it
// offers and updates its buttons.
#pragma once

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "platform/ObjectList.h"
#include "platform/qt/PropertySheet.h"
#include "shell/ui/ManagerListCtrl.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCmdUI;
class CCommandMap;
class QPushButton;

class CResourceListPage : public CPropertyPage {
    Q_OBJECT
public:
    enum Command : int {
        kUndo = 32906,
        kRedo = 32907,
        kCut = 33055,
        kCopy = 33056,
        kPaste = 33057,
        kSelectAll = 33058,
        kDeselectAll = 33059,
        kAdd = 33060,
        kDelete = 33061,
        kMoveUp = 33062,
        kMoveDown = 33063,
        kProperties = 33064,
    };

    CCommandMap& Commands() const { return *m_commands; }
    // Runs the command as its menu item, key or button does: only while it is enabled.
    bool Execute(int command);

protected:
    explicit CResourceListPage(const std::string& title, QWidget* parent = nullptr);

    // The list whose keys and context menu run the commands; the menu offers them in order (0
    // for a separator).
    void AttachList(CManagerListCtrl* list, std::vector<int> menu);
    void AddCommand(int id, const char* text, std::function<void()> run, std::function<bool()> enabled);
    // Undo and Redo of the list's own undo store, refilling its rows.
    void AddUndoCommands();
    // Select All and Deselect All of the list.
    void AddSelectCommands();
    // After a command or a selection change: commands and their buttons follow the selection.
    virtual void UpdateButtons();
    // Buttons that run a command and are enabled with it.
    void AddCommandButtons(std::vector<std::pair<QPushButton*, int>> buttons);
    // The button of the command; null for none.
    QPushButton* CommandButton(int command) const;

    // The commands of records edited in place, in the order of the list's context menu: Undo,
    // Redo, Cut, Copy, Paste (while the clipboard holds the page's element), Select All,
    // Deselect All, Add, Delete, Move Up and Move Down (only with a move handler) and
    // Properties. Cut, Copy and Delete need a selection, Properties a single selected row.
    struct CRecordCommands {
        const char* clipboardElement;
        std::function<void()> cut, copy, paste, add, remove, properties;
        std::function<void(bool up)> move;
    };
    void AddRecordCommands(CManagerListCtrl* list, const CRecordCommands& commands);

    // The page's first activation: the list shows RECORDS and its undo history starts there.
    template <class T> bool OpenRecordList(CObjectList<T>& records) {
        CPropertyPage::OnInitDialog();
        m_pList->SetList(&records);
        if (!m_pList->InitColumns())
            return false;
        UpdateButtons();
        m_pList->ClearUndoList();
        m_pList->SaveUndoState();
        return true;
    }
    // The row alone selected and focused, in view, with the keyboard in the list.
    void SelectOnly(int row);
    // A new record appended to RECORDS and shown in the last row, whose index it gives.
    template <class T> int AppendRecord(CObjectList<T>& records, T*& record) {
        record = records.AddTail(new T);
        const int row = m_pList->GetItemCount();
        m_pList->InsertObject(record, row);
        return row;
    }
    // After Add filled the record of ROW: the rows redrawn, ROW alone selected, one undo step.
    void FinishAdd(int row);
    // After the properties of the record of ROW changed, and the dialog took REPLACED (if any)
    // out: one undo step, the rows refilled and ROW (or the last row) alone selected.
    void FinishEdit(CObject* replaced, int row);
    // The records of the selected rows, each written by WRITE, under ELEMENT on the clipboard;
    // the clipboard stays as it was when none was written.
    void CopySelection(const char* element, const std::function<bool(CObject*, CXMLOutput)>& write);
    // Inserts the records of the clipboard's ELEMENT (its children named ITEM that read) at
    // row INDEX on, each row given STATE; one undo step. A clipboard without the element
    // changes nothing.
    template <class T>
    void PasteRecords(CObjectList<T>& records, const char* element, const char* item, int index, unsigned state) {
        CQNXMLDocument doc;
        if (!ReadClipboardElement(doc, element))
            return;
        BeginPaste();
        while (doc.FindChildElement(item)) {
            auto record = std::make_unique<T>();
            if (!record->ReadXML(doc))
                continue;
            T* added = records.InsertAt(size_t(index), record.release());
            m_pList->InsertObject(added, index);
            m_pList->SetItemState(index, state, state);
            ++index;
        }
        EndPaste(index);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

    CManagerListCtrl* m_pList = nullptr;

private:
    void ShowContextMenu(const QPoint& point);
    // The clipboard's text as a document whose root is ELEMENT; false when it holds none.
    static bool ReadClipboardElement(CQNXMLDocument& doc, const char* element);
    void BeginPaste();
    void EndPaste(int index);

    CCommandMap* m_commands;
    std::vector<int> m_menu;
    std::vector<std::pair<QPushButton*, int>> m_buttons;
};
