#include "screenedit/ui/CustomCtrlPropDialogs.h"

#include "screenedit/ui/CustCtrlSlideShowPropDlg.h"
#include "screens/VRKCtrlSlideShow.h"

int ShowCustomCtrlPropDialog(CVRKCtrlBase& control, CVRKScreenBase& screen, const CObjectList<CVRKPackage>*,
                             QWidget* parent) {
    switch (control.GetType()) {
    case CTRL_TYPE_SLIDESHOW: {
        auto& show = static_cast<CVRKCtrlSlideShow&>(control);
        CCustCtrlSlideShowPropDlg dialog(show, &screen, parent);
        if (dialog.DoModal() != IDOK)
            return kCustomCtrlDialogCancel;
        dialog.ApplyToControl(show);
        return kCustomCtrlDialogOK;
    }
    default: return kCustomCtrlNoDialog;
    }
}
