#include "common/XMLTableSegment.h"

#include "common/QNXMLDocument.h"

#include <new>
#include <sys/mman.h>

namespace {

constexpr uint32_t kFullSegment = 65536;
constexpr size_t kFullBytes = size_t(kFullSegment) * sizeof(XMLElementRecord);
static_assert(kFullBytes == 2u << 20, "a full segment is one 2 MB huge page");

} // namespace

XMLTableSegment AllocateXMLTableSegment(uint32_t records) {
    if (records != kFullSegment)
        return XMLTableSegment(new XMLElementRecord[records], {records});
    // Twice the size, so that an aligned 2 MB lies inside; the rest is unmapped again.
    void* raw =
        mmap(nullptr, 2 * kFullBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    char* const begin = static_cast<char*>(raw);
    char* const aligned = reinterpret_cast<char*>(
        (reinterpret_cast<uintptr_t>(begin) + kFullBytes - 1) & ~uintptr_t(kFullBytes - 1));
    if (aligned > begin)
        munmap(begin, size_t(aligned - begin));
    munmap(aligned + kFullBytes, size_t(begin + 2 * kFullBytes - (aligned + kFullBytes)));
    madvise(aligned, kFullBytes, MADV_HUGEPAGE);
    return XMLTableSegment(reinterpret_cast<XMLElementRecord*>(aligned), {records});
}

void XMLTableSegmentDeleter::operator()(XMLElementRecord* block) const {
    if (records == kFullSegment)
        munmap(block, kFullBytes);
    else
        delete[] block;
}
