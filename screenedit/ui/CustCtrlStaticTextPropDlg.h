// The properties of a text on a custom screen: the text, whether it shows and whether it uses
// the heading font. A text has no Enabled choice; the dialog leaves it as it is.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

#include <string>

class CVRKCtrlStaticText;
class CVRKEdit;
class QCheckBox;
class QRadioButton;

class CCustCtrlStaticTextPropDlg : public CCustCtrlPropDlg {
public:
    CCustCtrlStaticTextPropDlg(CVRKCtrlStaticText& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlStaticText& control) const;

    int m_nIsHeading = 0;

protected:
    void ExchangeSettings(CDataExchange& dx) override;

private:
    QCheckBox* m_heading;
};
