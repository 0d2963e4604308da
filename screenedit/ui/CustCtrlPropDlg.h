// The common part of the property dialogs of controls on custom screens: the caption is the
// control's type name and " Properties", the control's text is its own message in the
// picker's language (stored straight into the screen's tables, the language shown being kept
// before the picker switches), and Visible and Enabled are edited on copies that only
// ApplyToControl, after OK, writes back. A caller that must undo the texts on Cancel keeps a
// snapshot of the screen.
#pragma once

#include "screenedit/ui/ScreenElementPropsDlg.h"

#include <string>

class CVRKCtrlBase;
class QCheckBox;
class QPlainTextEdit;

class CCustCtrlPropDlg : public CScreenElementPropsDlg {
public:
    std::string MessageID(size_t index) const override;
    QCheckBox* VisibleBox() const { return m_visibleBox; }
    QCheckBox* EnabledBox() const { return m_enabledBox; }

    int m_nVisible = 1;
    int m_nEnabled = 1;

protected:
    // WITHENABLED: the dialog has an Enabled box (static texts have none).
    CCustCtrlPropDlg(CVRKCtrlBase& control, CVRKScreenBase* screen, const char* helpTopic, bool withEnabled,
                     QWidget* parent);
    void ExchangeSettings(CDataExchange& dx) override;
    // The text box and the control's message; a language without the message shows an empty
    // box.
    void ExchangeLanguageTexts(bool save) override;
    // The message's text in the language selected, empty when that language lacks it.
    static std::string ShownText(const CStaticLanguageManager& texts, const std::string& id);
    // A multi-line box shows one line per line of its message, which joins them with CR LF.
    static void LoadLines(QPlainTextEdit* box, const CStaticLanguageManager& texts, const std::string& id);
    static void SaveLines(const QPlainTextEdit* box, CStaticLanguageManager& texts, const std::string& id);
    // Visible, and Enabled when the dialog has its box.
    void ApplyCommon(CVRKCtrlBase& control) const;

private:
    std::string m_strTextID;
    QCheckBox* m_visibleBox;
    QCheckBox* m_enabledBox = nullptr;
};
