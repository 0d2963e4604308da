// The properties of a check box on a custom screen: its label, whether it shows and can be
// used, its first state (set through the control, so a live window follows) and the Lua
// variable that keeps the state.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

#include <string>

class CVRKCtrlCheckBox;
class CVRKEdit;
class QCheckBox;
class QRadioButton;

class CCustCtrlCheckBoxPropDlg : public CCustCtrlPropDlg {
public:
    CCustCtrlCheckBoxPropDlg(CVRKCtrlCheckBox& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlCheckBox& control) const;

    int m_nChecked = 0;
    std::string m_strVariable;

protected:
    void ExchangeSettings(CDataExchange& dx) override;

private:
    QRadioButton* m_unticked;
    QRadioButton* m_ticked;
    CVRKEdit* m_variable;
};
