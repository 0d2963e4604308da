/*
 * Hands input of a text browser to its parent widget while the design-mode query answers true. The
 * filter sees the events of the browser and its viewport; Forward() posts or swallows some, and
 * the rest take the usual QTextBrowser path.
 */
#include "shell/ui/WebBrowser2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

CWebBrowser2::CWebBrowser2(QWidget* parent) : QTextBrowser(parent) {
    installEventFilter(this);
    viewport()->installEventFilter(this);
}

bool CWebBrowser2::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == this || watched == viewport()) && m_designMode && m_designMode() && Forward(event))
        return true;
    return QTextBrowser::eventFilter(watched, event);
}

bool CWebBrowser2::Forward(QEvent* event) {
    QWidget* target = parentWidget();
    if (!target)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The event queue deletes what is posted to it, so it gets a copy and never the caller's
        // own event.
        QCoreApplication::postEvent(target, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->text(),
                                                          key->isAutoRepeat(), ushort(key->count())));
        return true;
    }
    case QEvent::FocusIn:
        // Swallowed without being posted, so the browser does not act on gaining the focus.
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = viewport()->mapTo(target, mouse->position().toPoint());
        QCoreApplication::postEvent(target, new QMouseEvent(mouse->type(), QPointF(at), mouse->globalPosition(),
                                                            mouse->button(), mouse->buttons(), mouse->modifiers()));
        return true;
    }
    default:
        return false;
    }
}
