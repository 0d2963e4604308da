/*
 * Adds to the columns base what is special about radio buttons: the texts and XML names, one
 * control per slot and the two selection fields. A click stores the option's control ID as the
 * default selection, and RefreshSlot turns that ID back into the checked state.
 */
#include "screens/VRKScreenRadioButtons.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/VRKCtrlRadioButton.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenRadioButtons, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// A static inside the function is built at first use, so the constructor gets a complete spec
// however early it runs.
const CVRKNumberedScreenBase::CSlotSpec& RadioButtonsSpec() {
    static const CVRKNumberedScreenBase::CSlotSpec spec{
        .type = SCREEN_TYPE_RADIOBUTTONS,
        .capacity = CVRKScreenRadioButtons::kOptions,
        .countElement = "NumRadioButtons",
        .entryFormat = "Radio%d",
        .topDefault = "Please select one of the following options:",
        .bottomDefault = "",
        .topTextOwnsTab = true,
        .slotsBeforeBottomText = false,
        .messages = {{"IDS_CTRL_RADIO_BUTTON_%.2d", "Option %.2d", "Option %.2d"}},
    };
    return spec;
}
} // namespace

// The defaults are created here because a virtual call from a base constructor would not reach
// this class's slot overrides.
CVRKScreenRadioButtons::CVRKScreenRadioButtons() : CVRKColumnsScreenBase(RadioButtonsSpec(), {10, 0}) {
    CVRKScreenRadioButtons::CreateDefaults();
}

CVRKScreenBase* CVRKScreenRadioButtons::Create(bool) {
    return new CVRKScreenRadioButtons;
}

// Slots 0 to 31 map to the IDs 604 to 635; null when that control is missing or of another type.
CVRKCtrlRadioButton* CVRKScreenRadioButtons::OptionOf(int slot) const {
    return dynamic_cast<CVRKCtrlRadioButton*>(FindControl(kFirstOptionID + slot));
}

CVRKCtrlCheckable* CVRKScreenRadioButtons::GetSlotOption(int slot) const {
    return OptionOf(slot);
}

void CVRKScreenRadioButtons::AddSlotControls(int slot) {
    auto* option = NewSlotControl<CVRKCtrlRadioButton>(kFirstOptionID, slot, 0);
    option->SetChecked(false);
    option->SetGroup(1);
    option->SetRange(kFirstOptionID, kFirstOptionID + kOptions - 1);
    AddControl(option);
}

void CVRKScreenRadioButtons::ResetSlotControls(int slot) {
    ShowSlotControl(OptionOf(slot), slot, 0);
}

void CVRKScreenRadioButtons::RefreshSlot(int slot) {
    if (CVRKCtrlRadioButton* option = OptionOf(slot)) {
        option->SetText(GetSlotText(slot, 0));
        option->SetTabOrder(NextTabOrder());
        // The initial selection of -99 matches no option ID, so no option starts checked.
        option->SetChecked(option->GetID() == m_nDefaultSelection);
    }
}

const CFieldTable<CVRKScreenRadioButtons>& CVRKScreenRadioButtons::SelectionFields() {
    using C = CVRKScreenRadioButtons;
    // XML and archive share this table, so a field added here changes both formats.
    static const CFieldTable<C> fields = {
        {"DefaultSelection", &C::m_nDefaultSelection},
        {"Variable", &C::m_strVariable},
    };
    return fields;
}

void CVRKScreenRadioButtons::WriteOptionsXML(CXMLOutput out) {
    CVRKColumnsScreenBase::WriteOptionsXML(out);
    SelectionFields().WriteXML(out, *this);
}

void CVRKScreenRadioButtons::ReadOptionsXML(CQNXMLDocument& doc) {
    CVRKColumnsScreenBase::ReadOptionsXML(doc);
    SelectionFields().ReadXML(doc, *this);
}

void CVRKScreenRadioButtons::SerializeOptions(CArchive& ar) {
    CVRKColumnsScreenBase::SerializeOptions(ar);
    SelectionFields().Serialize(ar, *this);
}

// The option in slot 2 stores the text "606". Whatever the message was, it goes on to the footer's
// handler, which also accepts null.
void CVRKScreenRadioButtons::OnCtrlMessage(CScreenCtrlMsg* message) {
    if (message && message->m_nMsgID == CTRLMSG_CLICKED && message->m_nCtrlID >= kFirstOptionID &&
        message->m_nCtrlID < kFirstOptionID + kOptions) {
        auto* option = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(message->m_nCtrlID));
        if (option && option->IsEnabled() && option->GetChecked())
            SetProjectSessionVariable(m_strVariable, std::to_string(message->m_nCtrlID));
        m_nDefaultSelection = message->m_nCtrlID;
    }
    CVRKScreenNavigateBtnsBase::OnCtrlMessage(message);
}
