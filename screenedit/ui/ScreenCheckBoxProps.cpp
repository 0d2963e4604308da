/*
 * Adds a check box's label, variable, starting state and flags to the common properties dialog.
 * One ExchangeSettings serves both directions, filling the controls from the members or the
 * members from the controls as dx says.
 */
#include "screenedit/ui/ScreenCheckBoxProps.h"

#include "common/ui/VRKEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

CScreenCheckBoxProps::CScreenCheckBoxProps(QWidget* parent)
    : CScreenElementPropsDlg("Check Box Properties", "CHECK_BOX_PROPERTIES", parent) {
    AddTextBox("Label:", "IDS_CTRL_CHECK_BOX_%.2d");
    m_variable = new CVRKEdit(this);
    Settings()->addRow(QStringLiteral("Store the state in:"), m_variable);
    auto* state = new QHBoxLayout;
    m_unchecked = new QRadioButton(QStringLiteral("Unchecked"), this);
    m_checked = new QRadioButton(QStringLiteral("Checked"), this);
    state->addWidget(m_unchecked);
    state->addWidget(m_checked);
    Settings()->addRow(QStringLiteral("Default value:"), state);
    m_visible = new QCheckBox(QStringLiteral("Visible"), this);
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    Settings()->addRow(m_visible);
    Settings()->addRow(m_enabled);
}

void CScreenCheckBoxProps::ExchangeSettings(CDataExchange& dx) {
    DDX_Text(dx, m_variable, m_strVariable);
    // The order of the buttons gives the number: Unchecked is 0 and Checked is 1, so swapping them
    // here would invert stored states.
    DDX_Radio(dx, {m_unchecked, m_checked}, m_nChecked);
    DDX_Check(dx, m_visible, m_nVisible);
    DDX_Check(dx, m_enabled, m_nEnabled);
}
