// Extracting one item of a zip archive into a buffer of the caller's. Nothing is written to
// disk. Results are libzip's codes (0 on success).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CQNUnzipToMemory {
public:
    virtual ~CQNUnzipToMemory() = default;

    // Extracts the item of that name (see CZipArchiveReader::FindItem; one pair of enclosing
    // double quotes is no part of the name) into the buffer, which must hold its uncompressed
    // size. The password (null for none) has at most 65 characters; it opens items with the
    // traditional zip cipher and WinZip AES alike. An encrypted item without a password, a
    // buffer too small and a null buffer give ZIP_ER_INVAL; a wrong password gives
    // ZIP_ER_WRONGPASSWD and damaged data the code of the failing step (a bad CRC is
    // ZIP_ER_CRC).
    int Extract(const std::string& archive, const std::string& item, uint8_t* buffer, size_t size,
                const char* password);

    static constexpr size_t kMaxPasswordLength = 65;
};
