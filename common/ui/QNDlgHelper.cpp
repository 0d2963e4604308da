#include "common/ui/QNDlgHelper.h"

#include <QWidget>

int CQNDlgHelper::EnableItem(QWidget* dialog, const char* controlName, bool enable) {
    if (!dialog || !controlName || !*controlName)
        return 0;
    QWidget* control = dialog->findChild<QWidget*>(QString::fromLatin1(controlName));
    if (!control)
        return 0;
    // The control's own state, as set on it, whatever the state of its parents.
    const bool wasDisabled = control->testAttribute(Qt::WA_ForceDisabled);
    control->setEnabled(enable);
    return wasDisabled ? 1 : 0;
}
