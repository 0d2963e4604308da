#include "common/ui/HistoryEdit.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>

CHistoryEdit::CHistoryEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(0);
    // The log keeps the edit background also while it is read-only.
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Base, colours.color(QPalette::Active, QPalette::Base));
    setPalette(colours);
    connect(qApp, &QApplication::focusChanged, this, &CHistoryEdit::OnFocusChanged);
}

void CHistoryEdit::AppendLine(const std::string& text, bool pump) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The line ends with its break, so a log starts with its first line and ends with a break.
    cursor.insertText(ToQt(text) + QStringLiteral("\n"));
    setTextCursor(cursor);
    ensureCursorVisible();
    if (pump)
        QCoreApplication::processEvents();
}

std::string CHistoryEdit::GetText() const {
    std::string text = FromQt(toPlainText());
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

void CHistoryEdit::OnFocusChanged(QWidget* old, QWidget* now) {
    if (now != this || !old || m_bAcceptFocus)
        return;
    old->setFocus(Qt::OtherFocusReason);
}
