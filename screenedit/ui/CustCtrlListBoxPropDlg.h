// The properties of a list box on a custom screen: its items (one line each, the whole box one
// message with the lines joined by CR LF), whether it shows and can be used, sorting, multiple
// selection and the plain or check-list style.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

class CVRKCtrlListBox;
class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

class CCustCtrlListBoxPropDlg : public CCustCtrlPropDlg {
public:
    CCustCtrlListBoxPropDlg(CVRKCtrlListBox& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlListBox& control) const;
    QPlainTextEdit* ItemsBox() const { return m_items; }

    int m_nSorted = 0;
    int m_nMultiSelect = 0;
    int m_nListType = 0;

protected:
    void ExchangeSettings(CDataExchange& dx) override;
    void ExchangeLanguageTexts(bool save) override;

private:
    QPlainTextEdit* m_items;
    QCheckBox* m_sorted;
    QCheckBox* m_multiSelect;
    QRadioButton* m_plain;
    QRadioButton* m_checkList;
};
