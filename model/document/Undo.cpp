#include "model/document/Undo.h"

#include "platform/Archive.h"
#include "platform/HeapPages.h"

#include <algorithm>
#include <utility>

CUndo::CUndo(int levels, size_t growth) : m_growth(growth), m_levels(levels) {}

void CUndo::TrimUndo() {
    // The newest states stay, the current one always among them.
    const size_t keep = size_t(m_levels > 0 ? m_levels : 0) + 1;
    while (m_undo.size() > keep)
        m_undo.pop_back();
}

void CUndo::SetLevels(int levels) {
    m_levels = levels;
    TrimUndo();
}

void CUndo::ClearUndoList() {
    if (!m_undo.empty())
        CUndoSnapshot::Release(m_undo.front(), m_work);
    m_undo.clear();
    Snapshot().swap(m_work);
    Snapshot().swap(m_spare);
}

CUndo::Snapshot CUndo::TakeBuffer(size_t size) {
    Snapshot bytes = std::move(m_spare);
    m_spare = Snapshot();
    bytes.clear();
    if (bytes.capacity() < size) {
        Snapshot().swap(bytes);
        bytes.reserve(size);
        // A large project's state is a fresh block of tens of megabytes: faulted in 4 KB at a
        // time it would cost more than writing it.
        AdviseLargePages(bytes.data(), bytes.capacity());
    }
    return bytes;
}

void CUndo::ReplaceWork(Snapshot bytes) {
    m_spare = std::exchange(m_work, std::move(bytes));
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

void CUndo::PushUndo(Snapshot file) {
    const CUndoSnapshot* current = m_undo.empty() ? nullptr : &m_undo.front();
    CUndoSnapshot snapshot = CUndoSnapshot::Make(file, current, m_work, m_memory);
    snapshot.TakeOver(current, m_work);
    // A state that outgrew its reservation (the first one, or one much larger than the last)
    // may hold up to twice its size: it is held until the next edit, so it gives back the rest.
    if (file.capacity() - file.size() > std::max(m_growth, file.size() / 8))
        file.shrink_to_fit();
    ReplaceWork(std::move(file));
    snapshot.SetStateId(m_nextStateId++);
    m_undo.push_front(std::move(snapshot));
    TrimUndo();
}

void CUndo::SaveUndoState() {
    // A state is rarely much larger than the one before it: no regrowth while storing.
    Snapshot file = TakeBuffer(m_growth + m_work.size());
    Store(file);
    PushUndo(std::move(file));
    m_redo.clear();
    TrimToMemoryLimit();
}

void CUndo::AddUndo(Snapshot file) {
    PushUndo(std::move(file));
    TrimToMemoryLimit();
}

void CUndo::BecomeCurrent(CUndoSnapshot& snapshot) {
    Snapshot bytes = TakeBuffer(snapshot.Size());
    snapshot.CopyTo(bytes, m_work);
    snapshot.TakeOver(m_undo.empty() ? nullptr : &m_undo.front(), m_work);
    ReplaceWork(std::move(bytes));
}

void CUndo::Undo() {
    if (m_undo.size() < 2)
        return;
    BecomeCurrent(m_undo[1]);
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    TrimToMemoryLimit();
    Load(m_work);
}

void CUndo::Redo() {
    if (m_redo.empty())
        return;
    BecomeCurrent(m_redo.front());
    m_undo.push_front(std::move(m_redo.front()));
    m_redo.pop_front();
    TrimUndo();
    TrimToMemoryLimit();
    Load(m_work);
}

void CUndo::Store(Snapshot& file) {
    file.clear();
    CArchive ar(file, CArchive::store, CArchive::sizeAtClose);
    SerializeState(ar);
    ar.Close();
}

void CUndo::Load(const Snapshot& file) {
    DeleteState();
    // The archive reads through a non-const buffer reference but never changes it.
    CArchive ar(const_cast<Snapshot&>(file), CArchive::load);
    SerializeState(ar);
}
