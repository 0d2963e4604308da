// The multi-line edit that checks its own spelling: its checker is linked to the edit, marks
// unknown words while the user types and checks the text in place on CheckSpelling. It sets
// its checker up once, when it is first shown (or first checked), and gives the dictionaries
// and options back to the preferences when it is destroyed.
#pragma once

#include "common/SpellCheckerLib.h"
#include "common/ui/SpellCheckSetup.h"

#include <QPlainTextEdit>
#include <memory>

class QSyntaxHighlighter;

class CSpellCheckEdit : public QPlainTextEdit, private CSpellLinkedText {
    Q_OBJECT
public:
    explicit CSpellCheckEdit(QWidget* parent = nullptr);
    ~CSpellCheckEdit() override;

    // The interactive check of the whole text (the multi-line text dialog's Check Spelling).
    void CheckSpelling();

    // The spell checker is available; false until the set-up found it.
    bool m_bSpellCheck = false;
    std::unique_ptr<CSpellCheckerLib> m_pSpellChecker;
    bool m_bSpellInitialized = false;

    // Runs the set-up once (the first show does it).
    void EnsureSpellSetUp();
    // The texts shown are in this language (Windows primary id and name): its own dictionary
    // checks them, and without one installed no word is marked.
    void SetSpellLanguage(int primary, const std::string& name);

protected:
    void showEvent(QShowEvent* event) override;
    // Ctrl+A selects the whole text.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string GetSpellText() const override;
    // Replaces the whole text as one undoable step.
    void SetSpellText(const std::string& text) override;

    QSyntaxHighlighter* m_highlighter = nullptr;
    CSpellLanguage m_spellLanguage;
};

inline constexpr const char* kSpellCheckerNotAvailable =
    "Spell Checker not available.  Please install DCOM95 (v1.3) on Windows 95, DCOM98 (v1.3) on Windows 98, or "
    "the latest Windows NT service pack on Windows NT 4.0.";
