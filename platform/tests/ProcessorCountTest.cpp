/*
 * Checks how many processors the program may use, from two sides. The quota test builds small
 * control group trees in a temporary folder and passes them in with a membership text, so it does
 * not depend on the machine. The affinity test works on the real mask of the running thread and
 * has to put it back.
 */
#include "platform/ProcessorCount.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <utility>
#include <vector>

namespace {

struct QuotaCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files; // relative path, first line
    // Has the form of `/proc/self/cgroup`, lines of `id:controllers:path`; the unified hierarchy
    // has id 0 and no controllers.
    const char* membership;
    // 0 stands for no quota found, not for no processors.
    int processors;
};

} // namespace

TEST(ProcessorCount, QuotasOfTheProcessesControlGroupsAreRoundedUpAndTheSmallestCounts) {
    // The result is quota divided by period, rounded up: 150000 / 100000 gives 2, 250000 / 100000
    // gives 3. Groups above the process's own count too, so a parent's 1 beats the child's 4. In
    // the broken membership case the root does hold a quota for one processor, yet 0 is expected:
    // without a readable membership the root is not used instead.
    const QuotaCase cases[] = {
        {"unified, no quota", {{"app/cpu.max", "max 100000"}}, "0::/app\n", 0},
        {"unified, one and a half processors", {{"app/cpu.max", "150000 100000"}}, "0::/app\n", 2},
        {"unified, a parent's quota is smaller",
         {{"svc/cpu.max", "100000 100000"}, {"svc/app/cpu.max", "400000 100000"}},
         "0::/svc/app\n",
         1},
        {"unified, the group is mounted as the root (a container)", {{"cpu.max", "300000 100000"}}, "0::/lxc/x\n", 3},
        {"hybrid, the unified hierarchy in its own folder", {{"unified/app/cpu.max", "200000 50000"}}, "0::/app\n", 4},
        {"separate cpu hierarchy",
         {{"cpu,cpuacct/app/cpu.cfs_quota_us", "250000"}, {"cpu,cpuacct/app/cpu.cfs_period_us", "100000"}},
         "4:memory:/app\n3:cpu,cpuacct:/app\n0::/\n",
         3},
        {"separate cpu hierarchy without a quota",
         {{"cpu/cpu.cfs_quota_us", "-1"}, {"cpu/cpu.cfs_period_us", "100000"}},
         "1:cpu:/\n0::/\n",
         0},
        {"no cpu controller named", {{"memory/app/cpu.cfs_quota_us", "100000"}}, "4:memory:/app\n", 0},
        {"unreadable values", {{"app/cpu.max", "lots 100000"}}, "0::/app\n", 0},
        {"a broken membership text", {{"cpu.max", "100000 100000"}}, "garbage\n", 0},
    };
    for (const QuotaCase& c : cases) {
        // A new folder for each case keeps one case's quota files out of the next.
        CTempFolder root;
        for (const auto& [path, line] : c.files)
            root.Write(path, std::string(line) + "\n");
        EXPECT_EQ(CpuQuotaProcessors(root.Path(), c.membership), c.processors) << c.what;
    }
}

TEST(ProcessorCount, TheAffinityMaskBoundsTheCount) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    const int before = AllowedProcessorCount();
    EXPECT_GE(before, 1);
    // An upper bound, not an equality, so a count below the mask's size passes as well.
    EXPECT_LE(before, CPU_COUNT(&saved));

    // On one allowed processor (the first of the mask) the count follows.
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes a processor from the saved mask rather than number 0, which this thread may not be
    // allowed to use.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // The count is kept in a variable and compared only after the saved mask is back, so a wrong
    // count does not leave the thread pinned.
    const int pinned = AllowedProcessorCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(pinned, 1);
}
