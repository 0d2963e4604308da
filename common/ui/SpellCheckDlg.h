// The spelling dialog of an interactive check: shows the unknown word in its context with the
// suggestions, and lets the user change it (here or everywhere), ignore it (once or for the
// session), add it to the active custom dictionary or cancel the whole check.
#pragma once

#include "common/SpellCheckerLib.h"
#include "platform/qt/Dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CSpellCheckDlg : public CDialog, public CSpellQuestion {
    Q_OBJECT
public:
    explicit CSpellCheckDlg(QWidget* parent = nullptr);

    // Shows the dialog for one word and returns the user's decision (Cancel for Escape or the
    // close box).
    CSpellDecision Ask(const std::string& text, size_t offset, size_t length,
                       const std::vector<std::string>& suggestions, CSpellCheckerLib& checker) override;

    QLabel* Context() const { return m_context; }
    QLineEdit* ChangeTo() const { return m_changeTo; }
    QListWidget* Suggestions() const { return m_suggestions; }
    // The buttons by their texts without the mnemonic: "Ignore", "Ignore All", "Add", "Change",
    // "Change All", "Suggest", "Cancel".
    QPushButton* Button(const QString& text) const;

protected:
    // Enter changes the word.
    void OnOK() override;
    void OnCancel() override;

private:
    void Decide(CSpellDecision::Action action);

    QLabel* m_context;
    QLineEdit* m_changeTo;
    QListWidget* m_suggestions;
    CSpellDecision m_decision;
    CSpellCheckerLib* m_checker = nullptr;
    std::string m_word;
};
