/*
 * Adds a label, a first state and a variable name to the common control dialog. The constructor
 * copies the state and the variable into members, ExchangeSettings moves them between members and
 * widgets, and ApplyToControl writes them to a control. The label is a language message and takes
 * the base class's path instead.
 */
#include "screenedit/ui/CustCtrlCheckBoxPropDlg.h"

#include "common/ui/VRKEdit.h"
#include "platform/qt/DataExchange.h"
#include "screens/VRKCtrlCheckBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

CCustCtrlCheckBoxPropDlg::CCustCtrlCheckBoxPropDlg(CVRKCtrlCheckBox& control, CVRKScreenBase* screen, QWidget* parent)
    : CCustCtrlPropDlg(control, screen, "CUSTOM_CHECK_BOX_PROPERTIES", true, parent) {
    AddTextBox("Label:", "");
    m_nChecked = control.GetChecked() ? 1 : 0;
    m_strVariable = control.GetVariable();
    auto* state = new QHBoxLayout;
    m_unticked = new QRadioButton(QStringLiteral("Unticked"), this);
    m_ticked = new QRadioButton(QStringLiteral("Ticked"), this);
    state->addWidget(m_unticked);
    state->addWidget(m_ticked);
    Settings()->addRow(QStringLiteral("Default value:"), state);
    m_variable = new CVRKEdit(this);
    Settings()->addRow(QStringLiteral("Store the state in Lua variable:"), m_variable);
}

void CCustCtrlCheckBoxPropDlg::ExchangeSettings(CDataExchange& dx) {
    CCustCtrlPropDlg::ExchangeSettings(dx);
    // The value is the button's place in this list: 0 is Unticked, 1 is Ticked. Swapping the two
    // would invert the state.
    DDX_Radio(dx, {m_unticked, m_ticked}, m_nChecked);
    DDX_Text(dx, m_variable, m_strVariable);
}

void CCustCtrlCheckBoxPropDlg::ApplyToControl(CVRKCtrlCheckBox& control) const {
    ApplyCommon(control);
    control.SetChecked(m_nChecked);
    control.SetVariable(m_strVariable);
}
