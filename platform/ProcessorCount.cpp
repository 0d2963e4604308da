/*
 * Works out a thread count from two limits, the affinity mask and the CPU quotas of the process's
 * control groups. AllowedProcessorCount passes the membership text to CpuQuotaProcessors, which
 * picks a folder for each line; SmallestQuotaUpward then climbs from that folder to the mount root
 * and has GroupQuota read one quota per level. A quota of 0 means no limit throughout, so a
 * minimum is taken only after testing for a positive value.
 */
#include "platform/ProcessorCount.h"

#include <sched.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Whole processors for a quota of QUOTA microseconds in every PERIOD; 0 for no quota.
int ProcessorsFor(long long quota, long long period) {
    if (quota <= 0 || period <= 0)
        return 0;
    // Rounds up, so that part of a processor counts as one: 150000 in every 100000 gives 249999 /
    // 100000 = 2, and 50000 gives 1.
    return int(std::min<long long>((quota + period - 1) / period, INT_MAX));
}

// The quota of one group folder; 0 when it sets none or cannot be read.
int GroupQuota(const std::string& folder, bool unified) {
    if (unified) {
        // "max 100000" or "150000 100000"
        std::istringstream in(FirstLine(folder + "/cpu.max"));
        std::string quota;
        long long period = 0;
        // The quota is read as text because it may be a word. A file that cannot be opened gives
        // an empty line, which fails here too.
        if (!(in >> quota >> period) || quota == "max")
            return 0;
        try {
            return ProcessorsFor(std::stoll(quota), period);
        } catch (const std::exception&) {
            return 0;
        }
    }
    try {
        // A missing file gives an empty line, on which stoll throws; a quota of -1 parses and
        // becomes 0 in ProcessorsFor.
        return ProcessorsFor(std::stoll(FirstLine(folder + "/cpu.cfs_quota_us")),
                             std::stoll(FirstLine(folder + "/cpu.cfs_period_us")));
    } catch (const std::exception&) {
        return 0;
    }
}

// The smallest quota from FOLDER up to ROOT; 0 when none is set.
int SmallestQuotaUpward(const std::string& root, std::string group, bool unified) {
    int smallest = 0;
    for (;;) {
        // With trailing slashes gone, "/" becomes empty and stands for the root itself. "/a/b"
        // visits "/a/b", "/a" and the root.
        while (!group.empty() && group.back() == '/')
            group.pop_back();
        const int quota = GroupQuota(root + group, unified);
        if (quota > 0 && (smallest == 0 || quota < smallest))
            smallest = quota;
        if (group.empty())
            return smallest;
        // A name without a slash is cleared whole, so the loop reaches the root and ends.
        group.erase(group.rfind('/') == std::string::npos ? 0 : group.rfind('/'));
    }
}

} // namespace

int CpuQuotaProcessors(const std::string& cgroupRoot, const std::string& membership) {
    // Each line reads "id:controllers:path"; the unified hierarchy has id 0 and no controllers,
    // a separate cpu hierarchy is mounted under the name of its controller list.
    std::istringstream lines(membership);
    std::string line;
    int smallest = 0;
    while (std::getline(lines, line)) {
        const size_t first = line.find(':');
        // Only the first two colons separate fields; a path may hold more.
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        int quota = 0;
        if (controllers.empty() && line.compare(0, first, "0") == 0) {
            quota = SmallestQuotaUpward(cgroupRoot + "/unified", path, true);
            if (quota == 0)
                quota = SmallestQuotaUpward(cgroupRoot, path, true);
        } else {
            std::istringstream names(controllers);
            std::string name;
            while (std::getline(names, name, ','))
                if (name == "cpu")
                    quota = SmallestQuotaUpward(cgroupRoot + "/" + controllers, path, false);
        }
        if (quota > 0 && (smallest == 0 || quota < smallest))
            smallest = quota;
    }
    return smallest;
}

int AllowedProcessorCount() {
    int allowed = 0;
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof mask, &mask) == 0)
        allowed = CPU_COUNT(&mask);
    if (allowed <= 0)
        allowed = int(std::thread::hardware_concurrency());
    std::ifstream in("/proc/self/cgroup");
    const std::string membership((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int quota = CpuQuotaProcessors("/sys/fs/cgroup", membership);
    if (quota > 0)
        allowed = std::min(allowed, quota);
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(allowed, 1);
}
