// Installs the windowed prompt, clipboard, message pump, display metrics and desktop launcher
// for the running QApplication, and guards its text boxes (platform/qt/HeldTextGuard.h).
// The program calls it once the application object exists; an unattended run leaves the
// prompt out so that no message box ever waits for a user.
#pragma once

class CQtPrompt;

struct QtServiceOptions {
    bool windowedPrompt = true;
};

// Returns the windowed prompt (null when it was left out) so that the caller can set its owner.
CQtPrompt* InstallQtServices(const QtServiceOptions& options = {});
