// The dialog of one edit field of an Edit Fields screen: its label, starting text, the caption
// of the button beside it, the input mask and its placeholder; whether it is enabled, shown and
// has its button, the session variable that receives the text, the input style, the alignment
// and where it sits in the layout. The button's caption can be edited only while the field
// shows its button, the mask and placeholder only with the input-mask style.
#pragma once

#include "screenedit/ui/ScreenElementPropsDlg.h"

#include <string>

class CVRKEdit;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CScreenEditFieldProps : public CScreenElementPropsDlg {
    Q_OBJECT
public:
    enum : int { kStandard = 0, kPassword = 1, kInputMask = 2 };
    enum : size_t { kLabelBox, kTextBox, kButtonBox, kMaskBox, kPlaceholderBox };

    explicit CScreenEditFieldProps(QWidget* parent = nullptr);

    int m_nEnabled = 0;
    int m_nShowButton = 0;
    int m_nVisible = 0;
    std::string m_strVariable;
    // kStandard, kPassword or kInputMask; -1 none chosen.
    int m_nInputStyle = -1;
    // 0 left, 1 centre, 2 right; -1 none chosen.
    int m_nAlignment = -1;
    int m_nStartNewRow = 0;
    // The field's width in columns, 1 to 4.
    int m_nColumns = 0;

    QCheckBox* ShowButtonBox() const { return m_showButton; }
    QRadioButton* InputStyleButton(int style) const { return m_style[style]; }
    QLineEdit* ColumnsEdit() const { return m_columns; }

    // Stores the texts and enables the button caption and the mask boxes by the choices shown.
    void UpdateEditControls();

protected:
    bool OnInitDialog() override;
    void ExchangeSettings(CDataExchange& dx) override;

private:
    QCheckBox* m_enabled;
    QCheckBox* m_showButton;
    QCheckBox* m_visible;
    CVRKEdit* m_variable;
    QRadioButton* m_style[3];
    QRadioButton* m_align[3];
    QCheckBox* m_startNewRow;
    QLineEdit* m_columns;
};
