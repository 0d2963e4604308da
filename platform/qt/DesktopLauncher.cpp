/*
 * Sends files and web addresses through one replaceable launcher kept in a service slot. The two
 * functions that take program text build a URL, pass it to LaunchWithDesktop and turn a false
 * result into a message.
 */
#include "platform/qt/DesktopLauncher.h"

#include "platform/Prompt.h"
#include "platform/ServiceSlot.h"
#include "platform/qt/QtText.h"

#include <QDesktopServices>

namespace {

CServiceSlot<DesktopLauncher>& Launcher() {
    // Built on the first call, so it is ready even when used during static initialisation.
    static CServiceSlot<DesktopLauncher> launcher{"desktop launcher"};
    return launcher;
}
VRK_LIST_SERVICE_SLOT(Launcher);

} // namespace

DesktopLauncher InstallDesktopLauncher(DesktopLauncher launcher) {
    return Launcher().Install(std::move(launcher));
}

bool OpenWithDesktopServices(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool LaunchWithDesktop(const QUrl& url) {
    // Tested before the call because calling an empty std::function throws.
    return Launcher().Get() && Launcher().Get()(url);
}

bool ShowWithDesktop(const std::string& path) {
    // fromLocalFile keeps characters such as "#" in a path as part of the name, where parsing it
    // as an address would start a fragment.
    if (LaunchWithDesktop(QUrl::fromLocalFile(ToQt(path))))
        return true;
    ShowMessage("No program was found to show the file:\n" + path, "Cannot Show File",
                MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool OpenWebAddressWithDesktop(const std::string& address) {
    if (LaunchWithDesktop(QUrl(ToQt(address))))
        return true;
    ShowMessage("Could not open Web page:\n" + address, "Open Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
}
