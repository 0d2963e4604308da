#include "model/document/Undo.h"

#include "platform/Archive.h"

CUndo::CUndo(int levels, size_t growth) : m_growth(growth), m_levels(levels) {}

void CUndo::TrimUndo() {
    if (m_undo.size() > size_t(m_levels > 0 ? m_levels : 0))
        m_undo.pop_back();
}

void CUndo::SetLevels(int levels) {
    // The newest states stay, the current one always among them.
    const size_t keep = size_t(levels > 0 ? levels : 0) + 1;
    while (m_undo.size() > keep)
        m_undo.pop_back();
    m_levels = levels;
}

void CUndo::ClearUndoList() {
    m_undo.clear();
    Snapshot().swap(m_work);
}

size_t CUndo::GetHeldBytes() const {
    size_t held = m_memory.bytes + m_work.capacity();
    for (const auto* list : {&m_undo, &m_redo})
        for (const CUndoSnapshot& snapshot : *list)
            held += snapshot.ListBytes();
    return held;
}

void CUndo::TrimToMemoryLimit() {
    const size_t limit = GetUndoMemoryLimit();
    if (limit == 0)
        return;
    while (m_undo.size() > 1 && GetHeldBytes() > limit)
        m_undo.pop_back();
    while (!m_redo.empty() && GetHeldBytes() > limit)
        m_redo.pop_back();
}

void CUndo::PushUndo(const Snapshot& file) {
    const CUndoSnapshot* current = m_undo.empty() ? nullptr : &m_undo.front();
    CUndoSnapshot snapshot = CUndoSnapshot::Make(file, current, m_memory);
    snapshot.TakeOver(current);
    snapshot.SetStateId(m_nextStateId++);
    TrimUndo();
    m_undo.push_front(std::move(snapshot));
}

void CUndo::SaveUndoState() {
    // A state is rarely much larger than the one before it: no regrowth while storing.
    m_work.reserve(m_growth + (m_undo.empty() ? 0 : m_undo.front().Size()));
    Store(m_work);
    PushUndo(m_work);
    m_redo.clear();
    TrimToMemoryLimit();
}

void CUndo::AddUndo(Snapshot file) {
    PushUndo(file);
    TrimToMemoryLimit();
}

void CUndo::Undo() {
    if (m_undo.size() < 2)
        return;
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    m_undo.front().TakeOver(&m_redo.front());
    TrimToMemoryLimit();
    m_undo.front().CopyTo(m_work);
    Load(m_work);
}

void CUndo::Redo() {
    if (m_redo.empty())
        return;
    CUndoSnapshot snapshot = std::move(m_redo.front());
    m_redo.pop_front();
    snapshot.TakeOver(m_undo.empty() ? nullptr : &m_undo.front());
    TrimUndo();
    m_undo.push_front(std::move(snapshot));
    TrimToMemoryLimit();
    m_undo.front().CopyTo(m_work);
    Load(m_work);
}

void CUndo::Store(Snapshot& file) {
    file.clear();
    CArchive ar(file, CArchive::store);
    SerializeState(ar);
}

void CUndo::Load(const Snapshot& file) {
    DeleteState();
    // The archive reads through a non-const buffer reference but never changes it.
    CArchive ar(const_cast<Snapshot&>(file), CArchive::load);
    SerializeState(ar);
}
