/*
 * Edits a list box whose text is its items, so a multi-line box takes the place of the usual
 * single-line one. Sorting, multiple selection and style are copied in by the constructor,
 * exchanged with the widgets and written back by ApplyToControl. The items go straight to the
 * language tables.
 */
#include "screenedit/ui/CustCtrlListBoxPropDlg.h"

#include "model/base/StaticLanguageManager.h"
#include "platform/qt/DataExchange.h"
#include "screens/VRKCtrlListBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>

CCustCtrlListBoxPropDlg::CCustCtrlListBoxPropDlg(CVRKCtrlListBox& control, CVRKScreenBase* screen, QWidget* parent)
    : CCustCtrlPropDlg(control, screen, "CUSTOM_LIST_BOX_PROPERTIES", true, parent),
      m_nSorted(control.GetSorted()), m_nMultiSelect(control.GetMultiSelect()), m_nListType(control.GetListType()) {
    m_items = new QPlainTextEdit(this);
    Settings()->addRow(QStringLiteral("Items:"), m_items);
    m_sorted = new QCheckBox(QStringLiteral("Sort"), this);
    m_multiSelect = new QCheckBox(QStringLiteral("Multiple selection"), this);
    Settings()->addRow(m_sorted);
    Settings()->addRow(m_multiSelect);
    auto* style = new QHBoxLayout;
    m_plain = new QRadioButton(QStringLiteral("List box"), this);
    m_checkList = new QRadioButton(QStringLiteral("Check list box"), this);
    style->addWidget(m_plain);
    style->addWidget(m_checkList);
    Settings()->addRow(QStringLiteral("Style:"), style);
}

void CCustCtrlListBoxPropDlg::ExchangeSettings(CDataExchange& dx) {
    CCustCtrlPropDlg::ExchangeSettings(dx);
    DDX_Check(dx, m_sorted, m_nSorted);
    DDX_Check(dx, m_multiSelect, m_nMultiSelect);
    // The order gives the list type: 0 is the plain list, 1 the check list.
    DDX_Radio(dx, {m_plain, m_checkList}, m_nListType);
}

void CCustCtrlListBoxPropDlg::ExchangeLanguageTexts(bool save) {
    // The base version is not called because it works on TextBox(0), and this dialog adds no text
    // box. The items use MessageID(0), the control's own message.
    CStaticLanguageManager* texts = SelectPickerLanguage();
    if (!texts)
        return;
    if (save)
        SaveLines(m_items, *texts, MessageID(0));
    else
        LoadLines(m_items, *texts, MessageID(0));
}

void CCustCtrlListBoxPropDlg::ApplyToControl(CVRKCtrlListBox& control) const {
    ApplyCommon(control);
    control.SetSorted(m_nSorted);
    control.SetMultiSelect(m_nMultiSelect);
    control.SetListType(m_nListType);
}
