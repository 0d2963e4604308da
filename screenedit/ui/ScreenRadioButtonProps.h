// The dialog of one radio button of a Radio Buttons screen: its label in each language, and
// whether it is enabled and shown.
#pragma once

#include "screenedit/ui/ScreenElementPropsDlg.h"

class QCheckBox;

class CScreenRadioButtonProps : public CScreenElementPropsDlg {
    Q_OBJECT
public:
    explicit CScreenRadioButtonProps(QWidget* parent = nullptr);

    int m_nEnabled = 1;
    int m_nVisible = 1;

protected:
    void ExchangeSettings(CDataExchange& dx) override;

private:
    QCheckBox* m_enabled;
    QCheckBox* m_visible;
};
