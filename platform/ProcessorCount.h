// How many threads this process can keep busy at once. The machine's count of processors says
// too much where the process may run on only some of them (a CPU affinity mask set by taskset or
// a scheduler) or may use only part of their time (a control group's CPU quota, as containers
// and services set): more threads than that only take turns and hold more memory.
#pragma once

#include <string>

// The processors the affinity mask allows, fewer when a CPU quota grants less time than that;
// at least 1.
int AllowedProcessorCount();

// The processors' worth of time that the control groups of a process grant it, rounded up; 0
// when none sets a quota. CGROUP_ROOT is where the groups are mounted ("/sys/fs/cgroup") and
// MEMBERSHIP the text of the process's "/proc/self/cgroup". A quota set on a group above the
// process's own limits it too, so the smallest on the way up to the root counts.
int CpuQuotaProcessors(const std::string& cgroupRoot, const std::string& membership);
