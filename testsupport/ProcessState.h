// Whether a process of a test still runs. A process that has ended but waits to be reaped (a
// zombie, which a container's first process may never reap) no longer runs.
#pragma once

#include <sys/types.h>

// Waits up to 30 s for the process to stop running (a loaded machine can take long to deliver
// a signal); true when it no longer runs.
bool WaitUntilProcessEnds(pid_t pid);
