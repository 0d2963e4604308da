// Whole-file Blowfish in ECB mode, as the program's enciphered data files are stored. The
// cipher itself is nettle's; this class adds the file form: an optional "QNBlowfish"
// header with the plain length, and otherwise padding bytes that each hold the pad count.
// Each 8-byte block is read as two little-endian words (left half first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct blowfish_ctx;

class CBlowfish {
public:
    enum : int {
        kSuccess = 0,
        kFileNotFound = 1000,
        kFileError = 1001,
        kAccessDenied = 1004,
        kOutOfMemory = 1012,
        kSharingViolation = 1014,
        kBadPath = 1019,
        kBadLength = 34002,  // the header's length does not fit the cipher text
        kBadPadding = 34003, // bad padding, or headerless cipher text under 8 bytes
    };
    static constexpr size_t kHeaderSize = 14;
    static constexpr size_t kChunkSize = 32 * 1024;

    CBlowfish();
    virtual ~CBlowfish();
    CBlowfish(const CBlowfish&) = delete;
    CBlowfish& operator=(const CBlowfish&) = delete;

    // Deciphers the source into the destination. The destination is replaced only when the
    // whole file deciphered cleanly; on any failure it is left as it was.
    int DecryptFile(const std::string& source, const std::string& destination, const std::string& key);
    // Enciphers into the headerless form with padding (an empty source gives an empty file).
    int EncryptFile(const std::string& source, const std::string& destination, const std::string& key);

    // The key's bytes are used cyclically; bytes after the 72nd change nothing. An empty key
    // leaves the initial tables as they are.
    void SetKey(const uint8_t* key, size_t length);
    void EncryptBlock(uint8_t* block) const;
    void DecryptBlock(uint8_t* block) const;
    // Enciphers length bytes in place; with pad set, first appends 1-8 padding bytes (the
    // buffer must have room for them) and returns the padded length. Without pad, a final
    // partial block stays as it is.
    size_t EncryptBuffer(uint8_t* buffer, size_t length, bool pad) const;
    // Deciphers the whole blocks of the buffer in place.
    void DecryptBuffer(uint8_t* buffer, size_t length) const;

private:
    std::unique_ptr<blowfish_ctx> m_ctx;
};
