/*
 * Supplies the cell texts of the element lists and saves their state for undo. Each list turns its
 * record into text by the column's caption, and labels are looked up through the shared language
 * manager. The base class also passes selection and double clicks on as signals and stores the
 * message tables behind the rows in each snapshot.
 */
#include "screenedit/ui/ElementListCtrl.h"

#include "model/base/StaticLanguageManager.h"
#include "screenedit/ComboElement.h"
#include "screenedit/EditElement.h"
#include "screenedit/RadioElement.h"
#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"

#include <optional>

std::string CElementListCtrl::MessageText(const std::string& id) const {
    return m_pLanguageManager ? m_pLanguageManager->GetMessage(id) : std::string();
}

void CElementListCtrl::OnSelectionChanged() { emit selectionNotified(); }

void CElementListCtrl::OnItemDoubleClick(int row, CObject* record) { emit itemActivated(row, record); }

// Storing and loading must read and write in the same order: rows first, then tables. The manager
// must therefore be the same for both, since without one no tables are stored.
void CElementListCtrl::SerializeState(CArchive& ar) {
    CManagerListCtrl::SerializeState(ar);
    CObjectList<CVRKLanguageFile>* tables = m_pLanguageManager ? m_pLanguageManager->GetLanguageList() : nullptr;
    if (!tables)
        return;
    if (ar.IsStoring()) {
        tables->Serialize(ar);
        return;
    }
    // The manager's selected table goes with the old tables: the same language is selected
    // again among the loaded ones, so the labels never read a deleted table.
    std::optional<CVRKLanguageMap> selected;
    // Keeps a copy of the language rather than the table pointer, because the table itself is
    // about to be removed.
    if (const CVRKLanguageFile* table = m_pLanguageManager->GetSelectedLanguage())
        selected = table->m_language;
    m_pLanguageManager->SetSelectedLanguage(nullptr);
    tables->RemoveAll();
    tables->Serialize(ar);
    // If nothing was selected before, or no tables were loaded, the selection stays cleared.
    if (selected && !tables->IsEmpty())
        m_pLanguageManager->SelectLanguage(selected->m_nPrimary, selected->m_secondary);
}

// The column number is ignored and the caption decides, so the captions must match these strings
// exactly. A record of another class or an unknown caption gives an empty cell.
std::string CButtonInfoListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const auto* button = dynamic_cast<const CButtonTextInfo*>(record);
    if (!button)
        return {};
    if (caption == "ID")
        return FormatIndexed("CTRL_BUTTON_%.2d", button->m_nID + 1);
    if (caption == "Label")
        return MessageText(button->m_strButtonText);
    if (caption == "Description")
        return MessageText(button->m_strStaticText);
    return {};
}

std::string CCheckBoxInfoListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const auto* box = dynamic_cast<const CCheckBoxInfo*>(record);
    if (!box)
        return {};
    if (caption == "ID")
        return FormatIndexed("CTRL_CHECK_BOX_%.2d", box->m_nID + 1);
    if (caption == "Label")
        return MessageText(box->m_strLocCaption);
    // The variable is shown as stored; only the label is a message ID that needs the language
    // lookup.
    if (caption == "Lua Variable")
        return box->m_strVariable;
    return {};
}

std::string CComboElementsListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const auto* combo = dynamic_cast<const CComboElement*>(record);
    if (!combo)
        return {};
    if (caption == "ID")
        return FormatIndexed("CTRL_COMBOBOX_%.2d", combo->m_nID + 1);
    if (caption == "Label")
        return MessageText(combo->m_strCaption);
    if (caption == "Session Variable")
        return combo->m_strVariable;
    return {};
}

std::string CEditElementsListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const auto* edit = dynamic_cast<const CEditElement*>(record);
    if (!edit)
        return {};
    if (caption == "ID")
        return FormatIndexed("CTRL_EDIT_%.2d", edit->m_nID + 1);
    if (caption == "Label")
        return MessageText(edit->m_strLabelText);
    if (caption == "Session Variable")
        return edit->m_strVariable;
    return {};
}

// Radio elements have no variable column, so a caption other than these two gives an empty cell.
std::string CRadioElementsListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const auto* radio = dynamic_cast<const CRadioElement*>(record);
    if (!radio)
        return {};
    if (caption == "ID")
        return FormatIndexed("CTRL_RADIO_BUTTON_%.2d", radio->m_nID + 1);
    if (caption == "Label")
        return MessageText(radio->m_strCaption);
    return {};
}
