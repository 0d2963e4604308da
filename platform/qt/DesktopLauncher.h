// Handing a file, a folder or a web address to the program the desktop opens it with (a browser,
// a viewer, a file manager). Where the desktop has none, the user is told which file could not be
// shown: a request that does nothing visible is a lost one.
#pragma once

#include <QUrl>
#include <functional>
#include <string>

// Opens a URL with the desktop; false when nothing took it.
using DesktopLauncher = std::function<bool(const QUrl&)>;

// Installs the launcher every request goes through (the slot "desktop launcher") and returns the
// one it replaces.
DesktopLauncher InstallDesktopLauncher(DesktopLauncher launcher);
// The desktop's own launcher (QDesktopServices), which the program's set-up installs.
bool OpenWithDesktopServices(const QUrl& url);
// Hands URL to the installed launcher; false when none is installed or nothing took it.
bool LaunchWithDesktop(const QUrl& url);

// Shows a local file or folder (program text) with the desktop; says so, naming the path, when
// no program took it. False then.
bool ShowWithDesktop(const std::string& path);
// Opens a web address (program text) with the desktop; says so, naming the address, when no
// program took it. False then.
bool OpenWebAddressWithDesktop(const std::string& address);
