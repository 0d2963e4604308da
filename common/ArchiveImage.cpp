#include "common/ArchiveImage.h"

#include "common/ImageFileType.h"
#include "common/QNUnzipToMemory.h"
#include "common/QNZipDir.h"

#include <vector>

std::string LoadArchiveImage(const std::string& archive, const std::string& item, const char* password,
                             CISImageEx& image) {
    CQNZipDir dir;
    if (dir.Read(archive, item, false) != 0)
        return "Failed to init archive image: " + archive;
    const CQNZipEntryInfo* entry = dir.FindEntry(item);
    if (!entry)
        return "Failed to find image: " + item;
    std::vector<uint8_t> buffer(size_t(entry->m_uncompressedSize));
    CQNUnzipToMemory unzip;
    if (unzip.Extract(archive, entry->m_name, buffer.data(), buffer.size(), password) != 0)
        return "Failed to extract image: " + item;
    if (image.LoadFromMemory(buffer.data(), buffer.size(), true, IS_TYPE_NONE, 0) != 0)
        return "Failed to load image: " + item;
    return {};
}
