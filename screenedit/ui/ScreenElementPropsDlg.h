// The small dialogs that edit one numbered element of a screen (a button, a check box, a combo
// box, an edit field, a radio button, a package-tree category): its texts in the language of
// the dialog's picker and its settings. The texts never pass through the caller: they go
// straight into the screen's message tables under the element's message IDs, the language
// shown being stored before the picker switches. The caller sets the number, the screen and
// the settings, runs DoModal and after OK reads the settings back.
//
// Cancel does not take back texts stored while the dialog was open (by a language switch);
// a caller that must undo them keeps a snapshot of the screen.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CStaticLanguageManager;
class CVRKEdit;
class CVRKScreenBase;
class QFormLayout;
class QGroupBox;

class CScreenElementPropsDlg : public CDialog {
    Q_OBJECT
public:
    // The element's number on its screen, from 0.
    int m_nNumber = -99;
    // Not owned; without it no text is exchanged.
    CVRKScreenBase* m_pScreen = nullptr;

    CLanguageSelectorComboBox* LanguagePicker() const { return m_language; }
    // The text boxes in the order they were added.
    CVRKEdit* TextBox(size_t index) const { return m_boxes.at(index).box; }
    // The message ID that box INDEX edits for the current number.
    virtual std::string MessageID(size_t index) const;
    void ShowHelp();

protected:
    CScreenElementPropsDlg(const char* caption, const char* helpTopic, QWidget* parent);

    // A labelled text box in the Text group for the message of FORMAT ("%.2d" and the like,
    // filled with the number + 1).
    CVRKEdit* AddTextBox(const char* label, const char* format);
    // The box and its label.
    void EnableTextBox(size_t index, bool enabled);
    // Where the settings' controls go.
    QFormLayout* Settings() const { return m_settings; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // The settings, between members and controls.
    virtual void ExchangeSettings(CDataExchange&) {}
    // The texts, between the boxes and the screen's messages in the picker's language. Nothing
    // without a screen or a chosen language.
    virtual void ExchangeLanguageTexts(bool save);
    // Selects the picker's language (which becomes the document's current one) in the screen's
    // tables; null without a screen or a chosen language.
    CStaticLanguageManager* SelectPickerLanguage();

private:
    struct SBox {
        CVRKEdit* box;
        std::string format;
    };

    std::vector<SBox> m_boxes;
    std::string m_helpTopic;
    QFormLayout* m_texts;
    QFormLayout* m_settings;
    CLanguageSelectorComboBox* m_language;
};
