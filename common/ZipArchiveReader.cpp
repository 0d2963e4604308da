#include "common/ZipArchiveReader.h"

#include "platform/TextCase.h"

#include <unzip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <vector>

CZipArchiveReader::~CZipArchiveReader() {
    if (m_file)
        unzClose(m_file);
}

int CZipArchiveReader::Open(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return UNZ_ERRNO;
    m_archiveSize = uint64_t(st.st_size);
    m_file = unzOpen64(path.c_str());
    return m_file ? UNZ_OK : UNZ_BADZIPFILE;
}

int CZipArchiveReader::ForEachItem(const std::function<bool(const CQNZipEntryInfo&)>& visit) {
    int rc = unzGoToFirstFile(m_file);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        rc = unzGetCurrentFileInfo64(m_file, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK)
            return rc;
        std::vector<char> name(info.size_filename + 1, '\0');
        rc = unzGetCurrentFileInfo64(m_file, &info, name.data(), uLong(name.size()), nullptr, 0,
                                     nullptr, 0);
        if (rc != UNZ_OK)
            return rc;
        CQNZipEntryInfo entry;
        entry.m_name.assign(name.data(), info.size_filename);
        entry.m_uncompressedSize = info.uncompressed_size;
        entry.m_compressedSize = info.compressed_size;
        entry.m_crc = uint32_t(info.crc);
        entry.m_encrypted = (info.flag & 1) != 0;
        const bool folder = !entry.m_name.empty() && entry.m_name.back() == '/';
        if (!folder && !visit(entry))
            return UNZ_OK;
        rc = unzGoToNextFile(m_file);
    }
    return rc == UNZ_END_OF_LIST_OF_FILE ? UNZ_OK : rc;
}

int CZipArchiveReader::FindItem(const std::string& name, CQNZipEntryInfo& found) {
    bool exact = false, folded = false;
    unz64_file_pos foldedPlace{};
    CQNZipEntryInfo foldedItem;
    const int rc = ForEachItem([&](const CQNZipEntryInfo& item) {
        if (item.m_name == name) {
            found = item;
            exact = true;
            return false;
        }
        if (!folded && AsciiEqualNoCase(item.m_name, name)) {
            folded = unzGetFilePos64(m_file, &foldedPlace) == UNZ_OK;
            foldedItem = item;
        }
        return true;
    });
    if (rc != UNZ_OK || exact)
        return rc;
    if (!folded)
        return UNZ_END_OF_LIST_OF_FILE;
    found = foldedItem;
    return unzGoToFilePos64(m_file, &foldedPlace);
}

namespace {
// The traditional zip cipher ("ZipCrypto"), which the minizip build of the system leaves out.
class ZipCipher {
public:
    explicit ZipCipher(const std::string& password) {
        for (unsigned char c : password)
            Update(c);
    }
    uint8_t Decode(uint8_t c) {
        const uint32_t temp = (m_keys[2] & 0xFFFF) | 2;
        c = uint8_t(c ^ uint8_t((temp * (temp ^ 1)) >> 8));
        Update(c);
        return c;
    }

private:
    static uint32_t Crc(uint32_t crc, uint8_t b) {
        return uint32_t(get_crc_table()[(crc ^ b) & 0xFF]) ^ (crc >> 8);
    }
    void Update(uint8_t c) {
        m_keys[0] = Crc(m_keys[0], c);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
        m_keys[2] = Crc(m_keys[2], uint8_t(m_keys[1] >> 24));
    }
    uint32_t m_keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

constexpr size_t kCipherHeader = 12;
} // namespace

int CZipArchiveReader::ReadEncrypted(uint8_t* buffer, size_t size, const std::string& password) {
    unz_file_info64 info{};
    int rc = unzGetCurrentFileInfo64(m_file, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK)
        return rc;
    if (info.compressed_size < kCipherHeader || info.compressed_size > m_archiveSize)
        return UNZ_BADZIPFILE;
    int method = 0, level = 0;
    rc = unzOpenCurrentFile2(m_file, &method, &level, 1);
    if (rc != UNZ_OK)
        return rc;
    std::vector<uint8_t> raw(info.compressed_size);
    size_t done = 0;
    while (done < raw.size()) {
        const int n = unzReadCurrentFile(m_file, raw.data() + done, unsigned(raw.size() - done));
        if (n <= 0)
            break;
        done += size_t(n);
    }
    unzCloseCurrentFile(m_file);
    if (done != raw.size())
        return UNZ_BADZIPFILE;

    ZipCipher cipher(password);
    for (uint8_t& b : raw)
        b = cipher.Decode(b);
    // The last header byte repeats the CRC's high byte (or the time's, when sizes and CRC
    // follow the data), which tells a wrong password apart.
    const uint8_t check = (info.flag & 8) ? uint8_t(info.dosDate >> 8) : uint8_t(info.crc >> 24);
    if (raw[kCipherHeader - 1] != check)
        return kUnzBadPassword;

    const uint8_t* data = raw.data() + kCipherHeader;
    const size_t length = raw.size() - kCipherHeader;
    if (method == 0) {
        if (length != size)
            return UNZ_BADZIPFILE;
        std::copy(data, data + length, buffer);
    } else if (method == Z_DEFLATED) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return UNZ_INTERNALERROR;
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = uInt(length);
        z.next_out = buffer;
        z.avail_out = uInt(size);
        const int zrc = inflate(&z, Z_FINISH);
        const size_t produced = size - z.avail_out;
        inflateEnd(&z);
        if (zrc != Z_STREAM_END)
            return zrc == Z_BUF_ERROR || zrc == Z_OK ? UNZ_BADZIPFILE : zrc;
        if (produced != size)
            return UNZ_BADZIPFILE;
    } else {
        return UNZ_BADZIPFILE;
    }
    return crc32(0, buffer, uInt(size)) == info.crc ? UNZ_OK : UNZ_CRCERROR;
}

int CZipArchiveReader::ReadCurrent(uint8_t* buffer, size_t size, const char* password) {
    if (password)
        return ReadEncrypted(buffer, size, password);
    int rc = unzOpenCurrentFile(m_file);
    if (rc != UNZ_OK)
        return rc;
    size_t done = 0;
    while (true) {
        const size_t want = size - done;
        // One more byte than expected is asked for, to notice an item longer than it said.
        uint8_t spare;
        const int n = want ? unzReadCurrentFile(m_file, buffer + done,
                                                unsigned(std::min<size_t>(want, 1u << 30)))
                           : unzReadCurrentFile(m_file, &spare, 1);
        if (n < 0) {
            unzCloseCurrentFile(m_file);
            return n;
        }
        if (n == 0)
            break;
        if (!want) {
            unzCloseCurrentFile(m_file);
            return UNZ_BADZIPFILE;
        }
        done += size_t(n);
    }
    rc = unzCloseCurrentFile(m_file);
    if (rc != UNZ_OK)
        return rc;
    return done == size ? UNZ_OK : UNZ_BADZIPFILE;
}
