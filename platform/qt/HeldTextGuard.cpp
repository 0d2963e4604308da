#include "platform/qt/HeldTextGuard.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace {

class CHeldTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        std::string text;
        return FromQtExact(input, text) ? Acceptable : Invalid;
    }
};

bool InFileDialog(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const QFileDialog*>(widget))
            return true;
    return false;
}

class CHeldTextGuard : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(watched); box && !box->validator() && !InFileDialog(box))
                Guard(*box);
        return QObject::eventFilter(watched, event);
    }

private:
    static void Guard(QLineEdit& box) {
        box.setValidator(new CHeldTextValidator(&box));
        QObject::connect(&box, &QLineEdit::inputRejected, &box, [&box] {
            QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())),
                               QObject::tr("This box holds only the characters of Windows code page 1252."), &box);
        });
    }
};

}  // namespace

void GuardHeldTextInLineBoxes() {
    static CHeldTextGuard guard;
    qApp->installEventFilter(&guard);
}
