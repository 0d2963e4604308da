/*
 * Hands out uninitialized memory for element records, aligned to 2 MB when exactly a full segment
 * is asked for and from malloc otherwise, both released by std::free.
 */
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
    const bool full = records == kFullSegment;
    void* block = full ? std::aligned_alloc(kFullBytes, kFullBytes)
                       : std::malloc(size_t(records) * sizeof(XMLElementRecord));
    if (!block)
        throw std::bad_alloc();
    // The result is not needed: without huge pages the block works the same.
    if (full)
        madvise(block, kFullBytes, MADV_HUGEPAGE);
    return XMLTableSegment(static_cast<XMLElementRecord*>(block));
}
