/*
 * Helpers that insert, deselect and select a list control's rows, matching objects by pointer, and
 * ask the current clipboard about a format.
 */
#include "common/ListFunctions.h"

void SetListItemObject(CListCtrl& ctrl, CObject* object, int row, int) {
    ctrl.InsertItem(row, object);
}

void DeselectAllListItems(CListCtrl& ctrl) {
    for (int i = 0; i < ctrl.GetItemCount(); ++i)
        ctrl.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void SelectListItemByObject(CListCtrl& ctrl, const CObject* object) {
    // No early exit, so duplicates are all selected and the last match is shown last; other rows
    // are not deselected here.
    for (int i = 0; i < ctrl.GetItemCount(); ++i)
        if (ctrl.GetItemData(i) == object) {
            ctrl.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ctrl.EnsureVisible(i);
        }
}

bool IsClipboardFormatNameAvailable(const std::string& formatName) {
    return CClipboard::Current().HasFormat(formatName);
}
