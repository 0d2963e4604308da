#include "model/document/Undo.h"

#include "platform/Archive.h"

CUndo::CUndo(int levels, size_t growth) : m_growth(growth), m_levels(levels) {}

void CUndo::TrimUndo() {
    if (m_undo.size() > size_t(m_levels > 0 ? m_levels : 0))
        m_undo.pop_back();
}

void CUndo::SaveUndoState() {
    Snapshot file;
    file.reserve(m_growth);
    Store(file);
    AddUndo(std::move(file));
    m_redo.clear();
}

void CUndo::AddUndo(Snapshot file) {
    TrimUndo();
    m_undo.push_front(std::move(file));
}

void CUndo::Undo() {
    if (m_undo.size() < 2)
        return;
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    Load(m_undo.front());
}

void CUndo::Redo() {
    if (m_redo.empty())
        return;
    Snapshot file = std::move(m_redo.front());
    m_redo.pop_front();
    TrimUndo();
    m_undo.push_front(std::move(file));
    Load(m_undo.front());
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
