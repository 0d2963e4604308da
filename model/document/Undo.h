// Undo and redo by whole-state snapshots: the owner writes its complete state into a memory
// file after each edit, and undo or redo reloads an earlier or later one. Nothing records the
// edits themselves, so any owner that can store and load itself gets undo for free.
// Snapshots are kept compactly (see UndoSnapshot.h), and the memory they hold may be capped.
#pragma once

#include "model/document/UndoSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CArchive;

class CUndo {
public:
    // The owner's whole state in archive form.
    using Snapshot = std::vector<uint8_t>;

    CUndo(int levels, size_t growth);
    virtual ~CUndo() = default;
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    // Takes a snapshot of the current state: it becomes the head of the undo list, the
    // oldest snapshot beyond the level limit goes, and the redo list is emptied.
    void SaveUndoState();
    // Moves the current state to the redo list and loads the one before it; nothing with
    // fewer than two snapshots.
    void Undo();
    // Loads the newest redo snapshot again; nothing when there is none.
    void Redo();
    bool CanUndo() const { return m_undo.size() >= 2; }
    bool CanRedo() const { return !m_redo.empty(); }

    // Writes the owner's state into the snapshot, replacing what it held.
    void Store(Snapshot& file);
    // Empties the owner and reads the snapshot into it.
    void Load(const Snapshot& file);

    // Also lets go of the working buffer, which a large project may have grown.
    void ClearUndoList();
    void ClearRedoList() { m_redo.clear(); }
    // Adds a snapshot made elsewhere at the head of the undo list, with the same trimming.
    void AddUndo(Snapshot file);

    // A new level limit. Lowering it keeps the newest limit + 1 snapshots (the current state
    // always among them) and drops the older ones.
    void SetLevels(int levels);
    int GetLevels() const { return m_levels; }
    size_t GetUndoCount() const { return m_undo.size(); }
    // The number of the current state's snapshot (0 without any); undo and redo bring an
    // earlier number back.
    uint64_t CurrentStateId() const { return m_undo.empty() ? 0 : m_undo.front().StateId(); }
    size_t GetRedoCount() const { return m_redo.size(); }
    // The memory that the snapshots of both lists and the working buffer hold together.
    size_t GetHeldBytes() const;

protected:
    // The owner's own archive operation: stores or loads its whole state.
    virtual void SerializeState(CArchive& ar) = 0;
    // Empties the owner before a snapshot is loaded into it.
    virtual void DeleteState() = 0;
    // The most memory the snapshots may hold, in bytes; 0 sets no cap. Asked after every
    // change, so that a new setting applies from the next edit on.
    virtual size_t GetUndoMemoryLimit() const { return 0; }

private:
    // Makes the snapshot of the bytes the new head of the undo list, after the level trim; the
    // bytes become the current state's buffer.
    void PushUndo(Snapshot file);
    // An empty buffer with room for at least SIZE bytes: the spare one when it is large enough.
    Snapshot TakeBuffer(size_t size);
    // The bytes replace the current state's buffer, which becomes the spare one.
    void ReplaceWork(Snapshot bytes);
    // A snapshot of either list becomes the current state, before the lists change (so that a
    // snapshot that cannot be read back changes nothing): its bytes replace the buffer, once
    // the chunks that leave the current state have their own copies.
    void BecomeCurrent(CUndoSnapshot& snapshot);
    // The limit counts the earlier states: the list keeps the current state and up to that
    // many before it, so exactly that many undo steps are possible; older ones go.
    void TrimUndo();
    // Over the memory cap, the oldest undo levels go first, then the redo levels farthest
    // from the current state; the current state always stays, even when it alone is larger.
    void TrimToMemoryLimit();

    CUndoMemory m_memory;  // declared first: it outlives every chunk that counts in it
    std::deque<CUndoSnapshot> m_undo;  // newest at the front; the front is the current state
    std::deque<CUndoSnapshot> m_redo;  // newest at the front
    // The current state's bytes, whole: the owner loads from them, the next snapshot is
    // compared against them, and the current state's chunks point into them.
    Snapshot m_work;
    // The buffer of the state before, kept for the next snapshot to be written into: a fresh
    // block of tens of megabytes costs more to fault in than to fill, and so do pages handed
    // back to the system and written again. A working buffer, not a state: not counted as held
    // by the snapshots.
    Snapshot m_spare;
    uint64_t m_nextStateId = 1;
    size_t m_growth;
    int m_levels;
};
