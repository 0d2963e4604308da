/*
 * Adds a combo box's texts, variable, list length, style and flags to the common properties
 * dialog. ExchangeSettings runs for both directions; the spin box is copied by hand, the other
 * controls through the DDX helpers.
 */
#include "screenedit/ui/ScreenComboBoxProps.h"

#include "common/ui/VRKEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

CScreenComboBoxProps::CScreenComboBoxProps(QWidget* parent)
    : CScreenElementPropsDlg("Combo Box Properties", "COMBO_BOX_PROPERTIES", parent) {
    AddTextBox("Label:", "IDS_CTRL_STATICTEXT_LABEL_%.2d");
    AddTextBox("Default text:", "IDS_CTRL_COMBOBOX_%.2d_DEFAULT");
    AddTextBox("Items:", "IDS_CTRL_COMBOBOX_%.2d_ITEMS");
    m_variable = new CVRKEdit(this);
    Settings()->addRow(QStringLiteral("Store the choice in:"), m_variable);
    m_lines = new QSpinBox(this);
    // The spin box enforces the range itself: a stored 0 is shown as 1 and 150 as 100, and the
    // next save writes the shown number back.
    m_lines->setRange(1, 100);
    Settings()->addRow(QStringLiteral("Lines in the list:"), m_lines);
    auto* style = new QHBoxLayout;
    m_list = new QRadioButton(QStringLiteral("Drop-down list"), this);
    m_edit = new QRadioButton(QStringLiteral("Drop-down edit"), this);
    style->addWidget(m_list);
    style->addWidget(m_edit);
    Settings()->addRow(QStringLiteral("Style:"), style);
    m_sort = new QCheckBox(QStringLiteral("Sort"), this);
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_visible = new QCheckBox(QStringLiteral("Visible"), this);
    Settings()->addRow(m_sort);
    Settings()->addRow(m_enabled);
    Settings()->addRow(m_visible);
}

void CScreenComboBoxProps::ExchangeSettings(CDataExchange& dx) {
    DDX_Text(dx, m_variable, m_strVariable);
    DDX_Check(dx, m_enabled, m_nEnabled);
    DDX_Check(dx, m_visible, m_nVisible);
    if (dx.m_bSaveAndValidate)
        m_nLines = m_lines->value();
    else
        m_lines->setValue(m_nLines);
    DDX_Check(dx, m_sort, m_nSort);
    // The position in the list is the value: drop-down list 0, drop-down edit 1.
    DDX_Radio(dx, {m_list, m_edit}, m_nComboType);
}
