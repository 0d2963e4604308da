#include "model/document/UndoSnapshot.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Random(std::mt19937& random, size_t size) {
    Bytes bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Repeated(const std::string& pattern, size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(pattern[i % pattern.size()]);
    return bytes;
}

} // namespace

// The pieces cut at once must join into the cuts made one by one from the start, whatever the
// bytes: long stretches that offer no place to cut (zeros, a short repeated pattern) keep the
// pieces' cuts from ever meeting those from the start, so the join must cut them itself.
TEST(UndoChunkStarts, PiecesCutAtOnceGiveTheCutsMadeOneByOne) {
    std::mt19937 random(11);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"one byte", Bytes(1, 7)},
        {"one chunk", Random(random, 4096)},
        {"just over a chunk", Random(random, 4097)},
        {"random", Random(random, 3 << 20)},
        {"zeros", Bytes(1 << 20, 0)},
        {"zeros inside random bytes", Joined({Random(random, 300000), Bytes(700000, 0), Random(random, 500000)})},
        {"a short pattern repeated", Repeated("C:\\Program Files\\", 900000)},
        {"a pattern, then random bytes", Joined({Repeated("ab", 200000), Random(random, 200000)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<size_t> alone = UndoChunkStarts(c.bytes.data(), c.bytes.size(), 1);
        // The cuts made one by one: from 0, each chunk 4 to 64 KiB but the last.
        ASSERT_EQ(alone.empty(), c.bytes.empty());
        for (size_t i = 0; i < alone.size(); ++i) {
            const size_t end = i + 1 < alone.size() ? alone[i + 1] : c.bytes.size();
            ASSERT_GT(end, alone[i]);
            EXPECT_LE(end - alone[i], 65536u);
            if (i + 1 < alone.size()) {
                EXPECT_GE(end - alone[i], 4096u);
            }
        }
        if (!alone.empty()) {
            EXPECT_EQ(alone[0], 0u);
        }
        for (size_t segments : {2u, 3u, 4u, 7u, 16u, 200u})
            EXPECT_EQ(UndoChunkStarts(c.bytes.data(), c.bytes.size(), segments), alone) << segments << " pieces";
    }
}
