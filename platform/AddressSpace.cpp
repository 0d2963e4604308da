/*
 * Weighs the address space still free under RLIMIT_AS against the default thread stack size to cap
 * how many threads may start.
 */
#include "platform/AddressSpace.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

uint64_t ThreadStackSpace() {
    pthread_attr_t attributes;
    size_t size = 0;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    // At least 1, because ThreadsThatFit divides by this even when the attributes cannot be read.
    return std::max<uint64_t>(size, 1);
}

uint64_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    // The first field of statm is the size of every mapping, in pages.
    unsigned long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const uint64_t mapped = uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
    // A limit lowered below what is already mapped gives 0; the unsigned subtraction would wrap.
    return mapped < uint64_t(limit.rlim_cur) ? uint64_t(limit.rlim_cur) - mapped : 0;
}

int ThreadsThatFit(int wanted) {
    const uint64_t left = AddressSpaceLeft();
    if (left == UINT64_MAX || wanted <= 0)
        return wanted;
    // With 100 MiB left and 8 MiB stacks, 100 / 32 allows 3 threads.
    return int(std::min<uint64_t>(left / (4 * ThreadStackSpace()), uint64_t(wanted)));
}
