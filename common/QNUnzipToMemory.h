// Extracting one item of a zip archive into a buffer of the caller's. Nothing is written to
// disk. Results are minizip's codes (0 on success).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CQNUnzipToMemory {
public:
    virtual ~CQNUnzipToMemory() = default;

    // Extracts the item of that name (see CZipArchiveReader::FindItem; one pair of enclosing
    // double quotes is no part of the name) into the buffer, which must hold its uncompressed
    // size. The password (null for none) has at most 65 characters. An encrypted item without
    // a password, a buffer too small and a null buffer give UNZ_PARAMERROR; a wrong password
    // or damaged data give the code of the failing step (a bad CRC is UNZ_CRCERROR).
    int Extract(const std::string& archive, const std::string& item, uint8_t* buffer, size_t size,
                const char* password);

    static constexpr size_t kMaxPasswordLength = 65;
};
