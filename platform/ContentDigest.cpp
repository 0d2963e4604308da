/*
 * Hashes an open file block by block, reading by offset until a read brings nothing; a read error
 * gives no digest at all.
 */
#include "platform/ContentDigest.h"

#include "platform/FileDescriptor.h"

#include <vector>

std::optional<CContentDigestValue> DigestOfOpenFile(int fd) {
    CContentDigest digest;
    std::vector<uint8_t> block(1 << 16);
    for (uint64_t offset = 0;;) {
        const ssize_t n = ReadFullAt(fd, block.data(), block.size(), offset);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return digest.Finish();
        digest.Add(std::string_view(reinterpret_cast<const char*>(block.data()), size_t(n)));
        // Moves on by the bytes that arrived, so a short block leaves no gap.
        offset += uint64_t(n);
    }
}
