#include "model/document/KeptFileEntries.h"

#include <algorithm>
#include <string_view>

namespace {

// How far past the walk's place an entry is looked for: an entry or a few removed from the
// list before the step.
constexpr size_t kLookAhead = 8;
// After this many entries in a row read anew, the walk has lost its place (many entries
// removed, or moved) and looks the next ones up by their form.
constexpr size_t kLostAfter = 4;

size_t HashForm(std::span<const uint8_t> bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

void CKeptFileEntries::KeepAside(CObjectList<CSetupFileData>& archiveFiles,
                                 CObjectList<CSetupFileData>& externalFiles) {
    Clear();
    m_entries.reserve(archiveFiles.GetCount() + externalFiles.GetCount());
    for (auto* list : {&archiveFiles, &externalFiles}) {
        // From the back, so that each detach is cheap.
        const size_t first = m_entries.size();
        while (!list->IsEmpty())
            m_entries.emplace_back(list->Detach(list->GetCount() - 1));
        std::reverse(m_entries.begin() + ptrdiff_t(first), m_entries.end());
    }
}

void CKeptFileEntries::Clear() {
    m_entries.clear();
    m_next = 0;
    m_readInRow = 0;
    m_byForm.clear();
    m_indexed = false;
}

CObject* CKeptFileEntries::Take(const CRuntimeClass& cls, std::span<const uint8_t> next, size_t& length) {
    if (&cls != &CSetupFileData::classInfo)
        return nullptr;
    for (size_t i = m_next; i < m_entries.size() && i < m_next + kLookAhead; ++i) {
        if (!m_entries[i])
            continue;
        if (const size_t n = m_entries[i]->TakeBackArchiveForm(next)) {
            length = n;
            m_next = i + 1;
            m_readInRow = 0;
            return m_entries[i].release();
        }
    }
    return nullptr;
}

void CKeptFileEntries::Read(const CRuntimeClass& cls, CObject& object, std::span<const uint8_t> bytes) {
    if (&cls != &CSetupFileData::classInfo)
        return;
    static_cast<CSetupFileData&>(object).KeepArchiveFormRead(bytes);
    if (++m_readInRow >= kLostAfter)
        FindPlace(bytes);
}

void CKeptFileEntries::FindPlace(std::span<const uint8_t> bytes) {
    if (!m_indexed) {
        m_byForm.reserve(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i] && !m_entries[i]->KeptArchiveForm().empty())
                m_byForm.emplace(HashForm(m_entries[i]->KeptArchiveForm()), i);
        m_indexed = true;
    }
    const auto [first, last] = m_byForm.equal_range(HashForm(bytes));
    for (auto it = first; it != last; ++it) {
        const CSetupFileData* entry = m_entries[it->second].get();
        if (entry && std::ranges::equal(entry->KeptArchiveForm(), bytes)) {
            m_next = it->second + 1;
            m_readInRow = 0;
            return;
        }
    }
}
