// The properties of a progress bar on a custom screen: its text, whether it shows and can be
// used, segmented or smooth, and the rounded look.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

#include <string>

class CVRKCtrlProgressBar;
class CVRKEdit;
class QCheckBox;
class QRadioButton;

class CCustCtrlProgressBarPropDlg : public CCustCtrlPropDlg {
public:
    CCustCtrlProgressBarPropDlg(CVRKCtrlProgressBar& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlProgressBar& control) const;

    int m_nStyle = 0;
    int m_nXPStyleBars = 1;

protected:
    void ExchangeSettings(CDataExchange& dx) override;

private:
    QRadioButton* m_segmented;
    QRadioButton* m_smooth;
    QCheckBox* m_xpStyle;
};
