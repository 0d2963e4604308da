// What the window benchmarks share: the processor time the process has used, a failure that
// ends the run with its cause, and letting the window finish what it was asked to do.
#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <errno.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline double ProcessSeconds() {
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

[[noreturn]] inline void Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    std::exit(1);
}

// Until the window has nothing left to do.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
