/*
 * Picks the property dialog that fits a control's type, runs it modally and reports whether it was
 * confirmed, cancelled or does not exist. Most types go through RunAndApply, which changes the
 * control only after OK. The slide show follows the same steps written out, and the package tree
 * dialog is run without an apply step.
 */
#include "screenedit/ui/CustomCtrlPropDialogs.h"

#include "screenedit/ui/CustCtrlButtonPropDlg.h"
#include "screenedit/ui/CustCtrlCheckBoxPropDlg.h"
#include "screenedit/ui/CustCtrlComboBoxPropDlg.h"
#include "screenedit/ui/CustCtrlEditFieldPropDlg.h"
#include "screenedit/ui/CustCtrlListBoxPropDlg.h"
#include "screenedit/ui/CustCtrlProgressBarPropDlg.h"
#include "screenedit/ui/CustCtrlScrollingTextPropDlg.h"
#include "screenedit/ui/CustCtrlSelectPackagesPropDlg.h"
#include "screenedit/ui/CustCtrlSlideShowPropDlg.h"
#include "screenedit/ui/CustCtrlStaticTextPropDlg.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlListBox.h"
#include "screens/VRKCtrlProgressBar.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKCtrlSelectPackageTree.h"
#include "screens/VRKCtrlSlideShow.h"
#include "screens/VRKCtrlStaticText.h"

namespace {

// Runs the dialog and, after OK, applies it to the control.
template <class Dialog, class Control>
int RunAndApply(Control& control, CVRKScreenBase& screen, QWidget* parent) {
    // The dialog lives on the stack until the function returns, so its values are still there for
    // ApplyToControl after the window has closed. Callers name the dialog class; the control class
    // is deduced from the argument.
    Dialog dialog(control, &screen, parent);
    if (dialog.DoModal() != IDOK)
        return kCustomCtrlDialogCancel;
    dialog.ApplyToControl(control);
    return kCustomCtrlDialogOK;
}

} // namespace

int ShowCustomCtrlPropDialog(CVRKCtrlBase& control, CVRKScreenBase& screen, const CObjectList<CVRKPackage>* packages,
                             QWidget* parent) {
    // The casts below are unchecked: a control must report the type of its real class. A new type
    // needs a case here with the matching cast.
    switch (control.GetType()) {
    case CTRL_TYPE_PACKAGETREE: {
        // This dialog stores its tree itself on OK.
        CCustCtrlSelectPackagesPropDlg dialog(static_cast<CVRKCtrlSelectPackageTree&>(control), &screen, packages,
                                              parent);
        // Only the result is translated here; calling an apply step as the other cases do would
        // not fit this dialog.
        return dialog.DoModal() == IDOK ? kCustomCtrlDialogOK : kCustomCtrlDialogCancel;
    }
    case CTRL_TYPE_SLIDESHOW: {
        auto& show = static_cast<CVRKCtrlSlideShow&>(control);
        CCustCtrlSlideShowPropDlg dialog(show, &screen, parent);
        if (dialog.DoModal() != IDOK)
            return kCustomCtrlDialogCancel;
        dialog.ApplyToControl(show);
        return kCustomCtrlDialogOK;
    }
    case CTRL_TYPE_BUTTON:
    case CTRL_TYPE_RADIOBUTTON:
    // These three types share one dialog, which takes the control through its base reference, so
    // no cast is needed.
    case CTRL_TYPE_GROUPBOX: return RunAndApply<CCustCtrlButtonPropDlg>(control, screen, parent);
    case CTRL_TYPE_STATICTEXT:
        return RunAndApply<CCustCtrlStaticTextPropDlg>(static_cast<CVRKCtrlStaticText&>(control), screen, parent);
    case CTRL_TYPE_PROGRESSBAR:
        return RunAndApply<CCustCtrlProgressBarPropDlg>(static_cast<CVRKCtrlProgressBar&>(control), screen, parent);
    case CTRL_TYPE_CHECKBOX:
        return RunAndApply<CCustCtrlCheckBoxPropDlg>(static_cast<CVRKCtrlCheckBox&>(control), screen, parent);
    case CTRL_TYPE_COMBOBOX:
        return RunAndApply<CCustCtrlComboBoxPropDlg>(static_cast<CVRKCtrlComboBox&>(control), screen, parent);
    case CTRL_TYPE_EDIT:
        return RunAndApply<CCustCtrlEditFieldPropDlg>(static_cast<CVRKCtrlEditField&>(control), screen, parent);
    case CTRL_TYPE_SCROLLTEXT:
        return RunAndApply<CCustCtrlScrollingTextPropDlg>(static_cast<CVRKCtrlScrollingText&>(control), screen,
                                                          parent);
    case CTRL_TYPE_LISTBOX:
        return RunAndApply<CCustCtrlListBoxPropDlg>(static_cast<CVRKCtrlListBox&>(control), screen, parent);
    // No window is shown and the control stays unchanged. The separate result lets the caller tell
    // this from a cancelled dialog.
    default: return kCustomCtrlNoDialog;
    }
}
