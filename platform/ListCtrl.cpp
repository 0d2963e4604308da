/*
 * Walks the rows in order through the virtual accessors, keeping no selection state, so each call
 * costs a scan.
 */
#include "platform/ListCtrl.h"

int CListCtrl::GetSelectedCount() const {
    int count = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED))
            ++count;
    return count;
}

int CListCtrl::GetNextSelected(int after) const {
    for (int i = after + 1; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED))
            return i;
    return -1;
}
