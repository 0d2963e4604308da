// Undo and redo by whole-state snapshots: the owner writes its complete state into a memory
// file after each edit, and undo or redo reloads an earlier or later one. Nothing records the
// edits themselves, so any owner that can store and load itself gets undo for free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CArchive;

class CUndo {
public:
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

    void ClearUndoList() { m_undo.clear(); }
    void ClearRedoList() { m_redo.clear(); }
    // Adds a snapshot made elsewhere at the head of the undo list, with the same trimming.
    void AddUndo(Snapshot file);

    size_t GetUndoCount() const { return m_undo.size(); }
    size_t GetRedoCount() const { return m_redo.size(); }
    const Snapshot* GetCurrentSnapshot() const { return m_undo.empty() ? nullptr : &m_undo.front(); }

protected:
    // The owner's own archive operation: stores or loads its whole state.
    virtual void SerializeState(CArchive& ar) = 0;
    // Empties the owner before a snapshot is loaded into it.
    virtual void DeleteState() = 0;

private:
    // The limit counts the earlier states: the list holds the current state and up to that
    // many before it, so exactly that many undo steps are possible.
    void TrimUndo();

    std::deque<Snapshot> m_undo;  // newest at the front; the front is the current state
    std::deque<Snapshot> m_redo;  // newest at the front
    size_t m_growth;
    int m_levels;
};
