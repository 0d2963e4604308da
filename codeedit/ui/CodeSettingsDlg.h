// Editor Settings: the options of the code editor control that a user changes most and its
// font, whose size is in points. OK applies them to the control. The editor keeps every undo
// step, so no undo limit is offered.
#pragma once

#include "platform/qt/Dialog.h"

class CCodeSenseCtrl;
class QCheckBox;
class QFontComboBox;
class QSpinBox;

class CCodeSettingsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CCodeSettingsDlg(CCodeSenseCtrl* editor);

    QCheckBox* ColorSyntax() const { return m_colorSyntax; }
    QCheckBox* LineNumbers() const { return m_lineNumbers; }
    QSpinBox* TabSize() const { return m_tabSize; }
    QSpinBox* FontSize() const { return m_size; }

protected:
    void OnOK() override;

private:
    CCodeSenseCtrl* m_editor;
    QCheckBox* m_colorSyntax;
    QCheckBox* m_autoIndent;
    QCheckBox* m_expandTabs;
    QCheckBox* m_lineNumbers;
    QCheckBox* m_caseSensitive;
    QCheckBox* m_wholeWord;
    QSpinBox* m_tabSize;
    QFontComboBox* m_face;
    QSpinBox* m_size;
};
