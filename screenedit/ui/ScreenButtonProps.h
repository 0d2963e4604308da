// The dialog of one button of a Buttons screen: its caption and its description, and whether
// it is enabled and shown.
#pragma once

#include "screenedit/ui/ScreenElementPropsDlg.h"

class QCheckBox;

class CScreenButtonProps : public CScreenElementPropsDlg {
    Q_OBJECT
public:
    explicit CScreenButtonProps(QWidget* parent = nullptr);

    int m_nEnabled = 1;
    int m_nVisible = 1;

    QCheckBox* EnabledBox() const { return m_enabled; }
    QCheckBox* VisibleBox() const { return m_visible; }

protected:
    void ExchangeSettings(CDataExchange& dx) override;

private:
    QCheckBox* m_enabled;
    QCheckBox* m_visible;
};
