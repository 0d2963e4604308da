/*
 * Lists a zip archive, looks up one item, extracts it into a memory buffer of its listed size and
 * decodes the picture from there. A step that fails returns at once with its own message, and an
 * empty string means success.
 */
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
    // The size is the archive's word only: it is checked before anything is allocated for it.
    if (entry->m_uncompressedSize > kMaxArchiveImageBytes)
        return "Failed to extract image: " + item + " (the archive gives it " +
               std::to_string(entry->m_uncompressedSize) + " bytes, more than the " +
               std::to_string(kMaxArchiveImageBytes) + " a picture may have)";
    // The size was held to kMaxArchiveImageBytes above, so the conversion to size_t loses nothing;
    // an item of exactly 67108864 bytes still passes.
    std::vector<uint8_t> buffer(size_t(entry->m_uncompressedSize));
    CQNUnzipToMemory unzip;
    if (unzip.Extract(archive, entry->m_name, buffer.data(), buffer.size(), password) != 0)
        return "Failed to extract image: " + item;
    if (int rc = image.LoadFromMemory(buffer.data(), buffer.size(), true, IS_TYPE_NONE, 0))
        return "Failed to load image: " + item + " (" + imagekit::DescribeError(rc) + ")";
    return {};
}
