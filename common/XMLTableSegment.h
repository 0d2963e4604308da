// Memory for the segments of the XML document's element table. A full segment (65536 records
// of 32 bytes) is 2 MB, the size of a huge page: it is allocated on a 2 MB boundary and marked
// for huge pages, so that filling it fresh costs one page fault instead of 512. A smaller block
// (the first segment of a small document) is a plain allocation.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

struct XMLElementRecord;

struct XMLTableSegmentDeleter {
    void operator()(XMLElementRecord* block) const { std::free(block); }
};

using XMLTableSegment = std::unique_ptr<XMLElementRecord[], XMLTableSegmentDeleter>;

// A block of that many records, not cleared; throws std::bad_alloc when there is no memory.
XMLTableSegment AllocateXMLTableSegment(uint32_t records);
