// An append-only log in a multi-line edit: the Output pane of the main window and the log of
// the publish wizard's pages. Long-running work on the user-interface thread appends lines and
// may ask it to drain the event queue so that the window stays responsive (and commands such as
// Stop Build can run in between).
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <string>

class CHistoryEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CHistoryEdit(QWidget* parent = nullptr);

    // Appends the text and then a line break (an empty text adds an empty line); the insertion
    // cannot be undone and the text has no length limit. With pump set, every waiting event is
    // processed afterwards.
    void AppendLine(const std::string& text, bool pump);

    // The whole log, lines separated by "\r\n".
    std::string GetText() const;

    // Whether the control keeps the input focus; when false, the focus goes straight back to
    // the widget that had it.
    bool m_bAcceptFocus = false;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
};
