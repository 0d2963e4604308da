// One undo snapshot kept compactly. The owner's archive bytes are cut into chunks at points
// that the content itself chooses, so an edit changes only the chunks around it and every
// other chunk is shared with the snapshots before and after it. The chunks of the current
// state stay plain, so that the next snapshot compares against them byte for byte; a chunk
// that only other states still hold is compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The bytes that every chunk of one undo history holds, kept up to date by the chunks.
struct CUndoMemory {
    size_t bytes = 0;
};

class CUndoChunk;

class CUndoSnapshot {
public:
    // Cuts the bytes into chunks. A chunk equal to one of the current state's, or to an
    // earlier chunk of the same bytes, is shared instead of copied; the rest are new plain
    // chunks that count their memory in `memory`.
    static CUndoSnapshot Make(const std::vector<uint8_t>& bytes, const CUndoSnapshot* current, CUndoMemory& memory);

    CUndoSnapshot(CUndoSnapshot&&) noexcept = default;
    CUndoSnapshot& operator=(CUndoSnapshot&&) noexcept = default;
    ~CUndoSnapshot();

    // This snapshot becomes the current state in place of `previous` (null when there was
    // none): its chunks are made plain, and the chunks that only `previous` held among the
    // two are compressed.
    void TakeOver(const CUndoSnapshot* previous);
    // Replaces the buffer's content with the archive bytes, exactly as they were stored.
    void CopyTo(std::vector<uint8_t>& bytes) const;
    // Memory of the chunk list itself; the chunks count theirs in the shared total.
    size_t ListBytes() const;
    // The length of the archive bytes.
    size_t Size() const { return m_size; }
    // Which state this is: every snapshot taken gets a number of its own, kept through undo
    // and redo, so that the state a project was saved in is known again.
    uint64_t StateId() const { return m_stateId; }
    void SetStateId(uint64_t id) { m_stateId = id; }

private:
    CUndoSnapshot() = default;

    std::vector<std::shared_ptr<CUndoChunk>> m_chunks;
    size_t m_size = 0;
    uint64_t m_stateId = 0;
};
