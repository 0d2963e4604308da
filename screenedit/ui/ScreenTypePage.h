// The type page of a screen whose controls are fixed: it edits texts of the screen's message
// tables in the language chosen in its own picker, and options held by the screen or by its
// controls. Pages declare what each of their controls edits; this class moves the values in
// both directions and keeps the controls' enabled states by the rules the page sets. Switching
// the picker stores the texts of the language shown until then and loads the new language's.
#pragma once

#include "platform/qt/PropertySheet.h"
#include "screenedit/ui/PageLanguage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CVRKCtrlBase;
class CVRKScreenBase;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

class CScreenTypePage : public CPropertyPage {
    Q_OBJECT
public:
    // Set by the creator before the sheet opens (not owned); without it the page edits nothing.
    CVRKScreenBase* m_pScreen = nullptr;

    CLanguageSelectorComboBox* LanguagePicker() const { return m_language; }
    const std::string& GetHelpTopic() const { return m_strHelpTopic; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void ShowHelp() override;

    // An option of the screen: read gives nothing when its control is missing, and write then
    // leaves the screen alone.
    using ReadOption = std::function<std::optional<int>(CVRKScreenBase&)>;
    using WriteOption = std::function<void(CVRKScreenBase&, int)>;
    static ReadOption ReadVisible(int control);
    static WriteOption WriteVisible(int control);
    static ReadOption ReadEnabled(int control);
    static WriteOption WriteEnabled(int control);
    // A property of a control of type T.
    template <class T>
    static ReadOption ReadProperty(int control, int (T::*get)() const) {
        return [control, get](CVRKScreenBase& screen) -> std::optional<int> {
            if (T* found = FindControlOf<T>(screen, control))
                return (found->*get)();
            return std::nullopt;
        };
    }
    template <class T>
    static WriteOption WriteProperty(int control, void (T::*set)(int)) {
        return [control, set](CVRKScreenBase& screen, int value) {
            if (T* found = FindControlOf<T>(screen, control))
                (found->*set)(value);
        };
    }

protected:
    CScreenTypePage(const std::string& title, std::string helpTopic);

    // The page's own controls go here; the language row is below it.
    QGridLayout* Content() const { return m_content; }

    // A text of the screen's message tables, in the language of the picker.
    void BindMessage(QLineEdit* edit, std::string messageID);
    void BindMessage(QPlainTextEdit* edit, std::string messageID);
    // A text of the screen that is the same in every language.
    void BindScreenText(QLineEdit* edit, std::function<std::string(CVRKScreenBase&)> read,
                        std::function<void(CVRKScreenBase&, const std::string&)> write);
    // A check box, or a group of radio buttons (the value is the checked one's index; -1 none).
    void BindCheck(QCheckBox* box, ReadOption read, WriteOption write, int initial = 0);
    void BindRadio(std::vector<QAbstractButton*> buttons, ReadOption read, WriteOption write, int initial = -1);
    // DEPENDANTS are enabled only while GOVERNOR is checked (unchecked when INVERTED). A click on
    // any of TRIGGERS (the governor when none given) stores the page first, then applies every rule.
    void AddEnableRule(QAbstractButton* governor, std::vector<QWidget*> dependants, bool inverted = false,
                       std::vector<QAbstractButton*> triggers = {});
    void ApplyEnableRules();

    void DoDataExchange(CDataExchange& dx) override;

private:
    template <class T>
    static T* FindControlOf(CVRKScreenBase& screen, int control) {
        return dynamic_cast<T*>(FindScreenControl(screen, control));
    }
    static CVRKCtrlBase* FindScreenControl(CVRKScreenBase& screen, int control);

    struct SOption {
        std::vector<QAbstractButton*> buttons;
        // Radio buttons only: their group, so that groups sharing a parent stay apart.
        QButtonGroup* group;
        ReadOption read;
        WriteOption write;
        int value;
    };
    struct SScreenText {
        QLineEdit* edit;
        std::function<std::string(CVRKScreenBase&)> read;
        std::function<void(CVRKScreenBase&, const std::string&)> write;
        std::string value;
    };
    struct SEnableRule {
        QAbstractButton* governor;
        std::vector<QWidget*> dependants;
        bool inverted;
    };

    static void ExchangeRadio(SOption& option, bool save);
    void ExchangeScreen(bool save);

    std::string m_strHelpTopic;
    QGridLayout* m_content;
    CLanguageSelectorComboBox* m_language;
    std::vector<SPageText> m_messages;
    std::vector<SOption> m_options;
    std::vector<SScreenText> m_screenTexts;
    std::vector<SEnableRule> m_rules;
};
