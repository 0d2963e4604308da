#include "screens/BuiltInControls.h"

#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlGroupBox.h"
#include "screens/VRKCtrlStaticText.h"

CVRKCtrlBase* CreateBuiltInControl(int type) {
    switch (type) {
    case CTRL_TYPE_BUTTON: return new CVRKCtrlButton;
    case CTRL_TYPE_STATICTEXT: return new CVRKCtrlStaticText;
    case CTRL_TYPE_GROUPBOX: return new CVRKCtrlGroupBox;
    default: return nullptr;
    }
}
