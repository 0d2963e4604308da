#include "builder/IdenticalFiles.h"
#include "builder/tests/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace {

// The bytes with four appended so that their CRC-32 becomes TARGET: a file that a checksum
// alone would take for another of the same size. The CRC is affine in the appended bits, so
// the bits solve a linear system over GF(2).
std::vector<uint8_t> WithCrc(std::vector<uint8_t> bytes, uint32_t target) {
    bytes.resize(bytes.size() + 4, 0);
    const uint32_t base = Crc32(bytes);
    std::vector<std::pair<uint32_t, uint32_t>> basis; // a reachable change and the bits giving it
    for (uint32_t bit = 0; bit < 32; ++bit) {
        bytes[bytes.size() - 4 + bit / 8] ^= uint8_t(1u << (bit % 8));
        uint32_t change = Crc32(bytes) ^ base, bits = 1u << bit;
        bytes[bytes.size() - 4 + bit / 8] ^= uint8_t(1u << (bit % 8));
        for (const auto& [row, rowBits] : basis)
            if ((change ^ row) < change) {
                change ^= row;
                bits ^= rowBits;
            }
        if (change != 0) {
            basis.emplace_back(change, bits);
            std::sort(basis.rbegin(), basis.rend());
        }
    }
    uint32_t want = base ^ target, bits = 0;
    for (const auto& [row, rowBits] : basis)
        if ((want ^ row) < want) {
            want ^= row;
            bits ^= rowBits;
        }
    EXPECT_EQ(want, 0u);
    for (int k = 0; k < 4; ++k)
        bytes[bytes.size() - 4 + size_t(k)] ^= uint8_t(bits >> (8 * k));
    return bytes;
}

} // namespace

TEST(IdenticalFiles, EachFileNamesTheFirstWithItsBytes) {
    const CTempFolder folder;
    // Larger than one read chunk, so that a difference after the first chunk must be found.
    const auto a = TextBytes(200000, 1);
    auto forged = a;
    forged[150000] ^= 1;
    forged.resize(forged.size() - 4);
    forged = WithCrc(forged, Crc32(a));
    ASSERT_EQ(Crc32(forged), Crc32(a));
    ASSERT_EQ(forged.size(), a.size());
    const auto b = TextBytes(200000, 2);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool takesPart;
        size_t expected;
    };
    const std::vector<Case> cases = {
        {"a", a, true, 0},
        {"a left out", a, false, 1},
        {"copy of a", a, true, 0},
        {"same size, other bytes", b, true, 3},
        {"same size and CRC, other bytes", forged, true, 4},
        {"copy of the forged one", forged, true, 4},
        {"copy of b", b, true, 3},
        {"another copy of a", a, true, 0},
        {"empty", {}, true, 8},
        {"empty too", {}, true, 8},
        {"small", {'x', 'y'}, true, 10},
    };
    std::vector<IdenticalFileCandidate> files;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = folder / ("f" + std::to_string(i));
        WriteFileBytes(path, cases[i].bytes);
        files.push_back({cases[i].takesPart ? path : "", cases[i].bytes.size()});
    }
    // A file that cannot be read stands for itself, whatever size was recorded for it.
    files.push_back({folder / "missing", a.size()});

    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const std::vector<size_t> found = FindIdenticalFiles(files, threads);
        ASSERT_EQ(found.size(), cases.size() + 1);
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(found[i], cases[i].expected) << cases[i].name;
        EXPECT_EQ(found.back(), cases.size()) << "missing";
    }
}

TEST(IdenticalFiles, AFileNamedWithOtherLetterCaseIsRead) {
    const CTempFolder folder;
    WriteFileBytes(folder / "Library.dll", TextBytes(5000));
    WriteFileBytes(folder / "copy.dll", TextBytes(5000));
    const std::vector<size_t> found =
        FindIdenticalFiles({{folder / "LIBRARY.DLL", 5000}, {folder / "Copy.DLL", 5000}}, 2);
    EXPECT_EQ(found, (std::vector<size_t>{0, 0}));
}
