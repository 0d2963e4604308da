/*
 * Keeps a list of faults and one read hook, each under its own mutex. An atomic flag beside each
 * lets a check return before locking while nothing is set. The setters change flag and data under
 * the mutex, and a check that gets past the flag takes the same mutex before it reads the data.
 */
#include "platform/FileFaults.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <vector>

namespace vrk {

namespace {

struct Fault {
    EFileStep step;
    std::string prefix;
    int err;
};

// Compression and the file views work on several threads at once.
std::mutex g_mutex;
std::vector<Fault> g_faults;
std::atomic<bool> g_anyFault{false};

std::mutex g_hookMutex;
std::function<void(const std::string&)> g_readHook;
std::atomic<bool> g_anyReadHook{false};

} // namespace

void SetFileReadHook(std::function<void(const std::string& path)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_anyReadHook = static_cast<bool>(hook);
    g_readHook = std::move(hook);
}

void RunFileReadHook(const std::string& path) {
    if (!g_anyReadHook.load(std::memory_order_relaxed))
        return;
    std::function<void(const std::string&)> hook;
    {
        // Only the copy is made under the lock: the hook then runs unlocked, so several readers
        // can be in it at once and it may itself set another.
        std::lock_guard lock(g_hookMutex);
        hook = g_readHook;
    }
    if (hook)
        hook(path);
}

void SetFileFault(EFileStep step, const std::string& pathPrefix, int err) {
    std::lock_guard lock(g_mutex);
    std::erase_if(g_faults, [&](const Fault& f) { return f.step == step && f.prefix == pathPrefix; });
    g_faults.push_back({step, pathPrefix, err});
    g_anyFault = true;
}

void ClearFileFaults() {
    std::lock_guard lock(g_mutex);
    g_faults.clear();
    g_anyFault = false;
}

int FileFault(EFileStep step, const std::string& path) {
    if (!g_anyFault.load(std::memory_order_relaxed))
        return 0;
    std::lock_guard lock(g_mutex);
    // The fault set first wins: with "/a" set before "/a/b" for one step, "/a/b/c" gets the error
    // of "/a".
    for (const Fault& f : g_faults)
        if (f.step == step && path.compare(0, f.prefix.size(), f.prefix) == 0) {
            if (f.err == kKilledAtFileStep)
                raise(SIGKILL);
            return f.err;
        }
    return 0;
}

} // namespace vrk
