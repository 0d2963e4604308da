// The properties of a button, radio button or group box on a custom screen: its text, and
// whether it shows and can be used.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

class CVRKCtrlBase;

class CCustCtrlButtonPropDlg : public CCustCtrlPropDlg {
public:
    CCustCtrlButtonPropDlg(CVRKCtrlBase& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlBase& control) const { ApplyCommon(control); }
};
