/*
 * A plain text edit that owns its spell checker. Showing the edit or starting a check creates the
 * checker, links it to this edit, loads dictionaries and options, and attaches a highlighter that
 * asks the same checker about each text block. The language may be set before or after that: it is
 * remembered and applied during the set-up, or at once if the checker already exists. Destruction
 * removes the highlighter first and then writes the checker's state back.
 */
#include "common/ui/SpellCheckEdit.h"

#include "common/ui/SpellCheckDlg.h"
#include "common/ui/SpellCheckSetup.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QKeyEvent>
#include <QSyntaxHighlighter>
#include <QTextCursor>

namespace {

// Marks the words that the checker does not know with a red wavy underline.
class CUnknownWordHighlighter : public QSyntaxHighlighter {
public:
    CUnknownWordHighlighter(QTextDocument* document, CSpellCheckerLib& checker)
        : QSyntaxHighlighter(document), m_checker(checker) {
        m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_format.setUnderlineColor(Qt::red);
    }

protected:
    void highlightBlock(const QString& text) override {
        if (!m_checker.GetAutoCorrectTextAsYouType())
            return;
        for (auto [offset, length] : m_checker.FindUnknownWords(FromQt(text)))
            setFormat(int(offset), int(length), m_format);
    }

private:
    CSpellCheckerLib& m_checker;
    QTextCharFormat m_format;
};

} // namespace

CSpellCheckEdit::CSpellCheckEdit(QWidget* parent) : QPlainTextEdit(parent) {}

// The highlighter is a child of the document, which the base class destroys only after the checker
// member is gone, so it is deleted by hand here; the write-back still needs the living checker.
CSpellCheckEdit::~CSpellCheckEdit() {
    // The highlighter must not look at a checker that is gone.
    delete m_highlighter;
    if (m_bSpellCheck && m_pSpellChecker)
        WriteBackSpellChecker(*m_pSpellChecker);
}

void CSpellCheckEdit::EnsureSpellSetUp() {
    if (m_bSpellInitialized)
        return;
    // Set before the work, so a library that failed to load is not tried again on the next show.
    m_bSpellInitialized = true;
    m_pSpellChecker = std::make_unique<CSpellCheckerLib>();
    m_bSpellCheck = m_pSpellChecker->m_bLoaded;
    if (!m_bSpellCheck)
        return;
    m_pSpellChecker->PSCreateSpellChecker();
    m_pSpellChecker->PSSetLinkedTextControlHandle(this);
    SetUpSpellChecker(*m_pSpellChecker);
    ApplySpellLanguage(*m_pSpellChecker, m_spellLanguage);
    m_pSpellChecker->PSSetAutoCorrectTextAsYouType(true);
    m_pSpellChecker->PSInitializeAutoCorrection(0);
    m_highlighter = new CUnknownWordHighlighter(document(), *m_pSpellChecker);
}

void CSpellCheckEdit::SetSpellLanguage(int primary, const std::string& name) {
    if (m_spellLanguage.primary == primary && m_spellLanguage.name == name)
        return;
    m_spellLanguage = {primary, name};
    if (!m_bSpellCheck || !m_pSpellChecker)
        return;
    ApplySpellLanguage(*m_pSpellChecker, m_spellLanguage);
    // Blocks are highlighted again only when their text changes, so a new dictionary needs a full
    // pass.
    if (m_highlighter)
        m_highlighter->rehighlight();
}

void CSpellCheckEdit::showEvent(QShowEvent* event) {
    EnsureSpellSetUp();
    QPlainTextEdit::showEvent(event);
}

void CSpellCheckEdit::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_A) {
        selectAll();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CSpellCheckEdit::CheckSpelling() {
    EnsureSpellSetUp();
    if (!m_bSpellCheck) {
        ShowMessage(kSpellCheckerNotAvailable, "Spell Checker not Available", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_pSpellChecker->ChecksWords()) {
        ShowNoDictionaryForLanguage(m_spellLanguage);
        return;
    }
    const std::string before = GetSpellText();
    CSpellCheckDlg dialog(this);
    // Starts non-zero, so the completion message needs the check itself to report 0, and it is
    // then shown only if the text is unchanged.
    int result = 1;
    m_pSpellChecker->PSCheckTextControl(0, &result, dialog);
    if (result == 0 && GetSpellText() == before)
        ShowMessage(kSpellCheckComplete, kSpellCheckCaption, MB_OK | MB_ICONINFORMATION);
}

std::string CSpellCheckEdit::GetSpellText() const {
    return FromQt(toPlainText());
}

void CSpellCheckEdit::SetSpellText(const std::string& text) {
    if (text == GetSpellText())
        return;
    // Editing through a cursor keeps the undo history, which setPlainText would clear.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(ToQt(text));
}
