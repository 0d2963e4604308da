/*
 * Moves combo box settings between the controls of a screen, the records of the page's list and a
 * modal settings dialog. A record is built from the controls of its slot, handed to the dialog,
 * and filled from it again only on OK; writing a record back sets the combo box and its label
 * together. Texts are not copied on these paths: a record holds message IDs worked out from its
 * slot, so renumbering it ties it to another slot's texts.
 */
#include "screenedit/ui/ScreenPropsComboBoxes.h"

#include "screenedit/ui/ScreenComboBoxProps.h"
#include "screens/VRKCtrlComboBox.h"

namespace {

constexpr const char* kLabelFormat = "IDS_CTRL_STATICTEXT_LABEL_%02d";
constexpr const char* kDefaultFormat = "IDS_CTRL_COMBOBOX_%02d_DEFAULT";
constexpr const char* kItemsFormat = "IDS_CTRL_COMBOBOX_%02d_ITEMS";

// The three message formats are the ones Renumber fills in, so the two places must be kept in
// step.
const SElementListSpec kComboBoxesSpec = {
    "Combo boxes",
    CVRKScreenComboBoxes::kElements,
    "VRK7_CB_COMBO_BOXES",
    "ComboBox",
    {kLabelFormat, kDefaultFormat, kItemsFormat},
    "COMBO_BOXES_SCREEN_PROPERTIES",
    "ComboBoxesList",
    {"ID", "Label", "Session Variable"},
    {163, 164, 163},
    {"Add a combo box", "Remove selected combo box(es)", "Edit selected combo box", "Move selected combo box up",
     "Move selected combo box down"},
};

// The dialog's settings from a record, and back.
void ToDialog(const CComboElement& record, CScreenComboBoxProps& dialog) {
    // The number goes to the dialog only; FromDialog does not write it back, so editing cannot
    // move a record to another slot.
    dialog.m_nNumber = record.m_nID;
    dialog.m_nEnabled = record.m_bEnabled;
    dialog.m_nVisible = record.m_bVisible;
    dialog.m_strVariable = record.m_strVariable;
    dialog.m_nSort = record.m_bSorted;
    dialog.m_nLines = record.m_nLines;
    dialog.m_nComboType = record.m_nComboType;
}

void FromDialog(const CScreenComboBoxProps& dialog, CComboElement& record) {
    record.m_bEnabled = uint8_t(dialog.m_nEnabled);
    record.m_bVisible = uint8_t(dialog.m_nVisible);
    record.m_strVariable = dialog.m_strVariable;
    record.m_bSorted = uint8_t(dialog.m_nSort);
    record.m_nLines = dialog.m_nLines;
    // A negative type is stored as 0: -1 becomes 0, while 2 stays 2.
    record.m_nComboType = std::max(dialog.m_nComboType, 0);
}

} // namespace

CScreenPropsComboBoxes::CScreenPropsComboBoxes(CVRKScreenComboBoxes* screen)
    : CElementListPageOf(kComboBoxesSpec, new CComboElementsListCtrl, screen), m_pCombos(screen) {}

CVRKCtrlComboBox* CScreenPropsComboBoxes::FindCombo(int index) const {
    if (!m_pCombos->FindControl(CVRKScreenComboBoxes::kFirstLabelID + index))
        return nullptr;
    // The cast also gives null when the control with this ID is no combo box, so callers test one
    // pointer and may then use the label unchecked.
    return dynamic_cast<CVRKCtrlComboBox*>(m_pCombos->FindControl(CVRKScreenComboBoxes::kFirstComboID + index));
}

void CScreenPropsComboBoxes::Renumber(CComboElement& record, int index) const {
    // Slots count from 0 and message IDs from 1: index 0 gives IDS_CTRL_STATICTEXT_LABEL_01, index
    // 3 gives IDS_CTRL_COMBOBOX_04_ITEMS.
    record.m_nID = index;
    record.m_strCaption = FormatIndexed(kLabelFormat, index + 1);
    record.m_strDefaultText = FormatIndexed(kDefaultFormat, index + 1);
    record.m_strItems = FormatIndexed(kItemsFormat, index + 1);
}

std::unique_ptr<CComboElement> CScreenPropsComboBoxes::RecordFromScreen(int index) const {
    const CVRKCtrlComboBox* combo = FindCombo(index);
    if (!combo)
        return nullptr;
    auto record = std::make_unique<CComboElement>();
    Renumber(*record, index);
    record->m_bEnabled = uint8_t(combo->IsEnabled());
    record->m_bVisible = uint8_t(combo->IsVisible());
    record->m_strVariable = combo->GetVariable();
    record->m_bSorted = uint8_t(combo->GetSorted());
    record->m_nLines = combo->GetLines();
    record->m_nComboType = combo->GetComboType();
    return record;
}

void CScreenPropsComboBoxes::RecordToScreen(const CComboElement& record) {
    CVRKCtrlComboBox* combo = FindCombo(record.m_nID);
    if (!combo)
        return;
    CVRKCtrlBase* label = m_pCombos->FindControl(CVRKScreenComboBoxes::kFirstLabelID + record.m_nID);
    // The label takes the same two flags, so no caption stays behind when its combo box is hidden.
    // The cast gives both entries one type, which the braced list needs.
    for (CVRKCtrlBase* control : {static_cast<CVRKCtrlBase*>(combo), label}) {
        control->SetVisible(record.m_bVisible);
        control->SetEnabled(record.m_bEnabled);
    }
    combo->SetVariable(record.m_strVariable);
    combo->SetSorted(record.m_bSorted);
    combo->SetLines(record.m_nLines);
    combo->SetComboType(record.m_nComboType);
}

std::unique_ptr<CComboElement> CScreenPropsComboBoxes::RunAddDialog(int index) {
    std::unique_ptr<CComboElement> record = RecordFromScreen(index);
    if (!record)
        return nullptr;
    // The controls of the slot may be hidden or disabled, so a new combo box starts enabled and
    // visible whatever they hold.
    record->m_bEnabled = 1;
    record->m_bVisible = 1;
    CScreenComboBoxProps dialog(this);
    ToDialog(*record, dialog);
    dialog.m_pScreen = m_pCombos;
    if (dialog.DoModal() != IDOK)
        return nullptr;
    FromDialog(dialog, *record);
    return record;
}

bool CScreenPropsComboBoxes::RunEditDialog(CComboElement& record) {
    CScreenComboBoxProps dialog(this);
    ToDialog(record, dialog);
    dialog.m_pScreen = m_pCombos;
    if (dialog.DoModal() != IDOK)
        return false;
    // Reached only on OK; after a cancel the record is unchanged, since the dialog worked on its
    // own copies.
    FromDialog(dialog, record);
    return true;
}
