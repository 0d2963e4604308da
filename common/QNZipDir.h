// Listing the items of a zip archive. The archive work is libzip's; its result codes
// (ZIP_ER_OK and the ZIP_ER_ codes of zip.h) are what the operations return.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What is known of one item of an archive.
class CQNZipEntryInfo {
public:
    virtual ~CQNZipEntryInfo() = default;

    // The item's path inside the archive, as stored (folders separated by "/").
    std::string m_name;
    uint64_t m_uncompressedSize = 0;
    uint64_t m_compressedSize = 0;
    uint32_t m_crc = 0;
    bool m_encrypted = false;
};

class CQNZipDir {
public:
    CQNZipDir() = default;
    virtual ~CQNZipDir() = default;
    CQNZipDir(const CQNZipDir&) = delete;
    CQNZipDir& operator=(const CQNZipDir&) = delete;

    // Replaces the list with the items that match the pattern; 0 on success, else the code of
    // the failing step (ZIP_ER_NOENT when nothing matches), the list then empty.
    int Read(const std::string& archive, const std::string& pattern, bool recurse);
    // The first item whose name equals the given one without regard to case, or null.
    CQNZipEntryInfo* FindEntry(const std::string& name) const;

    size_t GetCount() const { return m_entries.size(); }
    CQNZipEntryInfo* GetAt(size_t i) const { return m_entries[i].get(); }

private:
    std::vector<std::unique_ptr<CQNZipEntryInfo>> m_entries;
};

// Whether an item's stored name matches a pattern ("*", "?" and "[...]" wildcards, letters
// without regard to case, "\" and "/" alike). Surrounding double quotes of the pattern are
// dropped, so a pattern quoted once or not at all means the same. Without recursion the
// pattern must match the whole name, and "*" stays within one folder level; with recursion
// it may also match the item's name without its folders.
bool ZipItemMatches(const std::string& name, const std::string& pattern, bool recurse);
