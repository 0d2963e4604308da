#include "shell/ui/FirstIdleExit.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <dlfcn.h>

namespace {

// Qt's event dispatcher built on GLib announces that it is about to wait before every wait,
// even when an event or a due timer is already waiting; GLib itself tells whether anything is.
// Looked up at run time, as Qt loads GLib on its own where it uses it; the other dispatcher
// announces a wait only when nothing is pending.
using PendingFunction = int (*)(void*);

PendingFunction GlibPending() {
    if (!QAbstractEventDispatcher::instance() ||
        !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"))
        return nullptr;
    return reinterpret_cast<PendingFunction>(dlsym(RTLD_DEFAULT, "g_main_context_pending"));
}

class CFirstIdleWatch : public QObject {
public:
    CFirstIdleWatch(QWidget& window, std::FILE* out) : QObject(qApp), m_window(&window), m_out(out) {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &CFirstIdleWatch::OnAboutToBlock);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && m_window &&
            static_cast<QWidget*>(watched)->window() == m_window)
            m_painted = true;
        return false;
    }

private:
    void OnAboutToBlock() {
        if (!m_painted || !m_window || !m_window->isVisible())
            return;
        if (PendingFunction pending = GlibPending(); pending && pending(nullptr))
            return;
        std::fprintf(m_out, "%s\n", kFirstIdleLine);
        std::fflush(m_out);
        QCoreApplication::exit(0);
        deleteLater();
        qApp->removeEventFilter(this);
        disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
    }

    QPointer<QWidget> m_window;
    std::FILE* m_out;
    bool m_painted = false;
};

} // namespace

void ArmFirstIdleExit(QWidget& window, std::FILE* out) {
    if (qEnvironmentVariableIsEmpty(kExitAtFirstIdleVariable))
        return;
    new CFirstIdleWatch(window, out);
}
