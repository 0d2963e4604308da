#include "platform/qt/HeldTextGuard.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace {

bool Held(const QString& text) {
    std::string kept;
    return FromQtExact(text, kept);
}

class CHeldTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return Held(input) ? Acceptable : Invalid; }
};

void ExplainRefusal(QWidget& box) {
    QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())),
                       QObject::tr("This box holds only the characters of Windows code page 1252."), &box);
}

bool InFileDialog(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const QFileDialog*>(widget))
            return true;
    return false;
}

// A multi-line box has no validator: what it takes is looked at as it arrives, and a character
// the text cannot hold is taken out again on the next turn of the event loop (a document cannot
// be edited while it reports a change), as one step the user can undo.
void TakeOutUnheld(QWidget& box, QTextDocument& document) {
    QTextCursor cursor(&document);
    bool changed = false;
    const QString text = document.toPlainText();
    for (qsizetype i = text.size(); i-- > 0;) {
        qsizetype length = 1;
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            --i;
            length = 2;
        }
        if (Held(text.mid(i, length)))
            continue;
        if (!changed)
            cursor.beginEditBlock();
        changed = true;
        cursor.setPosition(int(i));
        cursor.setPosition(int(i + length), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (changed) {
        cursor.endEditBlock();
        ExplainRefusal(box);
    }
}

// BOX is a QPlainTextEdit or a QTextEdit.
template <class Box>
void GuardDocument(Box& box, QTextDocument& document) {
    QObject::connect(&document, &QTextDocument::contentsChange, &box,
                     [&box, &document](int position, int, int added) {
                         // A read-only box (the build log) shows only the program's own text,
                         // which the code page holds: its appends are not looked at.
                         if (added == 0 || box.isReadOnly())
                             return;
                         QTextCursor cursor(&document);
                         cursor.setPosition(position);
                         cursor.setPosition(std::min(position + added, document.characterCount() - 1),
                                            QTextCursor::KeepAnchor);
                         // The selection gives line ends as the two separators Unicode has for them.
                         QString arrived = cursor.selectedText();
                         arrived.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
                         if (Held(arrived))
                             return;
                         QTimer::singleShot(0, &box, [guarded = QPointer<QWidget>(&box), &document] {
                             if (guarded)
                                 TakeOutUnheld(*guarded, document);
                         });
                     });
}

class CHeldTextGuard : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish)
            return QObject::eventFilter(watched, event);
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && !box->validator() && !InFileDialog(box)) {
            box->setValidator(new CHeldTextValidator(box));
            QObject::connect(box, &QLineEdit::inputRejected, box, [box] { ExplainRefusal(*box); });
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) {
            GuardDocument(*plain, *plain->document());
        } else if (auto* rich = qobject_cast<QTextEdit*>(watched)) {
            GuardDocument(*rich, *rich->document());
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void GuardHeldTextInTextBoxes() {
    static CHeldTextGuard guard;
    qApp->installEventFilter(&guard);
}
