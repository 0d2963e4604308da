/*
 * Edits a combo box through copies of its settings, taken in the constructor, exchanged with the
 * widgets and written out by ApplyToControl. The default text and the items take another path:
 * they are language messages, loaded and saved straight in the tables of the picker's language.
 */
#include "screenedit/ui/CustCtrlComboBoxPropDlg.h"

#include "common/ui/VRKEdit.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/qt/DataExchange.h"
#include "screens/VRKCtrlComboBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

CCustCtrlComboBoxPropDlg::CCustCtrlComboBoxPropDlg(CVRKCtrlComboBox& control, CVRKScreenBase* screen,
                                                   QWidget* parent)
    : CCustCtrlPropDlg(control, screen, "CUSTOM_COMBO_BOX_PROPERTIES", true, parent),
      m_nComboType(control.GetComboType()), m_nSorted(control.GetSorted()), m_strVariable(control.GetVariable()),
      m_nLines(control.GetLines()), m_strItemsID(control.GetItemsMessageID()) {
    AddTextBox("Default text:", "");
    m_items = new QPlainTextEdit(this);
    Settings()->addRow(QStringLiteral("Items:"), m_items);
    auto* style = new QHBoxLayout;
    m_list = new QRadioButton(QStringLiteral("Drop-down list"), this);
    m_edit = new QRadioButton(QStringLiteral("Drop-down edit"), this);
    style->addWidget(m_list);
    style->addWidget(m_edit);
    Settings()->addRow(QStringLiteral("Style:"), style);
    m_sorted = new QCheckBox(QStringLiteral("Sort"), this);
    Settings()->addRow(m_sorted);
    m_variable = new CVRKEdit(this);
    Settings()->addRow(QStringLiteral("Store the selection in:"), m_variable);
    // Any whole number is taken; the rows shown have no range of their own.
    m_rows = new QLineEdit(this);
    Settings()->addRow(QStringLiteral("Rows in the drop-down:"), m_rows);
}

void CCustCtrlComboBoxPropDlg::ExchangeSettings(CDataExchange& dx) {
    CCustCtrlPropDlg::ExchangeSettings(dx);
    // The order gives the combo type: 0 for the list, 1 for the edit.
    DDX_Radio(dx, {m_list, m_edit}, m_nComboType);
    DDX_Check(dx, m_sorted, m_nSorted);
    DDX_Text(dx, m_variable, m_strVariable);
    DDX_Text(dx, m_rows, m_nLines);
}

void CCustCtrlComboBoxPropDlg::ExchangeLanguageTexts(bool save) {
    // The base call handles the default text in box 0. The items follow here under m_strItemsID, a
    // message separate from the control's own.
    CCustCtrlPropDlg::ExchangeLanguageTexts(save);
    // Null means there is no language to work on, so the items box keeps what it shows.
    CStaticLanguageManager* texts = SelectPickerLanguage();
    if (!texts)
        return;
    if (save)
        SaveLines(m_items, *texts, m_strItemsID);
    else
        LoadLines(m_items, *texts, m_strItemsID);
}

void CCustCtrlComboBoxPropDlg::ApplyToControl(CVRKCtrlComboBox& control) const {
    // Neither the default text nor the items are written here, since ExchangeLanguageTexts has put
    // them in the language tables. A new setting needs a line here as well as in ExchangeSettings,
    // or its edits never reach the control.
    ApplyCommon(control);
    control.SetComboType(m_nComboType);
    control.SetSorted(m_nSorted);
    control.SetVariable(m_strVariable);
    control.SetLines(m_nLines);
}
