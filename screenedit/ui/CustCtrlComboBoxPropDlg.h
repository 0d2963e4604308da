// The properties of a combo box on a custom screen: its default text and its items (one line
// each) in every language, whether it shows and can be used, drop-down list or drop-down edit,
// sorting, the variable that keeps the selection and how many rows the drop-down shows.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

#include <string>

class CVRKCtrlComboBox;
class CVRKEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CCustCtrlComboBoxPropDlg : public CCustCtrlPropDlg {
public:
    CCustCtrlComboBoxPropDlg(CVRKCtrlComboBox& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlComboBox& control) const;
    QPlainTextEdit* ItemsBox() const { return m_items; }
    QLineEdit* RowsBox() const { return m_rows; }

    int m_nComboType = 0;
    int m_nSorted = 0;
    std::string m_strVariable;
    int m_nLines = 0;

protected:
    void ExchangeSettings(CDataExchange& dx) override;
    void ExchangeLanguageTexts(bool save) override;

private:
    std::string m_strItemsID;
    QPlainTextEdit* m_items;
    QRadioButton* m_list;
    QRadioButton* m_edit;
    QCheckBox* m_sorted;
    CVRKEdit* m_variable;
    QLineEdit* m_rows;
};
