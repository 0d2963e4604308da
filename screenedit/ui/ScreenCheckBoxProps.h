// The dialog of one check box of a Check Boxes screen: its label, the session variable that
// receives its state, its starting state, and whether it is shown and enabled.
#pragma once

#include "screenedit/ui/ScreenElementPropsDlg.h"

#include <string>

class CVRKEdit;
class QCheckBox;
class QRadioButton;

class CScreenCheckBoxProps : public CScreenElementPropsDlg {
    Q_OBJECT
public:
    explicit CScreenCheckBoxProps(QWidget* parent = nullptr);

    std::string m_strVariable;
    // 0 unchecked, 1 checked; -1 neither chosen.
    int m_nChecked = -1;
    int m_nVisible = 0;
    int m_nEnabled = 0;

    CVRKEdit* VariableEdit() const { return m_variable; }

protected:
    void ExchangeSettings(CDataExchange& dx) override;

private:
    CVRKEdit* m_variable;
    QRadioButton* m_unchecked;
    QRadioButton* m_checked;
    QCheckBox* m_visible;
    QCheckBox* m_enabled;
};
