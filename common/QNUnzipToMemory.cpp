#include "common/QNUnzipToMemory.h"

#include "common/QNZipDir.h"
#include "common/ZipArchiveReader.h"

#include <zip.h>

#include <cstring>

namespace {

// The name without one pair of enclosing double quotes, the form in which names are passed
// when they may hold spaces.
std::string WithoutQuotes(const std::string& name) {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

} // namespace

int CQNUnzipToMemory::Extract(const std::string& archive, const std::string& item, uint8_t* buffer,
                              size_t size, const char* password) {
    if (!buffer || (password && std::strlen(password) > kMaxPasswordLength))
        return ZIP_ER_INVAL;
    CZipArchiveReader reader;
    if (int rc = reader.Open(archive))
        return rc;
    CQNZipEntryInfo entry;
    if (int rc = reader.FindItem(WithoutQuotes(item), entry))
        return rc;
    if (entry.m_uncompressedSize > size || (entry.m_encrypted && !password))
        return ZIP_ER_INVAL;
    return reader.ReadCurrent(buffer, size_t(entry.m_uncompressedSize),
                              entry.m_encrypted ? password : nullptr);
}
