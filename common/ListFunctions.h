// Keeping a list control and the object list it shows in step: filling, moving, deleting and
// selecting rows together with their objects. Rows carry their object as item data; selected
// and focused are always set or cleared together. Also: copies of object lists through the
// archive form and object lists through the clipboard.
#pragma once

#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/ListCtrl.h"
#include "platform/ObjectList.h"

#include <stdexcept>
#include <string>
#include <vector>

// Empties the list, deleting every object.
template <class T> void DeleteAllObjects(CObjectList<T>& list) {
    list.RemoveAll();
}

// Removes every entry of the list that holds the object and deletes the object once.
template <class T> void RemoveObjectFromList(CObjectList<T>& list, T* object) {
    T* owned = nullptr;
    for (long i = list.Find(object); i >= 0; i = list.Find(object))
        owned = list.Detach(size_t(i));
    delete owned;
}

// Inserts a row at the index carrying the object; its texts come from the control's owner.
void SetListItemObject(CListCtrl& ctrl, CObject* object, int row, int columnCount);

// Rebuilds every row from the list, in list order; returns the number of rows.
template <class T> int FillListFromObjects(CListCtrl& ctrl, const CObjectList<T>& list) {
    ctrl.SetRedraw(false);
    ctrl.DeleteAllItems();
    int row = 0;
    for (const auto& object : list)
        SetListItemObject(ctrl, object.get(), row++, ctrl.GetColumnCount());
    ctrl.SetRedraw(true);
    return row;
}

void DeselectAllListItems(CListCtrl& ctrl);
// Selects, focuses and shows every row that carries the object.
void SelectListItemByObject(CListCtrl& ctrl, const CObject* object);

namespace listfunctions_detail {
// Swaps rows i and j with their objects in the list; the moved row stays the selected one.
template <class T> void SwapRows(CListCtrl& ctrl, CObjectList<T>& list, int i, int j) {
    T* a = dynamic_cast<T*>(ctrl.GetItemData(i));
    T* b = dynamic_cast<T*>(ctrl.GetItemData(j));
    const long ia = a ? list.Find(a) : -1;
    const long ib = b ? list.Find(b) : -1;
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("A row of the list control shows an object that its list does not hold.");
    T* first = list.Detach(size_t(std::max(ia, ib)));
    T* second = list.Detach(size_t(std::min(ia, ib)));
    list.InsertAt(size_t(std::min(ia, ib)), first);
    list.InsertAt(size_t(std::max(ia, ib)), second);
    ctrl.SetItemData(i, b);
    ctrl.SetItemData(j, a);
    ctrl.RedrawItems(std::min(i, j), std::max(i, j));
    ctrl.SetItemState(j, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ctrl.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ctrl.EnsureVisible(j);
}
} // namespace listfunctions_detail

// Moves the one selected row and its object one place up (down); false when not exactly one
// row is selected or it is already first (last). A row whose object the list does not hold
// is a broken invariant and throws std::invalid_argument.
template <class T> bool MoveListItemUp(CListCtrl& ctrl, CObjectList<T>& list) {
    if (ctrl.GetSelectedCount() != 1)
        return false;
    const int i = ctrl.GetNextSelected();
    if (i <= 0)
        return false;
    listfunctions_detail::SwapRows(ctrl, list, i, i - 1);
    return true;
}

template <class T> bool MoveListItemDown(CListCtrl& ctrl, CObjectList<T>& list) {
    if (ctrl.GetSelectedCount() != 1)
        return false;
    const int i = ctrl.GetNextSelected();
    if (i < 0 || i >= ctrl.GetItemCount() - 1)
        return false;
    listfunctions_detail::SwapRows(ctrl, list, i, i + 1);
    return true;
}

// Deletes every selected row with its object; the row where the first selected one was (or
// the new last row) becomes selected, the first row when nothing was selected. Returns how
// many were deleted.
template <class T> int DeleteSelectedListItems(CListCtrl& ctrl, CObjectList<T>& list) {
    int count = 0;
    int anchor = 0;
    if (ctrl.GetSelectedCount() > 0) {
        ctrl.SetRedraw(false);
        anchor = ctrl.GetNextSelected();
        for (int row = ctrl.GetNextSelected(); row >= 0; row = ctrl.GetNextSelected()) {
            // The row goes before its object: a shown list may ask the rows' texts while one
            // is taken out.
            T* object = dynamic_cast<T*>(ctrl.GetItemData(row));
            ctrl.DeleteItem(row);
            if (object)
                RemoveObjectFromList(list, object);
            ++count;
        }
        ctrl.SetRedraw(true);
    }
    if (anchor > ctrl.GetItemCount() - 1)
        anchor = ctrl.GetItemCount() - 1;
    if (anchor >= 0)
        ctrl.SetItemState(anchor, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return count;
}

// Makes the target list hold copies of the objects that the source writes in its archive
// form (a list form: count, then the objects with their classes). Nothing happens without
// either. A source that does not read back as a list throws CArchiveException.
template <class S, class T> void CopyObjectsBySerializing(S* source, CObjectList<T>* target) {
    if (!source || !target)
        return;
    DeleteAllObjects(*target);
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    source->Serialize(out);
    CArchive in(buffer, CArchive::load);
    target->Serialize(in);
}

// True when the clipboard holds a block of the named format.
bool IsClipboardFormatNameAvailable(const std::string& formatName);

// Mode 0 copies the list to the clipboard under the format name (only when it holds at least
// one object); mode 1 pastes it back, appending the stored objects. False for another mode,
// no list, an empty name, a paste without data of that format, or data that does not read.
template <class T> bool ClipboardTransferObject(int mode, CObjectList<T>* list, const std::string& formatName) {
    if (!list || formatName.empty())
        return false;
    if (mode == 0) {
        if (list->IsEmpty())
            return false;
        std::vector<uint8_t> buffer;
        CArchive out(buffer, CArchive::store);
        list->Serialize(out);
        CClipboard::Current().SetData(formatName, buffer, true);
        return true;
    }
    if (mode != 1 || !IsClipboardFormatNameAvailable(formatName))
        return false;
    std::vector<uint8_t> buffer = CClipboard::Current().GetData(formatName);
    CObjectList<T> loaded;
    try {
        CArchive in(buffer, CArchive::load);
        loaded.Serialize(in);
    } catch (const CArchiveException&) {
        return false;
    }
    while (!loaded.IsEmpty())
        list->AddTail(loaded.Detach(0));
    return true;
}
