// A growable array of file records that fills itself from a folder (optionally recursing, with
// one wildcard pattern) or from single paths, and can keep itself sorted by size or by path.
#pragma once

#include "common/FileInfo.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFileInfoArray {
public:
    // Where AddSorted puts a new record; any other value appends.
    enum SortOrder {
        noSort = 0,
        appendAtEnd = 1,
        sizeAscending = 2,  // before the first record whose size is >= the new one
        sizeDescending = 3, // before the first record whose size is <= the new one
        pathAscending = 4,  // before the first record whose path is >= (bytes, case counts)
        pathDescending = 5, // before the first record whose path is <=
    };

    virtual ~CFileInfoArray() = default;

    // Adds the folder's subfolders (when ADDFOLDERS), everything below them (when RECURSE)
    // and its files that match PATTERN; returns how many records were added. Each subfolder's
    // own record comes before what was found below it, and a folder's files come after all of
    // its subfolders. The pattern filters files only. A folder reached a second time through
    // a link is not entered again. ABORT stops the scan when it becomes non-zero; PROGRESS is
    // incremented for each record added.
    int AddFolder(const std::string& folder, const std::string& pattern, bool recurse, int sortOrder,
                  bool addFolders, const std::atomic<int32_t>* abort = nullptr,
                  std::atomic<uint32_t>* progress = nullptr);
    // Adds the record of one path, even when the path does not exist (the record then has an
    // empty path and INVALID_FILE_ATTRIBUTES); returns its index.
    int AddFile(const std::string& path, int sortOrder);
    // Inserts a copy of the record where SORTORDER says; returns its index.
    virtual int AddSorted(const CFileInfo& info, int sortOrder);

    // Lets waiting window messages run during a scan, unless m_noPump is set.
    void PumpMessages();

    int GetSize() const { return int(m_items.size()); }
    const CFileInfo& GetAt(int index) const { return m_items[size_t(index)]; }
    CFileInfo& operator[](int index) { return m_items[size_t(index)]; }
    const CFileInfo& operator[](int index) const { return m_items[size_t(index)]; }
    void RemoveAt(int index) { m_items.erase(m_items.begin() + index); }
    void RemoveAll() {
        m_items.clear();
        m_unheldNames.clear();
    }
    std::vector<CFileInfo>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CFileInfo>::const_iterator end() const { return m_items.end(); }

    // The entries scans met whose names the program's text cannot hold, each as the sentence
    // that refuses it (UnheldNameMessage); they are not among the records.
    const std::vector<std::string>& UnheldNames() const { return m_unheldNames; }
    // Adds one such sentence, once.
    void AddUnheldName(const std::string& sentence);

    // Shown the search path of each folder and the path of each file, both shortened for
    // display, while a scan runs; none by default.
    std::function<void(const std::string&)> m_folderStatus;
    std::function<void(const std::string&)> m_fileStatus;
    bool m_noPump = false;

private:
    struct Visit {
        uint64_t volume;
        uint64_t fileIndex;
    };
    int ScanFolder(const std::string& folder, const std::string& pattern, bool recurse, int sortOrder,
                   bool addFolders, const std::atomic<int32_t>* abort, std::atomic<uint32_t>* progress,
                   std::vector<Visit>& open);

    std::vector<CFileInfo> m_items;
    std::vector<std::string> m_unheldNames;
};
