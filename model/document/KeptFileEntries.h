// The file entries of the state an undo step leaves, kept aside while the step's state is read.
// An undo step changes few of a large project's entries: an entry whose kept archive form
// stands next in the state read is taken back instead of read anew, and an entry read anew
// keeps the bytes it was read from as its form, so that the next snapshot need not encode it.
#pragma once

#include "model/SetupFileData.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class CKeptFileEntries : public CArchiveObjectReuse {
public:
    // Takes every entry of the lists, in list order, and leaves them empty.
    void KeepAside(CObjectList<CSetupFileData>& archiveFiles, CObjectList<CSetupFileData>& externalFiles);
    // Deletes the entries not taken back.
    void Clear();

    CObject* Take(const CRuntimeClass& cls, std::span<const uint8_t> next, size_t& length) override;
    void Read(const CRuntimeClass& cls, CObject& object, std::span<const uint8_t> bytes) override;

private:
    // Finds where the walk goes on after entries were removed or moved: at the entry kept
    // aside whose form is BYTES, if there is one.
    void FindPlace(std::span<const uint8_t> bytes);

    // The entries in the order they stood, both lists one after the other as a state stores
    // them; null once taken back.
    std::vector<std::unique_ptr<CSetupFileData>> m_entries;
    // Where the walk stands: the state read mostly holds the same entries in the same order.
    size_t m_next = 0;
    // Entries read anew since the last one taken back.
    size_t m_readInRow = 0;
    // The entries by their form, made once the walk first loses its place.
    std::unordered_multimap<size_t, size_t> m_byForm;
    bool m_indexed = false;
};
