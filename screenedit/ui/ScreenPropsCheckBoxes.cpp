/*
 * Fits the shared element-list page to the check boxes of one screen. Records carry a box's index,
 * caption ID, variable and three states; dialogs work on copies of these, and RecordToScreen puts
 * the result on the control. A control is looked up by its index and used only if it really is a
 * CVRKCtrlCheckBox. The column settings belong to the screen as a whole and bypass the records.
 */
#include "screenedit/ui/ScreenPropsCheckBoxes.h"

#include "screenedit/ui/ScreenCheckBoxProps.h"
#include "screens/VRKCtrlCheckBox.h"

namespace {

constexpr const char* kLabelFormat = "IDS_CTRL_CHECK_BOX_%02d";

const SElementListSpec kCheckBoxesSpec = {
    "Check boxes",
    CVRKScreenCheckBoxes::kBoxes,
    "VRK7_CB_CHECK_BOXES",
    "CheckBox",
    {kLabelFormat},
    "CHECK_BOXES_SCREEN_PROPERTIES",
    "CheckBoxList",
    {"ID", "Label", "Lua Variable"},
    {125, 106, 79},
    {"Add a check box", "Remove selected check box", "Edit selected check box", "Move selected check box up",
     "Move selected check box down"},
};

} // namespace

CScreenPropsCheckBoxes::CScreenPropsCheckBoxes(CVRKScreenCheckBoxes* screen)
    : CElementListPageOf(kCheckBoxesSpec, new CCheckBoxInfoListCtrl, screen), m_pBoxes(screen) {
    AddColumnOptions(m_nCols, m_nDistribute);
}

// The index and caption ID follow the new position, while variable and states stay with the
// record: moved to index 4, it gets IDS_CTRL_CHECK_BOX_05 and keeps its variable.
void CScreenPropsCheckBoxes::Renumber(CCheckBoxInfo& record, int index) const {
    record.m_nID = index;
    record.m_strLocCaption = FormatIndexed(kLabelFormat, index + 1);
}

std::unique_ptr<CCheckBoxInfo> CScreenPropsCheckBoxes::RecordFromScreen(int index) const {
    auto* box = dynamic_cast<CVRKCtrlCheckBox*>(m_pBoxes->FindControl(CVRKScreenCheckBoxes::kFirstBoxID + index));
    // The cast of a null pointer is null too, so this one test covers both a missing control and
    // one of another class.
    if (!box)
        return nullptr;
    auto record = std::make_unique<CCheckBoxInfo>();
    Renumber(*record, index);
    record->m_strVariable = box->GetVariable();
    record->m_nEnabled = box->IsEnabled();
    record->m_nVisible = box->IsVisible();
    record->m_nChecked = box->GetChecked();
    return record;
}

void CScreenPropsCheckBoxes::RecordToScreen(const CCheckBoxInfo& record) {
    auto* box = dynamic_cast<CVRKCtrlCheckBox*>(m_pBoxes->FindControl(CVRKScreenCheckBoxes::kFirstBoxID + record.m_nID));
    if (!box)
        return;
    box->SetVisible(record.m_nVisible);
    box->SetEnabled(record.m_nEnabled);
    box->SetChecked(record.m_nChecked);
    box->SetVariable(record.m_strVariable);
}

std::unique_ptr<CCheckBoxInfo> CScreenPropsCheckBoxes::RunAddDialog(int index) {
    auto* box = dynamic_cast<CVRKCtrlCheckBox*>(m_pBoxes->FindControl(CVRKScreenCheckBoxes::kFirstBoxID + index));
    if (!box)
        return nullptr;
    CScreenCheckBoxProps dialog(this);
    dialog.m_nNumber = index;
    dialog.m_pScreen = m_pBoxes;
    // A new entry starts with the variable and checked state the control already holds, but as
    // visible and enabled whatever the control says, so a box that was hidden while out of use is
    // offered as shown.
    dialog.m_nChecked = box->GetChecked();
    dialog.m_strVariable = box->GetVariable();
    dialog.m_nVisible = 1;
    dialog.m_nEnabled = 1;
    if (dialog.DoModal() != IDOK)
        return nullptr;
    auto record = std::make_unique<CCheckBoxInfo>();
    Renumber(*record, index);
    record->m_strVariable = dialog.m_strVariable;
    // Negative states are stored as 0: -1 becomes 0, while 0 and 1 stay as they are.
    record->m_nChecked = std::max(dialog.m_nChecked, 0);
    record->m_nVisible = dialog.m_nVisible;
    record->m_nEnabled = dialog.m_nEnabled;
    return record;
}

bool CScreenPropsCheckBoxes::RunEditDialog(CCheckBoxInfo& record) {
    CScreenCheckBoxProps dialog(this);
    dialog.m_nNumber = record.m_nID;
    dialog.m_pScreen = m_pBoxes;
    // Starts from the record, not from the control as adding does, so that changes not yet written
    // to the screen appear in the dialog.
    dialog.m_nChecked = record.m_nChecked;
    dialog.m_strVariable = record.m_strVariable;
    dialog.m_nVisible = record.m_nVisible;
    dialog.m_nEnabled = record.m_nEnabled;
    if (dialog.DoModal() != IDOK)
        return false;
    record.m_strVariable = dialog.m_strVariable;
    record.m_nChecked = std::max(dialog.m_nChecked, 0);
    record.m_nVisible = dialog.m_nVisible;
    record.m_nEnabled = dialog.m_nEnabled;
    return true;
}

// A load has to come before the first save, or the save would replace the screen's column settings
// with the members' initial values.
void CScreenPropsCheckBoxes::ExchangeScreenValues(bool save) {
    if (save) {
        m_pBoxes->SetCols(m_nCols);
        m_pBoxes->SetDistribute(m_nDistribute);
    } else {
        m_nCols = m_pBoxes->GetCols();
        m_nDistribute = m_pBoxes->GetDistribute();
    }
}
