/*
 * Supplies the check box part of a numbered screen whose layout comes from the columns base class.
 * The constructor passes on the slot description, and the hooks then create, reset and refresh one
 * check box per slot, found again by its control ID. CCheckBoxInfo carries the settings of a
 * single box to and from the archive and XML through one field table.
 */
#include "screens/VRKScreenCheckBoxes.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "screens/VRKCtrlCheckBox.h"

VRK_IMPLEMENT_SERIAL(CCheckBoxInfo, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
VRK_IMPLEMENT_SERIAL(CVRKScreenCheckBoxes, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// Each slot has a single message, which is why the hooks below pass message number 0.
const CVRKNumberedScreenBase::CSlotSpec& CheckBoxesSpec() {
    static const CVRKNumberedScreenBase::CSlotSpec spec{
        .type = SCREEN_TYPE_CHECKBOXES,
        .capacity = CVRKScreenCheckBoxes::kBoxes,
        .countElement = "NumCheckBoxes",
        .entryFormat = "Check%d",
        .topDefault = "Please select from the following options: ",
        .bottomDefault = "Note: You may select as many options as you want.\r\n",
        .topTextOwnsTab = false,
        .slotsBeforeBottomText = true,
        .messages = {{"IDS_CTRL_CHECK_BOX_%.2d", "Option %.2d", "Option %.2d"}},
    };
    return spec;
}
} // namespace

const CFieldTable<CCheckBoxInfo>& CCheckBoxInfo::Fields() {
    using C = CCheckBoxInfo;
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"ID", &C::m_nID},
        {"LocCaption", &C::m_strLocCaption},
        {"Variable", &C::m_strVariable},
        {"Enabled", &C::m_nEnabled},
        {"Visible", &C::m_nVisible},
        {"Checked", &C::m_nChecked},
    };
    return fields;
}

void CCheckBoxInfo::Serialize(CArchive& ar) { Fields().Serialize(ar, *this); }

bool CCheckBoxInfo::WriteXML(CXMLOutput out) const {
    out.Open("CheckBox");
    Fields().WriteXML(out, *this);
    out.Close();
    return true;
}

bool CCheckBoxInfo::ReadXML(CQNXMLDocument& doc) {
    // Another element is left unread, with the cursor and the fields unchanged, and still gives
    // true.
    if (doc.GetChildElementName() != "CheckBox")
        return true;
    doc.EnterElement();
    Fields().ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}

CVRKScreenCheckBoxes::CVRKScreenCheckBoxes() : CVRKColumnsScreenBase(CheckBoxesSpec(), {0, 5}) {
    CVRKScreenCheckBoxes::CreateDefaults();
}

CVRKScreenBase* CVRKScreenCheckBoxes::Create(bool) { return new CVRKScreenCheckBoxes; }

// Null both when no control has the ID and when the control is of another kind, so callers must
// test the result.
CVRKCtrlCheckBox* CVRKScreenCheckBoxes::BoxOf(int slot) const {
    return dynamic_cast<CVRKCtrlCheckBox*>(FindControl(kFirstBoxID + slot));
}

CVRKCtrlCheckable* CVRKScreenCheckBoxes::GetSlotOption(int slot) const {
    return BoxOf(slot);
}

void CVRKScreenCheckBoxes::AddSlotControls(int slot) {
    auto* box = NewSlotControl<CVRKCtrlCheckBox>(kFirstBoxID, slot, 0);
    // Variable names count from 1 while slots count from 0: slot 0 gets "check01".
    box->SetVariable(FormatIndexed("check%.2d", slot + 1));
    AddControl(box);
}

void CVRKScreenCheckBoxes::ResetSlotControls(int slot) {
    ShowSlotControl(BoxOf(slot), slot, 0);
}

// A slot without a box takes no tab number, so the boxes that follow move up.
void CVRKScreenCheckBoxes::RefreshSlot(int slot) {
    if (CVRKCtrlCheckBox* box = BoxOf(slot)) {
        box->SetText(GetSlotText(slot, 0));
        box->SetTabOrder(NextTabOrder());
    }
}
