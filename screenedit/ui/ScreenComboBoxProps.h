// The dialog of one combo box of a Combo Boxes screen: its label, default text and items, the
// session variable that receives the choice, how many lines the list shows, whether it is
// sorted, its style, and whether it is enabled and shown.
#pragma once

#include "screenedit/ui/ScreenElementPropsDlg.h"

#include <string>

class CVRKEdit;
class QCheckBox;
class QRadioButton;
class QSpinBox;

class CScreenComboBoxProps : public CScreenElementPropsDlg {
    Q_OBJECT
public:
    explicit CScreenComboBoxProps(QWidget* parent = nullptr);

    std::string m_strVariable;
    int m_nEnabled = 0;
    int m_nVisible = 0;
    // Lines of the drop-down list, 1 to 100.
    int m_nLines = 1;
    int m_nSort = 0;
    // 0 drop-down list, 1 drop-down edit; -1 neither chosen.
    int m_nComboType = -1;

    CVRKEdit* VariableEdit() const { return m_variable; }
    QSpinBox* LinesBox() const { return m_lines; }

protected:
    void ExchangeSettings(CDataExchange& dx) override;

private:
    CVRKEdit* m_variable;
    QCheckBox* m_enabled;
    QCheckBox* m_visible;
    QSpinBox* m_lines;
    QCheckBox* m_sort;
    QRadioButton* m_list;
    QRadioButton* m_edit;
};
