/*
 * Builds the controls for a button's properties and copies its two flags between the check boxes
 * and the members, in the direction the CDataExchange gives; the base class gets the text boxes
 * with their message ID patterns.
 */
#include "screenedit/ui/ScreenButtonProps.h"

#include <QCheckBox>
#include <QFormLayout>

CScreenButtonProps::CScreenButtonProps(QWidget* parent)
    : CScreenElementPropsDlg("Button Properties", "BUTTON_PROPERTIES", parent) {
    AddTextBox("Button text:", "IDS_CTRL_BUTTON_%.2d");
    AddTextBox("Description:", "IDS_CTRL_STATICTEXT_LABEL_%.2d");
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_visible = new QCheckBox(QStringLiteral("Visible"), this);
    Settings()->addRow(m_enabled);
    Settings()->addRow(m_visible);
}

void CScreenButtonProps::ExchangeSettings(CDataExchange& dx) {
    DDX_Check(dx, m_enabled, m_nEnabled);
    DDX_Check(dx, m_visible, m_nVisible);
}
