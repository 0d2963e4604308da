#include "platform/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// The largest block the C library lets come from the heap rather than a map of its own.
constexpr int kLargestHeapBlock = 32 << 20;
// A block larger than the heap's free top at start, so that asking for it grows the heap.
constexpr size_t kGrowingBlock = 1 << 20;
// The C library's own padding of each growth of a heap. The threads' heaps take their size
// from it too: a larger one left in place slows every thread that makes a heap.
constexpr int kDefaultTopPad = 128 * 1024;

// Gives ADVICE for the whole pages between FROM and TO: a page only partly inside is left alone.
void AdviseWholePages(uintptr_t from, uintptr_t to, int advice) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (from + page - 1) & ~(page - 1);
    const uintptr_t end = to & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, advice);
}

} // namespace

void UseLargePagesForHeap(size_t reserve) {
    if (reserve > size_t(INT_MAX))
        reserve = size_t(INT_MAX);
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    if (!mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) || !mallopt(M_TRIM_THRESHOLD, INT_MAX) ||
        !mallopt(M_TOP_PAD, int(reserve)))
        return;
    void* block = malloc(kGrowingBlock);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    mallopt(M_TOP_PAD, kDefaultTopPad);
    const auto at = reinterpret_cast<uintptr_t>(block);
    // Only a heap that has just grown by moving the break is advised, from the block up.
    if (block && before != uintptr_t(-1) && after > before && at < after && at + kGrowingBlock > before)
        AdviseWholePages(at, after, MADV_HUGEPAGE);
    free(block);
}

void ShareMainHeapBetweenThreads() {
    mallopt(M_ARENA_MAX, 1);
}

void AdviseLargePages(void* data, size_t size) {
    if (data)
        AdviseWholePages(reinterpret_cast<uintptr_t>(data), reinterpret_cast<uintptr_t>(data) + size, MADV_HUGEPAGE);
}
