/*
 * Runs a piece of work in a forked child whose memory is bounded, and brings its text back through
 * a pipe. With the sanitizer's hooks present, the child counts its own allocations; otherwise the
 * kernel limits its address space. Either way, going over ends the child with a reserved exit
 * status, which the parent turns into a failure text.
 */
#include "testsupport/MemoryCeiling.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The sanitizer's allocation hooks; absent (null) in a build without AddressSanitizer.
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                                    void (*onFree)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

namespace {

// Exit status reserved for going over the ceiling; work that exits with 97 itself would be
// reported the same way.
constexpr int kOverCeiling = 97;

size_t g_held = 0;
size_t g_ceiling = 0;

void OnMalloc(const volatile void*, size_t size) {
    g_held += size;
    // _exit skips exit handlers and stdio flushing, which the child shares by copy with the parent
    // and which could allocate again inside this hook.
    if (g_held > g_ceiling)
        _exit(kOverCeiling);
}

void OnFree(const volatile void* pointer) {
    const size_t size = __sanitizer_get_allocated_size(pointer);
    // Blocks allocated before the hooks were installed were never counted, so freeing them could
    // take the unsigned count below zero; it stops at 0.
    g_held = size < g_held ? g_held - size : 0;
}

// The address space the child maps now, from the first field of statm (in pages).
size_t MappedBytes() {
    unsigned long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
}

void WriteAll(int fd, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        at += size_t(n);
    }
}

} // namespace

CCeilingRun RunUnderMemoryCeiling(size_t megabytes, const std::function<std::string()>& work) {
    CCeilingRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        run.failure = std::string("no pipe: ") + std::strerror(errno);
        return run;
    }
    // Empties the stdio buffers first, so that the child does not inherit pending text and print
    // it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        run.failure = std::string("no child: ") + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // Megabytes to bytes: 64 becomes 67108864.
        const size_t ceiling = megabytes << 20;
        if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size) {
            g_ceiling = ceiling;
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        } else {
            // RLIMIT_AS covers the whole address space, so what is already mapped is added to
            // leave the work its full ceiling.
            const rlim_t limit = rlim_t(MappedBytes() + ceiling);
            const rlimit bound{limit, limit};
            setrlimit(RLIMIT_AS, &bound);
        }
        std::string value;
        try {
            value = work();
        } catch (const std::bad_alloc&) {
            _exit(kOverCeiling);
        }
        WriteAll(pipeEnds[1], value);
        _exit(0);
    }
    // The parent's copy of the write end must go, or read would never report the end of the data.
    close(pipeEnds[1]);
    char buffer[4096];
    // Drained before waitpid: a child with more text than the pipe holds would block in write and
    // never exit.
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        run.value.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kOverCeiling)
        run.failure = "held more than " + std::to_string(megabytes) + " MB";
    else if (WIFSIGNALED(status))
        run.failure = std::string("ended by ") + strsignal(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failure = "exited with status " + std::to_string(WEXITSTATUS(status));
    return run;
}
