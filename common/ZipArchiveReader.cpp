/*
 * Walks, looks up and extracts the items of one zip archive through libzip, whose functions are
 * reached through a library opened at run time. A walk takes the items in index order and records
 * each file's index before the visitor sees it. Lookup is such a walk, and reading takes the index
 * recorded last. So a successful open comes first, then a walk or lookup that settles on an item,
 * then the read.
 */
#include "common/ZipArchiveReader.h"

#include "common/LazyLibrary.h"
#include "platform/PathKind.h"
#include "platform/TextCase.h"
#include "platform/HostPath.h"

#include <zip.h>


#include <cstdio>

namespace zipapi {

// Opened with the first archive read.
CLazyLibrary g_zip{VRK_LIBZIP_SONAME};
VRK_LAZY_FUNCTION(g_zip, zip_discard);
VRK_LAZY_FUNCTION(g_zip, zip_error_code_zip);
VRK_LAZY_FUNCTION(g_zip, zip_fclose);
VRK_LAZY_FUNCTION(g_zip, zip_file_get_error);
VRK_LAZY_FUNCTION(g_zip, zip_fopen_index_encrypted);
VRK_LAZY_FUNCTION(g_zip, zip_fread);
VRK_LAZY_FUNCTION(g_zip, zip_get_error);
VRK_LAZY_FUNCTION(g_zip, zip_get_num_entries);
VRK_LAZY_FUNCTION(g_zip, zip_open);
VRK_LAZY_FUNCTION(g_zip, zip_stat_index);

} // namespace zipapi

CZipArchiveReader::~CZipArchiveReader() {
    // Discarding frees the handle without writing to the archive. Without a handle nothing is
    // called, as the library may never have been opened.
    if (m_archive)
        zipapi::zip_discard(m_archive);
}

int CZipArchiveReader::Open(const std::string& path) {
    if (!IsRegularFile(path))
        return PathKind(path) == EPathKind::Nothing ? ZIP_ER_NOENT : ZIP_ER_OPEN;
    if (!zipapi::g_zip.Open()) {
        std::fprintf(stderr, "%s\n", zipapi::g_zip.Error().c_str());
        return ZIP_ER_OPEN;
    }
    int error = ZIP_ER_OK;
    m_archive = zipapi::zip_open(CHostPath(path).c_str(), ZIP_RDONLY, &error);
    return m_archive ? ZIP_ER_OK : error;
}

int CZipArchiveReader::ForEachItem(const std::function<bool(const CQNZipEntryInfo&)>& visit) {
    const zip_int64_t count = zipapi::zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // Names as stored, byte for byte: the program's text is 8-bit.
        if (zipapi::zip_stat_index(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0)
            return zipapi::zip_error_code_zip(zipapi::zip_get_error(m_archive));
        // Name and size are indispensable, since callers size the read buffer by the latter; the
        // fields below fall back to zero or false when libzip does not know them.
        const uint64_t wanted = ZIP_STAT_NAME | ZIP_STAT_SIZE;
        if ((st.valid & wanted) != wanted)
            return ZIP_ER_INCONS;
        CQNZipEntryInfo entry;
        entry.m_name = st.name;
        entry.m_uncompressedSize = st.size;
        entry.m_compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // WinZip AES items carry no CRC (their data have a check of their own).
        entry.m_crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        entry.m_encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                            st.encryption_method != ZIP_EM_NONE;
        // "docs/" is a folder and is skipped, "docs/a.txt" is visited.
        const bool folder = !entry.m_name.empty() && entry.m_name.back() == '/';
        if (folder)
            continue;
        // Set before the call, because FindItem's visitor copies this index.
        m_current = uint64_t(i);
        if (!visit(entry))
            return ZIP_ER_OK;
    }
    return ZIP_ER_OK;
}

int CZipArchiveReader::FindItem(const std::string& name, CQNZipEntryInfo& found) {
    bool exact = false, folded = false;
    uint64_t foldedIndex = 0;
    CQNZipEntryInfo foldedItem;
    const int rc = ForEachItem([&](const CQNZipEntryInfo& item) {
        if (item.m_name == name) {
            found = item;
            exact = true;
            return false;
        }
        // The first near match is only remembered, since an exact one may follow: for "a.txt", the
        // items "A.TXT", "A.txt", "a.txt" give index 2, and without the last one index 0.
        if (!folded && AsciiEqualNoCase(item.m_name, name)) {
            folded = true;
            foldedIndex = m_current;
            foldedItem = item;
        }
        return true;
    });
    if (rc != ZIP_ER_OK || exact)
        return rc;
    if (!folded)
        return ZIP_ER_NOENT;
    found = foldedItem;
    // The full walk left the last file item current, so the remembered index must be put back.
    m_current = foldedIndex;
    return ZIP_ER_OK;
}

int CZipArchiveReader::ReadCurrent(uint8_t* buffer, size_t size, const char* password) {
    zip_file_t* file = zipapi::zip_fopen_index_encrypted(m_archive, m_current, 0, password);
    if (!file)
        return zipapi::zip_error_code_zip(zipapi::zip_get_error(m_archive));
    size_t done = 0;
    int rc = ZIP_ER_OK;
    while (true) {
        // One more byte than expected is asked for, to notice an item longer than it said.
        uint8_t spare;
        // With size 10 and reads of 6 and 4 bytes, the third pass wants 0 and probes with the
        // spare byte. An empty item probes at once and never touches the buffer.
        const size_t want = size - done;
        const zip_int64_t n = want ? zipapi::zip_fread(file, buffer + done, want)
                                   : zipapi::zip_fread(file, &spare, 1);
        if (n < 0) {
            rc = zipapi::zip_error_code_zip(zipapi::zip_file_get_error(file));
            break;
        }
        if (n == 0)
            break;
        if (!want) {
            rc = ZIP_ER_INCONS;
            break;
        }
        done += size_t(n);
    }
    zipapi::zip_fclose(file);
    // Data that end early are an error too, so success means a completely filled buffer.
    if (rc == ZIP_ER_OK && done != size)
        rc = ZIP_ER_INCONS;
    return rc;
}
