/*
 * Sorts out a preview window's events for design mode: mouse moves, presses, releases and double
 * clicks are sent on to the parent, focus arrivals are swallowed, and other events, or windows
 * without a parent, are left alone.
 */
#include "screens/ui/DesignModeInput.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

bool ForwardDesignModeInput(QWidget* window, QEvent* event, QWidget* receiver) {
    QWidget* parent = window ? window->parentWidget() : nullptr;
    if (!event || !parent)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QWidget* from = receiver ? receiver : window;
        // The parent needs points in its own coordinates: (3, 4) in a window placed at (10, 20)
        // becomes (13, 24).
        const QPointF local = from->mapTo(parent, mouse->position());
        // Has to be on the heap, because Qt's event queue deletes a posted event after delivery.
        QCoreApplication::postEvent(parent, new QMouseEvent(mouse->type(), local, mouse->globalPosition(), mouse->button(),
                                                            mouse->buttons(), mouse->modifiers()));
        return true;
    }
    default: return false;
    }
}
