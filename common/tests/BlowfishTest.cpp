/*
 * Checks CBlowfish on single blocks and on whole files. The block tests compare against known
 * vectors and show which key bytes count. The file tests work in a temporary folder made for each
 * test: some send plain text through EncryptFile and back through DecryptFile, others build the
 * cipher file by hand with Encipher and Header, because EncryptFile writes no header and adds its
 * own padding. Results are judged by return code, by output bytes and by what is left in the
 * folder after a failure.
 */
#include "common/Blowfish.h"

#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

const std::string kKey = "Tk7q2Vw9Lp4Xz8Rm3N"; // 18 letters and digits, like the build engine's

// Reads two digits at a time, so "4EF9" gives the bytes 4E and F9. A single digit left over at the
// end is dropped.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The file form keeps each 32-bit half little-endian; published vectors are big-endian.
std::vector<uint8_t> SwapHalves(std::vector<uint8_t> b) {
    // The bytes 01 23 45 67 become 67 45 23 01, and the second half is turned the same way. Doing
    // it twice restores the block, so one function serves for the input and the result. The block
    // must hold at least 8 bytes.
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
    std::swap(b[4], b[7]);
    std::swap(b[5], b[6]);
    return b;
}

TEST(BlowfishBlockTest, PublishedVectorsHoldInTheFileByteOrder) {
    struct Row {
        std::vector<uint8_t> key;
        const char* plain;
        const char* cipher;
    } rows[] = {
        {Hex("0000000000000000"), "0000000000000000", "4EF997456198DD78"},
        {Hex("FFFFFFFFFFFFFFFF"), "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {Hex("3000000000000000"), "1000000000000001", "7D856F9A613063F2"},
        {Hex("1111111111111111"), "1111111111111111", "2466DD878B963C9D"},
        {Hex("0123456789ABCDEF"), "1111111111111111", "61F9C3802281B096"},
        {Hex("FEDCBA9876543210"), "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    // One object takes all the keys in turn, so a SetKey that left anything of the previous key
    // behind would fail from the second row on.
    CBlowfish bf;
    for (const Row& r : rows) {
        bf.SetKey(r.key.data(), r.key.size());
        std::vector<uint8_t> block = SwapHalves(Hex(r.plain));
        bf.EncryptBlock(block.data());
        EXPECT_EQ(SwapHalves(block), Hex(r.cipher)) << r.plain;
        // The block still holds the cipher text made above, so this undoes it in place under the
        // same key.
        bf.DecryptBlock(block.data());
        EXPECT_EQ(SwapHalves(block), Hex(r.plain)) << r.cipher;
    }
}

// Blowfish mixes the key into 18 subkeys of 4 bytes, 72 bytes in all, so a longer key has no place
// left to act.
TEST(BlowfishBlockTest, KeyBytesAfterThe72ndChangeNothing) {
    std::string key72(72, 'k');
    for (size_t i = 0; i < key72.size(); ++i)
        key72[i] = char('a' + i % 26);
    // The first 72 bytes equal key72, so a difference between the two results could come only from
    // the tail.
    std::string longer = key72 + "tail that is never used";
    CBlowfish a, b;
    a.SetKey(reinterpret_cast<const uint8_t*>(key72.data()), key72.size());
    b.SetKey(reinterpret_cast<const uint8_t*>(longer.data()), longer.size());
    uint8_t x[8] = {1, 2, 3, 4, 5, 6, 7, 8}, y[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    a.EncryptBlock(x);
    b.EncryptBlock(y);
    EXPECT_EQ(std::vector<uint8_t>(x, x + 8), std::vector<uint8_t>(y, y + 8));
}

class BlowfishFileTest : public ::testing::Test {
protected:

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the cipher opens it.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return ReadFileText(Path(name)); }
    // Cipher text of whole blocks, without padding, under kKey.
    std::string Encipher(std::string plain) const {
        // Nothing is appended, so the text must be a multiple of 8 bytes long. The tests pass 8 or
        // 104 bytes and choose the padding bytes themselves.
        CBlowfish bf;
        bf.SetKey(reinterpret_cast<const uint8_t*>(kKey.data()), kKey.size());
        bf.EncryptBuffer(reinterpret_cast<uint8_t*>(plain.data()), plain.size(), false);
        return plain;
    }
    // Gives 14 bytes: the 10-letter signature and the plain length, lowest byte first. Header(100)
    // ends in 64 00 00 00.
    static std::string Header(uint32_t length) {
        std::string h = "QNBlowfish";
        for (int i = 0; i < 4; ++i)
            h += char((length >> (8 * i)) & 0xFF);
        return h;
    }

    // Must stay ahead of m_dir, which is initialised from its path; members are built in the order
    // they are declared.
    CTempFolder m_tmp;
    fs::path m_dir{m_tmp.Path()};
};

TEST_F(BlowfishFileTest, EncipheredFilesComeBackByteIdentical) {
    // The sizes lie on and beside the edges of a block and of a chunk, where padding or a
    // carried-over part could go wrong.
    for (size_t size : {size_t(0), size_t(1), size_t(5), size_t(8), size_t(9), CBlowfish::kChunkSize,
                        CBlowfish::kChunkSize + 3, size_t(100000)}) {
        std::string plain(size, '\0');
        for (size_t i = 0; i < size; ++i)
            plain[i] = char((i * 131 + 7) & 0xFF);
        Write("plain", plain);
        ASSERT_EQ(CBlowfish().EncryptFile(Path("plain"), Path("cipher"), kKey), 0) << size;
        // Padding is added even to whole blocks: 5 bytes become 8, while 8 and 9 both become 16.
        // An empty file is the exception and stays empty.
        EXPECT_EQ(fs::file_size(Path("cipher")), size == 0 ? 0 : (size / 8 + 1) * 8) << size;
        ASSERT_EQ(CBlowfish().DecryptFile(Path("cipher"), Path("back"), kKey), 0) << size;
        EXPECT_EQ(Read("back"), plain) << size;
    }
}

TEST_F(BlowfishFileTest, HeaderLengthMustFitTheCipherText) {
    std::string plain(100, 'p');
    std::string cipher = Encipher(plain + std::string(4, 'z')); // 104 bytes of cipher text
    Write("good", Header(100) + cipher);
    ASSERT_EQ(CBlowfish().DecryptFile(Path("good"), Path("out"), kKey), 0);
    EXPECT_EQ(Read("out"), plain);

    Write("out", "previous contents");
    // Both lengths disagree with 104 bytes of cipher text: 90 would fill only 96 bytes, one block
    // fewer, and 105 would need 112.
    for (uint32_t length : {90u, 105u}) {
        Write("bad", Header(length) + cipher);
        EXPECT_EQ(CBlowfish().DecryptFile(Path("bad"), Path("out"), kKey), CBlowfish::kBadLength) << length;
    }
    EXPECT_EQ(Read("out"), "previous contents") << "a failed decipher leaves the destination alone";
    // The three entries are good, out and bad, which is written over in the second round.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3)
        << "and no temporary file behind";
}

TEST_F(BlowfishFileTest, PaddingOfHeaderlessFiles) {
    // Without a header the last plain byte counts the padding, and each byte it counts must hold
    // the same number. The explicit length of 8 keeps a NUL at the end of a literal.
    struct Row {
        std::string plain;
        int result;
        std::string expected;
        const char* why;
    } rows[] = {
        {std::string("ABCDEF\x02\x02", 8), 0, "ABCDEF", "two bytes of two"},
        {std::string(8, '\x08'), 0, "", "a whole block of eights"},
        {std::string("ABCDEFG\x00", 8), 0, std::string("ABCDEFG\x00", 8), "a count of zero removes nothing"},
        {std::string("ABCDEF\x01\x02", 8), CBlowfish::kBadPadding, "", "the byte before the count differs"},
        {std::string("ABCDEFG\x09", 8), CBlowfish::kBadPadding, "", "a count above eight"},
    };
    for (const Row& r : rows) {
        Write("in", Encipher(r.plain));
        // Output left by an earlier row would make the existence check below fail for a row that
        // wrote nothing.
        fs::remove(Path("out"));
        EXPECT_EQ(CBlowfish().DecryptFile(Path("in"), Path("out"), kKey), r.result) << r.why;
        if (r.result == 0)
            EXPECT_EQ(Read("out"), r.expected) << r.why;
        else
            EXPECT_FALSE(fs::exists(Path("out"))) << r.why;
    }
    // Neither of these two files holds a whole block, yet they end differently: four bytes report
    // bad padding, no bytes at all succeed with an empty output.
    Write("short", "abcd");
    EXPECT_EQ(CBlowfish().DecryptFile(Path("short"), Path("out"), kKey), CBlowfish::kBadPadding);
    Write("empty", "");
    EXPECT_EQ(CBlowfish().DecryptFile(Path("empty"), Path("out"), kKey), 0);
    EXPECT_EQ(Read("out"), "");
}

TEST_F(BlowfishFileTest, ShortFileStartingWithTheSignatureHasNoHeader) {
    // 13 bytes: too short for a header, so all of it is cipher text. The last partial block
    // is chosen so that it deciphers (over zeros) to a final byte of 1, a valid padding.
    CBlowfish bf;
    bf.SetKey(reinterpret_cast<const uint8_t*>(kKey.data()), kKey.size());
    std::string file;
    std::string expected;
    // Tries the values of two free cipher bytes until the block deciphers as needed. If none did,
    // file would stay empty and the size assertion below would stop the test.
    for (int seed = 0; seed < 65536 && file.empty(); ++seed) {
        // The 13 bytes split into a block of 8, "QNBlowfi", and a rest of 5: s, h, the two seed
        // bytes and a zero. The last three zeros here are only the filling and are not in the
        // file.
        uint8_t tail[8] = {'s', 'h', uint8_t(seed), uint8_t(seed >> 8), 0, 0, 0, 0};
        bf.DecryptBlock(tail);
        if (tail[4] != 1)
            continue;
        uint8_t first[8] = {'Q', 'N', 'B', 'l', 'o', 'w', 'f', 'i'};
        bf.DecryptBlock(first);
        file = std::string("QNBlowfish") + char(seed) + char(seed >> 8) + '\0';
        // The padding of one byte goes, so 13 bytes of cipher text give 8 + 4 = 12 bytes of plain
        // text.
        expected = std::string(reinterpret_cast<char*>(first), 8) + std::string(reinterpret_cast<char*>(tail), 4);
    }
    ASSERT_EQ(file.size(), 13u);
    Write("in", file);
    ASSERT_EQ(CBlowfish().DecryptFile(Path("in"), Path("out"), kKey), 0);
    EXPECT_EQ(Read("out"), expected);
}

TEST_F(BlowfishFileTest, OpeningFailuresMapToTheirCodes) {
    Write("in", "12345678");
    fs::create_directory(Path("folder"));
    struct Row {
        std::string source, destination;
        int expected;
    } rows[] = {
        {Path("missing"), Path("out"), CBlowfish::kFileNotFound},
        {Path("nofolder/in"), Path("out"), CBlowfish::kBadPath},
        {Path("in"), Path("nofolder/out"), CBlowfish::kBadPath},
        {Path("folder"), Path("out"), CBlowfish::kAccessDenied},
    };
    // Both directions must report the same code, so a caller can treat an opening failure alike
    // for either.
    for (const Row& r : rows) {
        EXPECT_EQ(CBlowfish().DecryptFile(r.source, r.destination, kKey), r.expected) << r.source;
        EXPECT_EQ(CBlowfish().EncryptFile(r.source, r.destination, kKey), r.expected) << r.source;
    }
}

} // namespace
