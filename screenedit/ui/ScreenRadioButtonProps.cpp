/*
 * Adds a label box and two check boxes to the base dialog and exchanges the boxes with m_nEnabled
 * and m_nVisible.
 */
#include "screenedit/ui/ScreenRadioButtonProps.h"

#include <QCheckBox>
#include <QFormLayout>

CScreenRadioButtonProps::CScreenRadioButtonProps(QWidget* parent)
    : CScreenElementPropsDlg("Radio Button Properties", "RADIO_BUTTON_PROPERTIES", parent) {
    // The format pads the number to two digits: 3 gives IDS_CTRL_RADIO_BUTTON_03.
    AddTextBox("Label:", "IDS_CTRL_RADIO_BUTTON_%.2d");
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_visible = new QCheckBox(QStringLiteral("Visible"), this);
    Settings()->addRow(m_enabled);
    Settings()->addRow(m_visible);
}

void CScreenRadioButtonProps::ExchangeSettings(CDataExchange& dx) {
    DDX_Check(dx, m_enabled, m_nEnabled);
    DDX_Check(dx, m_visible, m_nVisible);
}
