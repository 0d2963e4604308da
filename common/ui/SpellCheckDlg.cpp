/*
 * Asks the user about one unknown word at a time. Ask fills the context label, the suggestion list
 * and the edit field, then runs the dialog modally. An action button, a double click or Enter goes
 * through Decide, which stores the action with the field's text and ends the dialog, and Ask
 * returns what was stored. One dialog object can serve word after word, because Ask resets the
 * content and the decision on each call.
 */
#include "common/ui/SpellCheckDlg.h"

#include "platform/qt/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How much of the text around the word the dialog shows on each side.
constexpr size_t kContextChars = 60;

} // namespace

CSpellCheckDlg::CSpellCheckDlg(QWidget* parent)
    : CDialog(parent), m_context(new QLabel(this)), m_changeTo(new QLineEdit(this)),
      m_suggestions(new QListWidget(this)) {
    setWindowTitle("Check Spelling");
    m_context->setTextFormat(Qt::RichText);
    m_context->setWordWrap(true);
    m_context->setMinimumWidth(320);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Not in dictionary:", this), 0, 0, 1, 2);
    grid->addWidget(m_context, 1, 0, 1, 2);
    grid->addWidget(new QLabel("Change &to:", this), 2, 0, 1, 2);
    grid->addWidget(m_changeTo, 3, 0);
    grid->addWidget(new QLabel("Su&ggestions:", this), 4, 0);
    grid->addWidget(m_suggestions, 5, 0);

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, CSpellDecision::Action> actions[] = {
        {"&Ignore", CSpellDecision::Ignore},    {"I&gnore All", CSpellDecision::IgnoreAll},
        {"&Add", CSpellDecision::Add},          {"&Change", CSpellDecision::Change},
        {"Change A&ll", CSpellDecision::ChangeAll},
    };
    for (const auto& [text, action] : actions) {
        auto* button = new QPushButton(text, this);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, a = action] { Decide(a); });
    }
    auto* suggest = new QPushButton("&Suggest", this);
    buttons->addWidget(suggest);
    connect(suggest, &QPushButton::clicked, this, [this] {
        m_suggestions->clear();
        if (m_checker)
            for (const std::string& s : m_checker->Suggest(m_word))
                m_suggestions->addItem(ToQt(s));
        if (m_suggestions->count() > 0)
            m_suggestions->setCurrentRow(0);
    });
    auto* cancel = new QPushButton("Cancel", this);
    buttons->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1, 4, 1);

    // Selecting a suggestion copies it into the edit field, so setting the current row in code is
    // enough to offer the first suggestion as the replacement.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { Decide(CSpellDecision::Change); });
}

QPushButton* CSpellCheckDlg::Button(const QString& text) const {
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text().remove('&') == text)
            return button;
    return nullptr;
}

CSpellDecision CSpellCheckDlg::Ask(const std::string& text, size_t offset, size_t length,
                                   const std::vector<std::string>& suggestions, CSpellCheckerLib& checker) {
    m_checker = &checker;
    m_word = text.substr(offset, length);
    // offset is unsigned, so it is compared before subtracting: offset 100 starts the context at
    // 40, offset 20 starts it at 0 instead of wrapping.
    const size_t from = offset > kContextChars ? offset - kContextChars : 0;
    // The label renders rich text, so the characters of the text are escaped; otherwise a < in it
    // would be read as markup.
    const QString before = ToQt(text.substr(from, offset - from)).toHtmlEscaped();
    const QString after = ToQt(text.substr(offset + length, kContextChars)).toHtmlEscaped();
    m_context->setText(before + "<b><font color=\"red\">" + ToQt(m_word).toHtmlEscaped() + "</font></b>" + after);
    m_suggestions->clear();
    for (const std::string& s : suggestions)
        m_suggestions->addItem(ToQt(s));
    // With no suggestion there is no row to fill the field, so the word itself goes in for the
    // user to edit.
    if (m_suggestions->count() > 0)
        m_suggestions->setCurrentRow(0);
    else
        m_changeTo->setText(ToQt(m_word));
    m_decision = CSpellDecision{};
    DoModal();
    // The Suggest button uses this pointer only while a question is open; the checker belongs to
    // the caller.
    m_checker = nullptr;
    return m_decision;
}

void CSpellCheckDlg::Decide(CSpellDecision::Action action) {
    m_decision.action = action;
    m_decision.replacement = FromQt(m_changeTo->text());
    EndDialog(IDOK);
}

// The base class handler is not called, since Decide already ends the dialog.
void CSpellCheckDlg::OnOK() {
    Decide(CSpellDecision::Change);
}

void CSpellCheckDlg::OnCancel() {
    m_decision = CSpellDecision{};
    CDialog::OnCancel();
}
