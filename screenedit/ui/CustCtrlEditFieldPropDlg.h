// The properties of an edit field on a custom screen: its default text, mask and placeholder in
// every language, whether it shows and can be used, the session variable it fills, the input
// style (standard, password or input mask), the alignment and multi-line. The mask and the
// placeholder are also the control's own: after OK the control holds the texts of the language
// shown last. Only an input mask uses the mask boxes, and a password field is never multi-line.
#pragma once

#include "screenedit/ui/CustCtrlPropDlg.h"

#include <string>

class CVRKCtrlEditField;
class CVRKEdit;
class QAbstractButton;
class QRadioButton;

class CCustCtrlEditFieldPropDlg : public CCustCtrlPropDlg {
public:
    enum : int { kStandard = 0, kPassword = 1, kInputMask = 2 };
    enum : size_t { kDefaultTextBox = 0, kMaskBox = 1, kPlaceholderBox = 2 };

    CCustCtrlEditFieldPropDlg(CVRKCtrlEditField& control, CVRKScreenBase* screen, QWidget* parent = nullptr);

    void ApplyToControl(CVRKCtrlEditField& control) const;
    std::string MessageID(size_t index) const override;
    QRadioButton* InputStyleButton(int style) const { return m_styles[style]; }
    QCheckBox* MultiLineBox() const { return m_multiLine; }

    std::string m_strVariable;
    int m_nMode = 0;
    std::string m_strMask;
    std::string m_strPlaceholder;
    int m_nTextAlign = 0;
    int m_nMultiLine = 0;

protected:
    bool OnInitDialog() override;
    void ExchangeSettings(CDataExchange& dx) override;
    void ExchangeLanguageTexts(bool save) override;

private:
    // The mask boxes follow the input style, and a password unticks and locks multi-line.
    void ApplyInputStyle();

    std::string m_strMaskID;
    std::string m_strPlaceholderID;
    CVRKEdit* m_variable;
    QRadioButton* m_styles[3];
    QRadioButton* m_aligns[3];
    QCheckBox* m_multiLine;
};
