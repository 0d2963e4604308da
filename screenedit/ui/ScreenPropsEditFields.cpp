/*
 * Carries edit field settings between the screen's controls, the records of the page's list and a
 * modal dialog. Each slot is a trio of label, box and button, and a record is read or written only
 * when all three exist. Message IDs in a record are derived from its slot, while flags, variable
 * and layout values are copied from and to the controls. The dialog works on copies, so a
 * cancelled add yields no record and a cancelled edit leaves the record as it was.
 */
#include "screenedit/ui/ScreenPropsEditFields.h"

#include "screenedit/ui/ScreenEditFieldProps.h"
#include "screens/VRKCtrlEditField.h"

namespace {

constexpr const char* kLabelFormat = "IDS_CTRL_STATICTEXT_LABEL_%02d";
constexpr const char* kButtonFormat = "IDS_CTRL_BUTTON_%02d";
constexpr const char* kTextFormat = "IDS_CTRL_EDIT_%02d";
// The precision in %.2d pads these numbers just as %02d does: 1 becomes 01 and 12 stays 12.
constexpr const char* kMaskFormat = "IDS_CTRL_EDIT_MASK_%.2d";
constexpr const char* kPlaceholderFormat = "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d";

// Lists the same five formats that Renumber fills in; a change to one must be matched in the
// other.
const SElementListSpec kEditFieldsSpec = {
    "Edit fields",
    CVRKScreenEditFields::kFields,
    "VRK7_CB_EDIT_FIELDS",
    "EditField",
    {kLabelFormat, kButtonFormat, kTextFormat, kMaskFormat, kPlaceholderFormat},
    "EDIT_FIELD_SCREEN_PROPERTIES",
    "EditFieldsList",
    {"ID", "Label", "Session Variable"},
    {163, 164, 163},
    {"Add an edit field", "Remove selected edit field(s)", "Edit selected edit field", "Move selected edit field up",
     "Move selected edit field down"},
};

// Copies the settings but none of the message IDs. The dialog learns its slot from m_nNumber, and
// the callers set its screen separately.
void ToDialog(const CEditElement& record, CScreenEditFieldProps& dialog) {
    dialog.m_nNumber = record.m_nID;
    dialog.m_nEnabled = record.m_bEnabled;
    dialog.m_nShowButton = record.m_bShowButton;
    dialog.m_nVisible = record.m_bVisible;
    dialog.m_strVariable = record.m_strVariable;
    dialog.m_nInputStyle = record.m_nInputStyle;
    dialog.m_nAlignment = record.m_nAlignment;
    dialog.m_nStartNewRow = record.m_nStartNewRow;
    dialog.m_nColumns = record.m_nColumns;
}

// The slot number and message IDs are left out on purpose of the copy back, so a record keeps its
// place whatever the dialog did.
void FromDialog(const CScreenEditFieldProps& dialog, CEditElement& record) {
    record.m_bEnabled = uint8_t(dialog.m_nEnabled);
    record.m_bShowButton = uint8_t(dialog.m_nShowButton);
    record.m_bVisible = uint8_t(dialog.m_nVisible);
    record.m_strVariable = dialog.m_strVariable;
    // Negative choices are stored as 0, so -1 becomes 0 and 2 stays 2. The row and column values
    // below are taken over as they are.
    record.m_nInputStyle = std::max(dialog.m_nInputStyle, 0);
    record.m_nAlignment = std::max(dialog.m_nAlignment, 0);
    record.m_nStartNewRow = dialog.m_nStartNewRow;
    record.m_nColumns = dialog.m_nColumns;
}

} // namespace

CScreenPropsEditFields::CScreenPropsEditFields(CVRKScreenEditFields* screen)
    : CElementListPageOf(kEditFieldsSpec, new CEditElementsListCtrl, screen), m_pFields(screen) {}

CVRKCtrlEditField* CScreenPropsEditFields::FindField(int index) const {
    // Testing label and button first means that a returned box vouches for both, and callers use
    // them without a null test. The cast adds a check of its own: a control of another class under
    // the box's ID also gives null.
    if (!m_pFields->FindControl(CVRKScreenEditFields::kFirstLabelID + index) ||
        !m_pFields->FindControl(CVRKScreenEditFields::kFirstButtonID + index))
        return nullptr;
    return dynamic_cast<CVRKCtrlEditField*>(m_pFields->FindControl(CVRKScreenEditFields::kFirstEditID + index));
}

// IndexOf reads the slot from m_nID, so the number and the five message IDs must change together.
// Index 0 gives IDS_CTRL_EDIT_01, index 31 gives IDS_CTRL_EDIT_32.
void CScreenPropsEditFields::Renumber(CEditElement& record, int index) const {
    record.m_nID = index;
    record.m_strLabelText = FormatIndexed(kLabelFormat, index + 1);
    record.m_strButtonText = FormatIndexed(kButtonFormat, index + 1);
    record.m_strDefaultText = FormatIndexed(kTextFormat, index + 1);
    record.m_strMask = FormatIndexed(kMaskFormat, index + 1);
    record.m_strPlaceholder = FormatIndexed(kPlaceholderFormat, index + 1);
}

std::unique_ptr<CEditElement> CScreenPropsEditFields::RecordFromScreen(int index) const {
    const CVRKCtrlEditField* field = FindField(index);
    if (!field)
        return nullptr;
    auto record = std::make_unique<CEditElement>();
    Renumber(*record, index);
    record->m_bEnabled = uint8_t(field->IsEnabled());
    record->m_bVisible = uint8_t(field->IsVisible());
    record->m_strVariable = field->GetVariable();
    record->m_nInputStyle = field->GetMode();
    record->m_nAlignment = field->GetTextAlign();
    record->m_nStartNewRow = field->GetStartNewRow();
    record->m_nColumns = field->GetSizeColumns();
    // Whether the button is wanted is read from the visible flag of the button itself, not from
    // the box.
    record->m_bShowButton = uint8_t(m_pFields->FindControl(CVRKScreenEditFields::kFirstButtonID + index)->IsVisible());
    return record;
}

void CScreenPropsEditFields::RecordToScreen(const CEditElement& record) {
    CVRKCtrlEditField* field = FindField(record.m_nID);
    if (!field)
        return;
    CVRKCtrlBase* label = m_pFields->FindControl(CVRKScreenEditFields::kFirstLabelID + record.m_nID);
    CVRKCtrlBase* button = m_pFields->FindControl(CVRKScreenEditFields::kFirstButtonID + record.m_nID);
    // The enabled flag is common to all three controls. Visibility is set one by one below because
    // the button has a further condition.
    for (CVRKCtrlBase* control : {static_cast<CVRKCtrlBase*>(field), label, button})
        control->SetEnabled(record.m_bEnabled);
    field->SetVisible(record.m_bVisible);
    label->SetVisible(record.m_bVisible);
    // The button shows only beside a field that shows and wants it.
    button->SetVisible(record.m_bVisible && record.m_bShowButton);
    field->SetVariable(record.m_strVariable);
    field->SetMode(record.m_nInputStyle);
    field->SetTextAlign(record.m_nAlignment);
    field->SetStartNewRow(record.m_nStartNewRow);
    field->SetSizeColumns(record.m_nColumns);
}

std::unique_ptr<CEditElement> CScreenPropsEditFields::RunAddDialog(int index) {
    // A new field starts from what its controls hold, the input style from the box's Mode as
    // every later load and save reads it.
    std::unique_ptr<CEditElement> record = RecordFromScreen(index);
    if (!record)
        return nullptr;
    // The slot's controls may be disabled or hidden, so these two values are overridden for a new
    // field.
    record->m_bEnabled = 1;
    record->m_bVisible = 1;
    CScreenEditFieldProps dialog(this);
    ToDialog(*record, dialog);
    dialog.m_pScreen = m_pFields;
    if (dialog.DoModal() != IDOK)
        return nullptr;
    // The result exists only as a record at this point; this function writes nothing to the
    // screen's controls.
    FromDialog(dialog, *record);
    return record;
}

bool CScreenPropsEditFields::RunEditDialog(CEditElement& record) {
    CScreenEditFieldProps dialog(this);
    ToDialog(record, dialog);
    dialog.m_pScreen = m_pFields;
    if (dialog.DoModal() != IDOK)
        return false;
    FromDialog(dialog, record);
    return true;
}
