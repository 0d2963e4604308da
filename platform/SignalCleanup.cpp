#include "platform/SignalCleanup.h"

#include "platform/HostPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace vrk {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t kPathSlots = 512;
constexpr size_t kGroupSlots = 64;
constexpr size_t kPathBytes = 4096;
constexpr int kMaxDepth = 32;

enum SlotState : int { kFree, kFile, kFolder };

// A slot is written only under the registration lock and only while its state is kFree; the
// handler reads the state first and the path only of a slot in use.
// Initialised in full so that the table is a constant zero in the program's image: a path left
// uninitialised would make the compiler write every slot's state at start, touching all 2 MiB.
struct PathSlot {
    std::atomic<int> state{kFree};
    char path[kPathBytes]{};
};

constinit PathSlot g_paths[kPathSlots];
std::atomic<pid_t> g_groups[kGroupSlots];
std::mutex g_lock;
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];
bool g_installed = false;
std::atomic<bool> g_running{false};
// The holds that live now, and the signal that came while there were any.
std::atomic<int> g_holds{0};
std::atomic<int> g_held{0};

// Removes everything below the open folder, with calls that may run in a signal handler.
void EmptyFolder(int folder, int depth) {
    alignas(8) char buffer[4096];
    for (;;) {
        const long got = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (got <= 0)
            return;
        bool removedAny = false;
        for (long at = 0; at < got;) {
            // The layout of struct linux_dirent64: inode, offset, record length, type, name.
            unsigned short length = 0;
            std::memcpy(&length, buffer + at + 16, sizeof length);
            const unsigned char type = static_cast<unsigned char>(buffer[at + 18]);
            const char* name = buffer + at + 19;
            at += length;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (unlinkat(folder, name, 0) == 0) {
                removedAny = true;
                continue;
            }
            if ((type != DT_DIR && type != DT_UNKNOWN) || depth >= kMaxDepth)
                continue;
            const int sub = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                EmptyFolder(sub, depth + 1);
                close(sub);
            }
            removedAny |= unlinkat(folder, name, AT_REMOVEDIR) == 0;
        }
        // Removing entries while reading may make the listing skip some: read it again from
        // its start until a pass removes nothing.
        if (removedAny)
            lseek(folder, 0, SEEK_SET);
    }
}

void RemoveFolder(const char* path) {
    const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        EmptyFolder(folder, 0);
        close(folder);
    }
    rmdir(path);
}

void OnSignal(int signal) {
    if (g_holds.load() > 0) {
        g_held.store(signal);
        // Its hold may have ended since the look: then it is handled now after all.
        if (g_holds.load() > 0 || g_held.exchange(0) == 0)
            return;
    }
    if (!g_running.exchange(true)) {
        // The programs first, so that none of them writes into what is removed next.
        for (auto& group : g_groups)
            if (const pid_t id = group.load(); id > 0)
                kill(-id, SIGKILL);
        for (PathSlot& slot : g_paths) {
            const int state = slot.state.load(std::memory_order_acquire);
            if (state == kFile)
                unlink(slot.path);
            else if (state == kFolder)
                RemoveFolder(slot.path);
        }
    }
    // The signal then does what it would have done without this handler.
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &g_previous[i], nullptr);
    raise(signal);
}

// Called with the lock held.
void InstallHandlers() {
    if (g_installed)
        return;
    g_installed = true;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal the process was told to ignore (nohup) goes on being ignored.
        if (g_previous[i].sa_handler != SIG_IGN)
            sigaction(kSignals[i], &action, nullptr);
    }
}

// The handler hands the path to the system as it is: it is kept in the file system's form.
void Register(const std::string& text, SlotState state) {
    const CHostPath host(text);
    const std::string& path = host.str();
    if (path.empty() || path.size() >= kPathBytes)
        return;
    std::lock_guard<std::mutex> lock(g_lock);
    InstallHandlers();
    for (PathSlot& slot : g_paths) {
        if (slot.state.load(std::memory_order_relaxed) != kFree)
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(state, std::memory_order_release);
        return;
    }
}

} // namespace

CSignalHold::CSignalHold() {
    {
        // With the handlers in place, a signal the process would die of waits for the hold.
        std::lock_guard<std::mutex> lock(g_lock);
        InstallHandlers();
    }
    g_holds.fetch_add(1);
}

CSignalHold::~CSignalHold() {
    if (g_holds.fetch_sub(1) == 1)
        if (const int signal = g_held.exchange(0))
            raise(signal);
}

void RemoveFileOnSignal(const std::string& path) { Register(path, kFile); }

void RemoveFolderOnSignal(const std::string& path) { Register(path, kFolder); }

void KeepOnSignal(const std::string& text) {
    const CHostPath path(text);
    std::lock_guard<std::mutex> lock(g_lock);
    for (PathSlot& slot : g_paths)
        if (slot.state.load(std::memory_order_relaxed) != kFree && path.str() == slot.path)
            slot.state.store(kFree, std::memory_order_release);
}

void EndGroupOnSignal(pid_t group) {
    if (group <= 0)
        return;
    std::lock_guard<std::mutex> lock(g_lock);
    InstallHandlers();
    for (auto& slot : g_groups) {
        pid_t none = 0;
        if (slot.compare_exchange_strong(none, group))
            return;
    }
}

void ForgetGroupOnSignal(pid_t group) {
    if (group <= 0)
        return;
    for (auto& slot : g_groups) {
        pid_t expected = group;
        slot.compare_exchange_strong(expected, 0);
    }
}

} // namespace vrk
