// A zip archive opened for reading through libzip, shared by the listing and the extraction.
// libzip deciphers both the traditional zip cipher and WinZip AES.
#pragma once

#include "common/QNZipDir.h"

#include <cstdint>
#include <functional>
#include <string>

struct zip;

class CZipArchiveReader {
public:
    CZipArchiveReader() = default;
    ~CZipArchiveReader();
    CZipArchiveReader(const CZipArchiveReader&) = delete;
    CZipArchiveReader& operator=(const CZipArchiveReader&) = delete;

    // ZIP_ER_NOENT when there is no such file, ZIP_ER_OPEN when it is no plain file, else
    // libzip's code (ZIP_ER_NOZIP when it is no zip archive).
    int Open(const std::string& path);
    // Calls the visitor for each file item (folders are left out) until it returns false;
    // the item it stopped at stays current. ZIP_ER_OK after a full walk or a stop.
    int ForEachItem(const std::function<bool(const CQNZipEntryInfo&)>& visit);
    // Makes current the file item of exactly that name, else the first whose name differs
    // only in ASCII letter case, and gives its information. The name is taken literally:
    // "*", "?", "[" and "\" are letters of a name, never a pattern or a separator.
    // ZIP_ER_NOENT when no item has the name.
    int FindItem(const std::string& name, CQNZipEntryInfo& found);
    // Reads the whole current item into the buffer, which holds exactly its size; an
    // encrypted item is deciphered with the password (ZIP_ER_WRONGPASSWD when it does not
    // open the item, ZIP_ER_CRC when the data do not match their checksum).
    int ReadCurrent(uint8_t* buffer, size_t size, const char* password);

private:
    zip* m_archive = nullptr;
    uint64_t m_current = 0;
};
