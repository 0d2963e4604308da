/*
 * Polls with short timers until a modal widget other than the one active at the call is visible,
 * then hands it to the action. The timers go on firing inside the modal window's nested event
 * loop, so the wait must be armed before the call that opens the window. The input helpers use
 * sendEvent, so the widget has handled each event by the time they return.
 */
#include "platform/qt/ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

// Each round arms the next with copies of the same shared pointers, so all rounds use one action
// and one clock.
void Poll(std::shared_ptr<std::function<void(QWidget*)>> action, QPointer<QWidget> before,
          std::shared_ptr<QElapsedTimer> clock, int timeoutMs) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != before && modal->isVisible()) {
        (*action)(modal);
        // A window the action left open (a failed check on the way) is closed after the time
        // limit, so that a broken test fails instead of waiting for ever.
        QPointer<QWidget> left = modal;
        QTimer::singleShot(timeoutMs, [left] {
            if (left && left->isVisible())
                left->close();
        });
        return;
    }
    // Checked after the window test, so a window found in a late round still gets its action.
    if (clock->elapsed() > timeoutMs)
        return;
    QTimer::singleShot(5, [=] { Poll(action, before, clock, timeoutMs); });
}

} // namespace

void WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(action));
    QTimer::singleShot(0, [=] { Poll(shared, before, clock, timeoutMs); });
}

void SendKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void ClickAt(QWidget* widget, QPoint point, bool doubleClick) {
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
    if (!doubleClick)
        return;
    // Qt reports a double click as press, release, double click, release; the second press is
    // replaced, not added.
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QApplication::sendEvent(widget, &release);
}
