/*
 * Adds a heading font choice to the common control properties: the constructor copies the flag,
 * ExchangeSettings moves it between check box and member, and ApplyToControl writes it back with
 * the common values.
 */
#include "screenedit/ui/CustCtrlStaticTextPropDlg.h"

#include "common/ui/VRKEdit.h"
#include "platform/qt/DataExchange.h"
#include "screens/VRKCtrlStaticText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

CCustCtrlStaticTextPropDlg::CCustCtrlStaticTextPropDlg(CVRKCtrlStaticText& control, CVRKScreenBase* screen, QWidget* parent)
    : CCustCtrlPropDlg(control, screen, "CUSTOM_STATIC_TEXT_PROPERTIES", false, parent) {
    AddTextBox("Text:", "");
    m_nIsHeading = control.IsHeading();
    m_heading = new QCheckBox(QStringLiteral("Use the heading font"), this);
    Settings()->addRow(m_heading);
}

void CCustCtrlStaticTextPropDlg::ExchangeSettings(CDataExchange& dx) {
    // The base exchanges the shared settings, which this override would otherwise cut off.
    CCustCtrlPropDlg::ExchangeSettings(dx);
    DDX_Check(dx, m_heading, m_nIsHeading);
}

void CCustCtrlStaticTextPropDlg::ApplyToControl(CVRKCtrlStaticText& control) const {
    ApplyCommon(control);
    control.SetHeading(m_nIsHeading);
}
