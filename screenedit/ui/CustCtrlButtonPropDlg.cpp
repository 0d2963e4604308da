/*
 * One dialog serves three kinds of control: the control's type picks the help topic, while the
 * base class handles the text and the Visible and Enabled boxes.
 */
#include "screenedit/ui/CustCtrlButtonPropDlg.h"

#include "screens/VRKCtrlBase.h"

namespace {

const char* HelpTopicOf(int type) {
    switch (type) {
    case CTRL_TYPE_RADIOBUTTON: return "CUSTOM_RADIO_BUTTON_PROPERTIES";
    case CTRL_TYPE_GROUPBOX: return "CUSTOM_GROUP_BOX_PROPERTIES";
    default: return "CUSTOM_BUTTON_PROPERTIES";
    }
}

} // namespace

CCustCtrlButtonPropDlg::CCustCtrlButtonPropDlg(CVRKCtrlBase& control, CVRKScreenBase* screen, QWidget* parent)
    : CCustCtrlPropDlg(control, screen, HelpTopicOf(control.GetType()), true, parent) {
    AddTextBox("Button text:", "");
}
