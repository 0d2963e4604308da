#include "common/QNUnzipToMemory.h"

#include "common/QNZipDir.h"
#include "common/ZipArchiveReader.h"

#include <unzip.h>

#include <cstring>

int CQNUnzipToMemory::Extract(const std::string& archive, const std::string& item, uint8_t* buffer,
                              size_t size, const char* password) {
    if (!buffer || (password && std::strlen(password) > kMaxPasswordLength))
        return UNZ_PARAMERROR;
    CZipArchiveReader reader;
    if (int rc = reader.Open(archive))
        return rc;
    bool found = false;
    CQNZipEntryInfo entry;
    int rc = reader.ForEachItem([&](const CQNZipEntryInfo& candidate) {
        if (!ZipItemMatches(candidate.m_name, item, false))
            return true;
        found = true;
        entry = candidate;
        return false;
    });
    if (rc != UNZ_OK)
        return rc;
    if (!found)
        return UNZ_END_OF_LIST_OF_FILE;
    if (entry.m_uncompressedSize > size || (entry.m_encrypted && !password))
        return UNZ_PARAMERROR;
    return reader.ReadCurrent(buffer, size_t(entry.m_uncompressedSize),
                              entry.m_encrypted ? password : nullptr);
}
