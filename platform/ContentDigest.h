// A digest of a file's bytes (SHA-256), taken as they pass: what tells whether the text a
// document read or wrote is still the text on disk once the file's times or device say that
// something happened to it (a chmod, a hard link, a read, a remount move them too).
#pragma once

#include <nettle/sha2.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

using CContentDigestValue = std::array<uint8_t, SHA256_DIGEST_SIZE>;

class CContentDigest {
public:
    CContentDigest() { sha256_init(&m_context); }

    void Add(std::string_view bytes) {
        sha256_update(&m_context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    }
    // The digest of every byte added; the digest starts again afterwards.
    CContentDigestValue Finish() {
        CContentDigestValue value{};
        sha256_digest(&m_context, value.size(), value.data());
        return value;
    }

private:
    sha256_ctx m_context;
};

// The digest of the whole regular file open at FD, read from its first byte (the descriptor's
// own position is left alone); none when it cannot be read.
std::optional<CContentDigestValue> DigestOfOpenFile(int fd);
