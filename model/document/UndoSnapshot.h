// One undo snapshot kept compactly. The owner's archive bytes are cut into chunks at points
// that the content itself chooses, so an edit changes only the chunks around it and every
// other chunk is shared with the snapshots before and after it. The current state's bytes are
// held once, whole, in the buffer that the owner loads from and compares against: its chunks
// only point into that buffer. A chunk that only other states still hold keeps its own bytes,
// compressed.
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

// Where the chunks of the N bytes at P start when they are cut by their content from the first
// byte on (the first start is 0; none for no bytes). The bytes are cut in SEGMENTS pieces at
// once, each on a thread of its own, and the pieces' cuts joined where they meet the cuts from
// the start: the starts are the same for any number of segments.
std::vector<size_t> UndoChunkStarts(const uint8_t* p, size_t n, size_t segments);

class CUndoSnapshot {
public:
    // Cuts BYTES, the state about to become current, into chunks. A chunk equal to one of the
    // current state's (whose bytes are CURRENT_BYTES), or to an earlier chunk of the same
    // bytes, is shared instead of copied; the new chunks point into BYTES and count their
    // memory in `memory`.
    static CUndoSnapshot Make(const std::vector<uint8_t>& bytes, const CUndoSnapshot* current,
                              const std::vector<uint8_t>& currentBytes, CUndoMemory& memory);

    CUndoSnapshot(CUndoSnapshot&&) noexcept = default;
    CUndoSnapshot& operator=(CUndoSnapshot&&) noexcept = default;
    ~CUndoSnapshot();

    // This snapshot becomes the current state in place of `previous` (null when there was
    // none), whose bytes were PREVIOUS_BYTES: the chunks that only `previous` held among the
    // two get their own compressed copy, and this snapshot's chunks point into the new current
    // buffer (which holds exactly this snapshot's bytes) and let go of their copies.
    void TakeOver(const CUndoSnapshot* previous, const std::vector<uint8_t>& previousBytes);
    // The current state `current`, whose bytes are CURRENT_BYTES, stops being current without
    // a successor: the chunks that other snapshots still hold get their own copy.
    static void Release(const CUndoSnapshot& current, const std::vector<uint8_t>& currentBytes);
    // Replaces the buffer's content with the archive bytes, exactly as they were stored. The
    // chunks of the current state are read from CURRENT_BYTES.
    void CopyTo(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& currentBytes) const;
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
