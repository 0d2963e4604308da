// A zip archive opened for reading through minizip, shared by the listing and the extraction.
#pragma once

#include "common/QNZipDir.h"

#include <functional>
#include <string>

class CZipArchiveReader {
public:
    CZipArchiveReader() = default;
    ~CZipArchiveReader();
    CZipArchiveReader(const CZipArchiveReader&) = delete;
    CZipArchiveReader& operator=(const CZipArchiveReader&) = delete;

    // UNZ_ERRNO when the file cannot be opened, UNZ_BADZIPFILE when it is no zip archive.
    int Open(const std::string& path);
    // Calls the visitor for each file item (folders are left out) until it returns false;
    // the item it stopped at stays current. UNZ_OK after a full walk or a stop.
    int ForEachItem(const std::function<bool(const CQNZipEntryInfo&)>& visit);
    // Makes current the file item of exactly that name, else the first whose name differs
    // only in ASCII letter case, and gives its information. The name is taken literally:
    // "*", "?", "[" and "\" are letters of a name, never a pattern or a separator.
    // UNZ_END_OF_LIST_OF_FILE when no item has the name.
    int FindItem(const std::string& name, CQNZipEntryInfo& found);
    // Reads the whole current item into the buffer, which holds exactly its size; an
    // encrypted item is deciphered with the password.
    int ReadCurrent(uint8_t* buffer, size_t size, const char* password);

private:
    int ReadEncrypted(uint8_t* buffer, size_t size, const std::string& password);

    void* m_file = nullptr;
    // No item can hold more bytes than the whole archive.
    uint64_t m_archiveSize = 0;
};
