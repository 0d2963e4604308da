/*
 * Builds each Qt-backed service once, as a function-local static, and registers its address, so a
 * second call registers the same objects again. The prompt is registered last, and only when the
 * options ask for it.
 */
#include "platform/qt/QtServices.h"

#include "platform/MessagePump.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/HeldTextGuard.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPrompt.h"
#include "platform/qt/QtSystemMetrics.h"

#include <QCoreApplication>

namespace {

class CQtMessagePump : public CMessagePump {
public:
    bool PumpWaiting() override {
        if (QCoreApplication::closingDown())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents can leave deferred deletes queued, so objects given to deleteLater would
        // pile up while a long job pumps.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !QCoreApplication::closingDown();
    }
};

} // namespace

CQtPrompt* InstallQtServices(const QtServiceOptions& options) {
    static CQtPrompt prompt;
    static CQtClipboard clipboard;
    static CQtMessagePump pump;
    static CQtSystemMetrics metrics;
    CClipboard::Install(&clipboard);
    CMessagePump::Install(&pump);
    SetSystemMetrics(&metrics);
    InstallDesktopLauncher(OpenWithDesktopServices);
    GuardHeldTextInTextBoxes();
    if (!options.windowedPrompt)
        return nullptr;
    CPrompt::Install(&prompt);
    return &prompt;
}
