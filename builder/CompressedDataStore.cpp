/*
 * Copies pieces of data into blocks that never move, so spans handed out earlier stay valid as
 * more is added: a growing vector moves only its pointers to the blocks.
 */
#include "builder/CompressedDataStore.h"

#include <cstring>

std::span<const uint8_t> CCompressedDataStore::Add(std::span<const uint8_t> bytes) {
    static const uint8_t kNothing = 0;
    if (bytes.empty())
        return std::span<const uint8_t>(&kNothing, 0);
    uint8_t* at;
    if (bytes.size() > kBlockSize / 4) {
        // A large piece gets a block of its own, leaving the current block open for small ones.
        m_large.push_back(std::make_unique_for_overwrite<uint8_t[]>(bytes.size()));
        at = m_large.back().get();
        m_capacity += bytes.size();
    } else {
        // m_used equals kBlockSize at the start and after Clear, so the first small piece opens a
        // block before back() is used. With 1,000,000 bytes used, a piece of 100,000 starts a new
        // block and 48,576 bytes stay unused.
        if (m_used + bytes.size() > kBlockSize) {
            m_blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(kBlockSize));
            m_used = 0;
            m_capacity += kBlockSize;
        }
        at = m_blocks.back().get() + m_used;
        m_used += bytes.size();
    }
    std::memcpy(at, bytes.data(), bytes.size());
    return std::span<const uint8_t>(at, bytes.size());
}

void CCompressedDataStore::Clear() {
    m_blocks.clear();
    m_large.clear();
    m_used = kBlockSize;
    m_capacity = 0;
}
