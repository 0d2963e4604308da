/*
 * Shows languages as rows whose item data is the pointer to the description. GetItemText derives
 * the cell text from that pointer, and GetSelectedLanguages turns selected rows back into
 * pointers. The rows do not own the descriptions, so whoever drops one must clear or refill the
 * list around it.
 */
#include "model/document/ui/LanguagesListCtrl.h"

#include "model/base/VRKLanguageMap.h"
#include "platform/ObjectList.h"

CLanguagesListCtrl::CLanguagesListCtrl(QWidget* parent) : CQtListCtrl(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The column numbers are the ones GetItemText switches on.
    InsertColumn(0, "Language", 78);
    InsertColumn(1, "Default", 53);
    InsertColumn(2, "Language File", 312);
}

void CLanguagesListCtrl::Fill(const CObjectList<CVRKLanguageMap>& languages) {
    DeleteAllItems();
    for (const auto& language : languages)
        InsertItem(GetItemCount(), language.get());
}

std::vector<CVRKLanguageMap*> CLanguagesListCtrl::GetSelectedLanguages() const {
    std::vector<CVRKLanguageMap*> selected;
    for (int row = GetNextSelected(); row >= 0; row = GetNextSelected(row))
        if (auto* language = dynamic_cast<CVRKLanguageMap*>(GetItemData(row)))
            selected.push_back(language);
    return selected;
}

void CLanguagesListCtrl::SelectAll() {
    // The mask limits the change to the selected bit, so the focus stays where it was.
    for (int row = 0; row < GetItemCount(); ++row)
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void CLanguagesListCtrl::DeselectAll() {
    for (int row = 0; row < GetItemCount(); ++row)
        SetItemState(row, 0, LVIS_SELECTED);
}

std::string CLanguagesListCtrl::GetItemText(CObject* data, int column) const {
    const auto* language = dynamic_cast<const CVRKLanguageMap*>(data);
    if (!language)
        return {};
    switch (column) {
    case 0:
        return language->m_strName;
    case 1:
        return language->m_nDefault ? "TRUE" : "";
    case 2:
        // An empty path is a valid state and gets a note instead of a blank cell.
        return language->m_strMsgFile.empty() ? "[Same as Default Language]" : language->m_strMsgFile;
    default:
        return {};
    }
}
