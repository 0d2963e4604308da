// The compressed data of many small files, held until the setup file is written. The bytes lie
// back to back in large blocks, so that a file costs its bytes and a small record, not a heap
// block of its own with the slack of a growing buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CCompressedDataStore {
public:
    // Bytes of one block; a larger piece of data gets a block of its own size.
    static constexpr size_t kBlockSize = 1 << 20;

    // Copies the bytes in; the span stays valid until Clear or destruction. Its data pointer
    // is never null, not even for no bytes.
    std::span<const uint8_t> Add(std::span<const uint8_t> bytes);
    // Releases every block.
    void Clear();
    // Bytes held in blocks (what the store takes from the heap).
    size_t Capacity() const { return m_capacity; }

private:
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks; // filled one after the other
    std::vector<std::unique_ptr<uint8_t[]>> m_large;  // one piece each
    size_t m_used = kBlockSize; // in the last block; a full one starts a new block
    size_t m_capacity = 0;
};
