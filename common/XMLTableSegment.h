// Memory for the segments of the XML document's element table. A full segment (65536 records
// of 32 bytes) is 2 MB, the size of a huge page: it is mapped on its own, aligned, and marked
// for huge pages, so that filling it costs one page fault instead of 512, and it goes back to
// the system when it is freed. A smaller block (the first segment of a small document) comes
// from the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct XMLElementRecord;

struct XMLTableSegmentDeleter {
    size_t records = 0;
    void operator()(XMLElementRecord* block) const;
};

using XMLTableSegment = std::unique_ptr<XMLElementRecord[], XMLTableSegmentDeleter>;

// A block of that many records, not cleared; throws std::bad_alloc when there is no memory.
XMLTableSegment AllocateXMLTableSegment(uint32_t records);
