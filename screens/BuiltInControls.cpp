/*
 * Turns a control type code into a new object of the matching class, left as its default
 * constructor makes it. The object comes from plain new and is returned as a bare pointer, so the
 * caller has to take charge of deleting it.
 */
#include "screens/BuiltInControls.h"

#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlGroupBox.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKCtrlProgressBar.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKCtrlSlideShow.h"
#include "screens/VRKCtrlStaticText.h"

CVRKCtrlBase* CreateBuiltInControl(int type) {
    switch (type) {
    case CTRL_TYPE_BUTTON: return new CVRKCtrlButton;
    case CTRL_TYPE_STATICTEXT: return new CVRKCtrlStaticText;
    case CTRL_TYPE_GROUPBOX: return new CVRKCtrlGroupBox;
    case CTRL_TYPE_CHECKBOX: return new CVRKCtrlCheckBox;
    case CTRL_TYPE_RADIOBUTTON: return new CVRKCtrlRadioButton;
    case CTRL_TYPE_LISTBOX: return new CVRKCtrlListBox;
    case CTRL_TYPE_PROGRESSBAR: return new CVRKCtrlProgressBar;
    case CTRL_TYPE_COMBOBOX: return new CVRKCtrlComboBox;
    case CTRL_TYPE_EDIT: return new CVRKCtrlEditField;
    case CTRL_TYPE_SCROLLTEXT: return new CVRKCtrlScrollingText;
    case CTRL_TYPE_SLIDESHOW: return new CVRKCtrlSlideShow;
    case CTRL_TYPE_PACKAGETREE: return new CVRKCtrlSelectPackageTree;
    // Null is the only sign of an unknown code, with no exception or message, so a reader has to
    // test the result before using it. A new control class needs its own case above.
    default: return nullptr;
    }
}
