// The process's last word on a fatal fault. When the profile's "SubmitErrors"/"Enable" switch
// is on, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) starts the reporter program
// with the crash as its arguments (read back by CrashInfoFromArguments) and waits for it; then the process
// ends as the signal would have ended it. Nothing else happens inside the signal handler: no
// window, no allocation, no file written.
#pragma once

#include <string>

// The reporter program beside the running program.
std::string GetCrashReporterPath();

// Installs the handler when the switch is on; false (nothing installed) when it is off or the
// reporter path does not fit the handler's fixed buffers.
bool InstallCrashHandler(const std::string& reporterPath);
