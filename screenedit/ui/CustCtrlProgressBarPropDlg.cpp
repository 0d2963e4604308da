/*
 * Adds a text, a bar style and a look to the common control dialog. The constructor copies the
 * style and the look from the control, ExchangeSettings moves them between members and widgets,
 * and ApplyToControl writes them back. The text is left to the base class, which keeps it as a
 * language message.
 */
#include "screenedit/ui/CustCtrlProgressBarPropDlg.h"

#include "common/ui/VRKEdit.h"
#include "platform/qt/DataExchange.h"
#include "screens/VRKCtrlProgressBar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

CCustCtrlProgressBarPropDlg::CCustCtrlProgressBarPropDlg(CVRKCtrlProgressBar& control, CVRKScreenBase* screen, QWidget* parent)
    : CCustCtrlPropDlg(control, screen, "CUSTOM_PROGRESS_BAR_PROPERTIES", true, parent) {
    AddTextBox("Text:", "");
    m_nStyle = control.GetStyle();
    m_nXPStyleBars = control.GetXPStyleBars();
    auto* style = new QHBoxLayout;
    m_segmented = new QRadioButton(QStringLiteral("Segmented"), this);
    m_smooth = new QRadioButton(QStringLiteral("Smooth"), this);
    style->addWidget(m_segmented);
    style->addWidget(m_smooth);
    Settings()->addRow(QStringLiteral("Style:"), style);
    m_xpStyle = new QCheckBox(QStringLiteral("XP style"), this);
    Settings()->addRow(m_xpStyle);
}

void CCustCtrlProgressBarPropDlg::ExchangeSettings(CDataExchange& dx) {
    CCustCtrlPropDlg::ExchangeSettings(dx);
    // The place in the list is the style value, 0 for Segmented and 1 for Smooth, so the order
    // must stay.
    DDX_Radio(dx, {m_segmented, m_smooth}, m_nStyle);
    DDX_Check(dx, m_xpStyle, m_nXPStyleBars);
}

void CCustCtrlProgressBarPropDlg::ApplyToControl(CVRKCtrlProgressBar& control) const {
    ApplyCommon(control);
    control.SetStyle(m_nStyle);
    control.SetXPStyleBars(m_nXPStyleBars);
}
