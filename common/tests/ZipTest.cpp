/*
 * Checks how zip archives are listed by pattern, how single items are extracted into a caller's
 * buffer by literal name, and how pictures are loaded from them. Ordinary archives are made
 * through libzip, while those whose directory claims false sizes are put together byte by byte.
 * The fixture writes one archive anew before each test. The usual path lists an archive with
 * CQNZipDir, sizes a buffer from the entry found and hands it to CQNUnzipToMemory, which opens the
 * archive again from its path. Both answer with libzip's error codes; LoadArchiveImage answers
 * with a message that is empty on success.
 */
#include "common/ArchiveImage.h"
#include "common/ImageFileType.h"
#include "common/QNUnzipToMemory.h"
#include "common/QNZipDir.h"
#include "platform/ByteOrder.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <fstream>

namespace {

struct Item {
    // The constructor supplies the defaults, so that a row can stop after name and data and still
    // be a compressed item without encryption.
    Item(std::string name_, std::string data_, bool compressed_ = true, std::string aesPassword_ = {})
        : name(std::move(name_)), data(std::move(data_)), compressed(compressed_),
          aesPassword(std::move(aesPassword_)) {}
    std::string name;
    std::string data;
    bool compressed;
    // Enciphered with this password by WinZip AES-256 when not empty.
    std::string aesPassword;
};

// Writes an archive through libzip's writer, the same library the reader uses but the other
// direction, so that the fixture is made rather than stored.
void WriteArchive(const std::string& path, const std::vector<Item>& items) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // and fails at its first read of the archive.
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr) << error;
    for (const Item& item : items) {
        zip_int64_t index;
        // A name that ends in a slash makes a folder item, and its data is ignored. The name must
        // not be empty, since back() needs a character.
        if (item.name.back() == '/') {
            index = zip_dir_add(za, item.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The last argument 0 leaves the bytes with the caller: libzip neither copies nor
            // frees them and reads them as late as zip_close. They stay valid because item refers
            // to the caller's vector rather than to a copy.
            zip_source_t* source = zip_source_buffer(za, item.data.data(), item.data.size(), 0);
            ASSERT_NE(source, nullptr);
            index = zip_file_add(za, item.name.c_str(), source, ZIP_FL_ENC_RAW);
        }
        ASSERT_GE(index, 0) << item.name;
        ASSERT_EQ(zip_set_file_compression(za, zip_uint64_t(index),
                                           item.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0),
                  0);
        if (!item.aesPassword.empty()) {
            ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256,
                                              item.aesPassword.c_str()),
                      0);
        }
    }
    // Compression, encryption and writing happen here, so errors in them show up only now. The
    // message is evaluated only on failure, when za is still valid; after a successful close the
    // handle is gone.
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A stored archive written byte by byte, whose central directory gives each item the claimed
// uncompressed size (in a Zip64 field when it does not fit 32 bits) whatever its data.
struct ClaimedItem {
    std::string name, data;
    uint64_t claimed;
};
// Lays out the local headers with their data, then the central directory, then the end record.
// Local header and directory entry disagree on purpose: the first gives the true uncompressed
// size, the second the claimed one.
std::vector<uint8_t> ArchiveWithClaims(const std::vector<ClaimedItem>& items) {
    std::vector<uint8_t> out, directory;
    for (const ClaimedItem& item : items) {
        // The checksum belongs to the real data, so the claimed size is the only thing in the
        // archive that can be untrue.
        const uint32_t crc = uint32_t(
            crc32(0, reinterpret_cast<const Bytef*>(item.data.data()), uInt(item.data.size())));
        // Taken before the local header is appended, because the directory entry has to point at
        // the start of that header.
        const uint32_t offset = uint32_t(out.size());
        // 0xFFFFFFFF itself also needs the Zip64 field, as that value in the 32-bit place means
        // that the size is found there. 0xFFFFFFF0 still fits without it.
        const bool zip64 = item.claimed >= 0xFFFFFFFFu;
        // Writes both kinds of header, since a directory entry has the fields of a local header in
        // the same order plus some of its own. The order of the calls below is the file format, so
        // none may be moved.
        auto header = [&](std::vector<uint8_t>& b, bool central) {
            AppendLE<uint32_t>(b, central ? 0x02014b50 : 0x04034b50);
            if (central)
                AppendLE<uint16_t>(b, 45);
            AppendLE<uint16_t>(b, zip64 ? 45 : 20);
            AppendLE<uint16_t>(b, 0);    // flags
            AppendLE<uint16_t>(b, 0);    // stored
            // The low half is the time, the high half the date: 0x21 is 33, or 1 * 32 + 1, which
            // is month 1 and day 1 in year 0 counted from 1980.
            AppendLE<uint32_t>(b, 0x21 << 16); // 1980-01-01 00:00
            AppendLE<uint32_t>(b, crc);
            AppendLE<uint32_t>(b, uint32_t(item.data.size()));
            AppendLE<uint32_t>(b, central ? (zip64 ? 0xFFFFFFFFu : uint32_t(item.claimed))
                                          : uint32_t(item.data.size()));
            AppendLE<uint16_t>(b, uint16_t(item.name.size()));
            // The extra field takes 12 bytes: 2 for its id, 2 for its length and 8 for the size.
            // This number must agree with what is appended after the name.
            AppendLE<uint16_t>(b, central && zip64 ? 12 : 0);
            if (central) {
                for (int i = 0; i < 3; ++i)
                    AppendLE<uint16_t>(b, 0); // comment, disk, internal attributes
                AppendLE<uint32_t>(b, 0);
                AppendLE<uint32_t>(b, offset);
            }
            b.insert(b.end(), item.name.begin(), item.name.end());
            if (central && zip64) {
                AppendLE<uint16_t>(b, 1);
                AppendLE<uint16_t>(b, 8);
                AppendLE<uint64_t>(b, item.claimed);
            }
        };
        header(out, false);
        out.insert(out.end(), item.data.begin(), item.data.end());
        header(directory, true);
    }
    // Read before the directory is appended, since the end record has to give the place where the
    // directory begins.
    const uint32_t directoryOffset = uint32_t(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    AppendLE<uint32_t>(out, 0x06054b50);
    // Two 16-bit disk numbers written as one 32-bit zero. The item count follows twice, once for
    // this disk and once for the whole archive.
    AppendLE<uint32_t>(out, 0);
    AppendLE<uint16_t>(out, uint16_t(items.size()));
    AppendLE<uint16_t>(out, uint16_t(items.size()));
    AppendLE<uint32_t>(out, uint32_t(directory.size()));
    AppendLE<uint32_t>(out, directoryOffset);
    AppendLE<uint16_t>(out, 0);
    return out;
}

// 440 bytes that repeat, so deflate is sure to shrink them; the listing test relies on a
// compressed size below the full one.
const std::string kLogo = Repeat("logo bytes ", 40);
const std::string kSecret = Repeat("secret picture ", 30); // as make_fixtures.sh writes it

class ZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        archive = temp / "images.zip";
        WriteArchive(archive, {
                                  {"logo.png", kLogo},
                                  {"Banner Wide.png", "banner"},
                                  {"icons/", ""},
                                  {"icons/small.png", "small"},
                                  {"icons/deep/tiny.png", "tiny"},
                                  {"stored.txt", "stored as is", false},
                              });
    }
    // Keeps the order of the list, so comparing with a row's names also checks that items come in
    // the order of the archive.
    std::vector<std::string> Names(const CQNZipDir& dir) {
        std::vector<std::string> names;
        for (size_t i = 0; i < dir.GetCount(); ++i)
            names.push_back(dir.GetAt(i)->m_name);
        return names;
    }
    CTempFolder temp;
    std::string archive;
};

TEST_F(ZipTest, ListsMatchingItems) {
    using V = std::vector<std::string>;
    // The rows show how a pattern is read: letter case does not count, quotes around it are
    // dropped, and a backslash separates folders as a slash does. Without recursion "*" stays at
    // the top level, and the folder item "icons/" is not listed. With recursion a bare name is
    // found at any depth, as "tiny.png" in "icons/deep/".
    const struct {
        const char* pattern;
        bool recurse;
        V names;
    } rows[] = {
        {"*", false, V{"logo.png", "Banner Wide.png", "stored.txt"}},
        {"*.png", true, V{"logo.png", "Banner Wide.png", "icons/small.png", "icons/deep/tiny.png"}},
        {"\"Banner Wide.png\"", false, V{"Banner Wide.png"}},
        {"banner wide.PNG", false, V{"Banner Wide.png"}},
        {"icons\\*.png", false, V{"icons/small.png"}},
        {"tiny.png", true, V{"icons/deep/tiny.png"}},
    };
    for (const auto& row : rows) {
        CQNZipDir dir;
        ASSERT_EQ(dir.Read(archive, row.pattern, row.recurse), ZIP_ER_OK) << row.pattern;
        EXPECT_EQ(Names(dir), row.names) << row.pattern;
    }

    CQNZipDir dir;
    ASSERT_EQ(dir.Read(archive, "logo.png", false), ZIP_ER_OK);
    const CQNZipEntryInfo* logo = dir.FindEntry("Logo.PNG");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->m_name, "logo.png");
    EXPECT_EQ(logo->m_uncompressedSize, kLogo.size());
    EXPECT_LT(logo->m_compressedSize, kLogo.size());
    EXPECT_FALSE(logo->m_encrypted);
    EXPECT_EQ(dir.FindEntry("other.png"), nullptr);
}

// The archive's path is program text: one in a folder named with letters above 127 is read.
TEST_F(ZipTest, ReadsAnArchiveInAFolderNamedWithLettersAbove127) {
    // On disk the name is UTF-8, with \xC3\251 for the accented e. The octal form is needed
    // because a hex escape would take the following letter e as another digit.
    WriteArchive(temp / "Donn\xC3\251es \xE2\x82\xAC.zip", {{"logo.png", kLogo}});
    CQNZipDir dir;
    // The same name in Windows-1252, one byte for each letter: 0xE9 for the accented e and 0x80
    // for the euro sign. Read has to convert it to reach the file.
    ASSERT_EQ(dir.Read(temp / "Donn\351es \x80.zip", "*", false), ZIP_ER_OK);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"logo.png"});
}

TEST_F(ZipTest, FailedReadsLeaveTheListEmpty) {
    CQNZipDir dir;
    // The list is filled first, so that the zero count after the next read shows that a failure
    // clears old entries. A pattern that matches nothing and a missing archive give the same code.
    ASSERT_EQ(dir.Read(archive, "*", false), ZIP_ER_OK);
    ASSERT_GT(dir.GetCount(), 0u);
    EXPECT_EQ(dir.Read(archive, "nothing.*", true), ZIP_ER_NOENT);
    EXPECT_EQ(dir.GetCount(), 0u);
    EXPECT_EQ(dir.Read(temp / "missing.zip", "*", true), ZIP_ER_NOENT);
    { std::ofstream(temp / "text.zip") << "not an archive"; }
    EXPECT_EQ(dir.Read(temp / "text.zip", "*", true), ZIP_ER_NOZIP);
    EXPECT_EQ(dir.Read(temp.Path(), "*", true), ZIP_ER_OPEN) << "a folder";
    EXPECT_EQ(dir.GetCount(), 0u);
}

TEST_F(ZipTest, ExtractsIntoMemory) {
    CQNZipDir dir;
    ASSERT_EQ(dir.Read(archive, "logo.png", false), ZIP_ER_OK);
    std::vector<uint8_t> buffer(dir.FindEntry("logo.png")->m_uncompressedSize);
    CQNUnzipToMemory unzip;
    ASSERT_EQ(unzip.Extract(archive, "\"logo.png\"", buffer.data(), buffer.size(), nullptr),
              ZIP_ER_OK);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), kLogo);

    std::vector<uint8_t> stored(12);
    ASSERT_EQ(unzip.Extract(archive, "stored.txt", stored.data(), stored.size(), nullptr), ZIP_ER_OK);
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "stored as is");

    // A password given for an item without encryption does no harm.
    ASSERT_EQ(unzip.Extract(archive, "LOGO.png", buffer.data(), buffer.size(), "unused"), ZIP_ER_OK);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), kLogo);
}

TEST_F(ZipTest, ExtractsWithPassword) {
    const std::string encrypted = std::string(VRK_TEST_DATA_DIR) + "/zip/good-encrypted.zip";
    CQNZipDir dir;
    // Listing needs no password: names, sizes and the encrypted flag are read without one.
    ASSERT_EQ(dir.Read(encrypted, "*", false), ZIP_ER_OK);
    ASSERT_EQ(dir.GetCount(), 3u);
    const struct {
        const char* name;
        std::string text;
    } rows[] = {{"secret.png", kSecret}, {"stored.txt", "stored secret"}, {"-", "streamed secret"}};
    CQNUnzipToMemory unzip;
    for (const auto& row : rows) {
        const CQNZipEntryInfo* entry = dir.FindEntry(row.name);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_TRUE(entry->m_encrypted);
        ASSERT_EQ(entry->m_uncompressedSize, row.text.size());
        std::vector<uint8_t> buffer(row.text.size());
        ASSERT_EQ(unzip.Extract(encrypted, row.name, buffer.data(), buffer.size(), "s3cret"),
                  ZIP_ER_OK)
            << row.name;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), row.text);

        // A missing password counts as a bad argument, a wrong one has a code of its own. The
        // 66-character password is again a bad argument, not a wrong guess.
        EXPECT_EQ(unzip.Extract(encrypted, row.name, buffer.data(), buffer.size(), nullptr),
                  ZIP_ER_INVAL);
        EXPECT_EQ(unzip.Extract(encrypted, row.name, buffer.data(), buffer.size(), "wrong"),
                  ZIP_ER_WRONGPASSWD);
        EXPECT_EQ(unzip.Extract(encrypted, row.name, buffer.data(), buffer.size(),
                                std::string(66, 'x').c_str()),
                  ZIP_ER_INVAL);
    }
}

TEST_F(ZipTest, ExtractsAesItems) {
    // WinZip AES, written by libzip itself, beside a plain item in the same archive.
    const std::string aes = temp / "aes.zip";
    WriteArchive(aes, {
                          {"secret.png", kSecret, true, "s3cret"},
                          {"stored.txt", "stored secret", false, "s3cret"},
                          {"plain.txt", "plain"},
                      });
    CQNZipDir dir;
    ASSERT_EQ(dir.Read(aes, "*", false), ZIP_ER_OK);
    ASSERT_EQ(dir.GetCount(), 3u);
    const struct {
        const char* name;
        std::string text;
        bool encrypted;
    } rows[] = {{"secret.png", kSecret, true},
                {"stored.txt", "stored secret", true},
                {"plain.txt", "plain", false}};
    CQNUnzipToMemory unzip;
    for (const auto& row : rows) {
        const CQNZipEntryInfo* entry = dir.FindEntry(row.name);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->m_encrypted, row.encrypted) << row.name;
        ASSERT_EQ(entry->m_uncompressedSize, row.text.size()) << row.name;
        std::vector<uint8_t> buffer(row.text.size());
        // The password is given for the plain item as well and must not matter there. That item
        // then skips the checks below, which need encryption to fail.
        ASSERT_EQ(unzip.Extract(aes, row.name, buffer.data(), buffer.size(), "s3cret"), ZIP_ER_OK)
            << row.name;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), row.text) << row.name;
        if (!row.encrypted)
            continue;
        EXPECT_EQ(unzip.Extract(aes, row.name, buffer.data(), buffer.size(), "wrong"),
                  ZIP_ER_WRONGPASSWD)
            << row.name;
        EXPECT_EQ(unzip.Extract(aes, row.name, buffer.data(), buffer.size(), nullptr),
                  ZIP_ER_INVAL)
            << row.name;
    }
}

TEST_F(ZipTest, ExtractRefusals) {
    CQNUnzipToMemory unzip;
    std::vector<uint8_t> buffer(kLogo.size());
    EXPECT_EQ(unzip.Extract(archive, "logo.png", nullptr, 100, nullptr), ZIP_ER_INVAL);
    EXPECT_EQ(unzip.Extract(archive, "logo.png", buffer.data(), buffer.size() - 1, nullptr),
              ZIP_ER_INVAL)
        << "the buffer is too small";
    EXPECT_EQ(unzip.Extract(archive, "none.png", buffer.data(), buffer.size(), nullptr),
              ZIP_ER_NOENT);
    EXPECT_EQ(unzip.Extract(archive, "small.png", buffer.data(), buffer.size(), nullptr),
              ZIP_ER_NOENT)
        << "an item in a folder is named with its folder";
    // A missing archive gives the same code as a missing item, so the code alone does not tell a
    // caller which of the two was absent.
    EXPECT_EQ(
        unzip.Extract(temp / "missing.zip", "logo.png", buffer.data(), buffer.size(), nullptr),
        ZIP_ER_NOENT);
}

TEST_F(ZipTest, ExtractTakesTheListedNameLiterally) {
    // Each hostile name comes after a decoy that the name would match as a pattern or with
    // "\\" read as a folder separator. Letter case counts only when no name is exactly equal;
    // then the first listed name that differs in case alone is taken.
    const std::string hostile = temp / "hostile.zip";
    WriteArchive(hostile, {
                              {"a1.png", "decoy of the brackets"},
                              {"a[1].png", "brackets"},
                              {"starX.png", "decoy of the star"},
                              {"star*.png", "star"},
                              {"q1.png", "decoy of the question mark"},
                              {"q?.png", "question mark"},
                              {"back/slash.png", "decoy of the backslash"},
                              {"back\\slash.png", "backslash"},
                              {"Case.txt", "capital"},
                              {"case.txt", "small"},
                          });
    // "CASE.TXT" equals no name exactly, so the first that differs in case alone wins: Case.txt,
    // with the text "capital". Quotes around a name are dropped before it is compared.
    const struct {
        std::string name;
        std::string text;
    } rows[] = {
        {"a[1].png", "brackets"},           {"star*.png", "star"},
        {"q?.png", "question mark"},        {"back\\slash.png", "backslash"},
        {"case.txt", "small"},              {"Case.txt", "capital"},
        {"CASE.TXT", "capital"},            {"\"star*.png\"", "star"},
    };
    CQNUnzipToMemory unzip;
    for (const auto& row : rows) {
        // Sized for the expected text alone. The texts of the decoys are longer, so picking one
        // would already fail for lack of room.
        std::vector<uint8_t> buffer(row.text.size());
        ASSERT_EQ(unzip.Extract(hostile, row.name, buffer.data(), buffer.size(), nullptr), ZIP_ER_OK)
            << row.name;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), row.text) << row.name;
    }
    // Larger than any item here, so a refusal below comes from the name and not from the room in
    // the buffer.
    std::vector<uint8_t> buffer(100);
    for (const char* pattern : {"*", "*.png", "a?.png", "star\\*.png"})
        EXPECT_EQ(unzip.Extract(hostile, pattern, buffer.data(), buffer.size(), nullptr),
                  ZIP_ER_NOENT)
            << pattern << " is a name, not a pattern";
}

TEST_F(ZipTest, DamagedArchivesGiveCodes) {
    const std::vector<uint8_t> good = ReadFileBytes(archive);
    const std::string damaged = temp / "damaged.zip";

    // A changed byte in the stored item's data fails its CRC check.
    std::vector<uint8_t> bytes = good;
    const std::string text = "stored as is";
    // The item is stored without compression, so its text stands in the file as it is and can be
    // found by a plain search.
    auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    ASSERT_NE(at, bytes.end());
    *at = 'S';
    WriteFileBytes(damaged, bytes);
    std::vector<uint8_t> buffer(text.size());
    CQNUnzipToMemory unzip;
    EXPECT_EQ(unzip.Extract(damaged, "stored.txt", buffer.data(), buffer.size(), nullptr),
              ZIP_ER_CRC);

    // Cut short at every length, and with bytes flipped through the whole file: a code or a
    // result, never a crash.
    // (The last two bytes, the length of an empty archive comment, may go unnoticed.)
    for (size_t n = 0; n + 2 < good.size(); n += 7) {
        WriteFileBytes(damaged, std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        CQNZipDir dir;
        EXPECT_NE(dir.Read(damaged, "*", true), ZIP_ER_OK) << "cut at " << n;
    }
    // One byte at a time is damaged, from a fresh copy of the good archive. XOR with a value other
    // than zero is sure to change the byte.
    for (size_t i = 0; i < good.size(); i += 5) {
        bytes = good;
        bytes[i] ^= 0x5A;
        WriteFileBytes(damaged, bytes);
        CQNZipDir dir;
        if (dir.Read(damaged, "*", true) != ZIP_ER_OK)
            continue;
        for (size_t k = 0; k < dir.GetCount(); ++k) {
            const CQNZipEntryInfo* e = dir.GetAt(k);
            // A changed size field can claim gigabytes. Entries above 1048576 bytes are left out,
            // so that the test does not allocate what the damage asks for.
            if (e->m_uncompressedSize > 1 << 20)
                continue;
            std::vector<uint8_t> out(e->m_uncompressedSize);
            // The code is not looked at, since either success or failure is a valid answer to a
            // random change; the call just has to return.
            unzip.Extract(damaged, e->m_name, out.data(), out.size(), nullptr);
        }
    }
}

} // namespace

// A picture kept in an archive loads from memory by its item name, whatever its letter case; each
// step that fails says which, with the archive or the item it failed on.
TEST_F(ZipTest, LoadsArchiveImagesAndSaysWhichStepFailed) {
    CISImageEx source;
    ASSERT_EQ(source.Create(5, 3, 32), 0);
    ASSERT_EQ(source.SaveFile(temp / "button.png", IS_TYPE_PNG_ALPHA), 0);
    const std::vector<uint8_t> png = ReadFileBytes(temp / "button.png");
    const std::string pngText(png.begin(), png.end());
    const std::string pictures = temp / "pictures.zip";
    WriteArchive(pictures, {{"button.png", pngText},
                            {"locked.png", pngText, true, "fixed"},
                            {"damaged.png", pngText, false},
                            {"notes.txt", "no picture"}});
    std::vector<uint8_t> bytes = ReadFileBytes(pictures);
    // The stored copy is the only plain one: a changed byte fails its CRC.
    auto at = std::search(bytes.begin(), bytes.end(), png.begin(), png.end());
    ASSERT_NE(at, bytes.end());
    // The middle of the picture is changed and the directory's checksum is not, so the failure
    // belongs to the extraction step rather than to the loading of the picture.
    at[long(png.size() / 2)] ^= 0x5A;
    WriteFileBytes(pictures, bytes);
    const std::string claims = temp / "claims.zip";
    // A Photoshop header of 65535 x 1024 CMYK pixels at 16 bits, with none of them.
    std::string lyingPsd("8BPS\0\1\0\0\0\0\0\0\0\4\0\0\4\0\0\0\xFF\xFF\0\x10\0\4", 26);
    lyingPsd += std::string(14, '\0');
    // ~0 needs the Zip64 field and 0xFFFFFFF0 does not, so both places of the size are tested.
    // short.png claims one byte more than it has and fails in extraction; cut.png is honest about
    // its 40 bytes, extracts well and fails as a picture.
    WriteFileBytes(claims, ArchiveWithClaims({{"huge.png", pngText, ~uint64_t(0)},
                                              {"big.png", pngText, 0xFFFFFFF0u},
                                              {"short.png", pngText, pngText.size() + 1},
                                              {"cut.png", pngText.substr(0, 40), 40},
                                              {"lying.psd", lyingPsd, lyingPsd.size()}}));

    struct Row {
        std::string archive, item;
        const char* password;
        std::string error;
    };
    // Messages of the first step name the archive, even when only the item is missing; those of
    // the later steps name the item.
    const Row rows[] = {
        {pictures, "button.png", nullptr, ""},
        {pictures, "BUTTON.PNG", nullptr, ""},
        {pictures, "locked.png", "fixed", ""},
        {temp / "none.zip", "button.png", nullptr, "Failed to init archive image: " + (temp / "none.zip")},
        {pictures, "gone.png", nullptr, "Failed to init archive image: " + pictures},
        {pictures, "locked.png", "wrong", "Failed to extract image: locked.png"},
        {pictures, "damaged.png", nullptr, "Failed to extract image: damaged.png"},
        {pictures, "notes.txt", nullptr, "Failed to load image: notes.txt (the file is damaged)"},
        // Sizes the archive claims are checked before anything is allocated for them.
        {claims, "huge.png", nullptr,
         "Failed to extract image: huge.png (the archive gives it 18446744073709551615 bytes, more "
         "than the 67108864 a picture may have)"},
        {claims, "big.png", nullptr,
         "Failed to extract image: big.png (the archive gives it 4294967280 bytes, more than the "
         "67108864 a picture may have)"},
        {claims, "short.png", nullptr, "Failed to extract image: short.png"},
        {claims, "cut.png", nullptr, "Failed to load image: cut.png (the file is damaged)"},
        {claims, "lying.psd", nullptr, "Failed to load image: lying.psd (the picture is too large)"},
    };
    for (const Row& row : rows) {
        // A new image for each row, so that a picture from an earlier row cannot hide a failed
        // load, and IsLoaded tells about this call alone.
        CISImageEx image;
        EXPECT_EQ(LoadArchiveImage(row.archive, row.item, row.password, image), row.error) << row.item;
        if (row.error.empty()) {
            EXPECT_EQ(image.GetWidth(), 5u) << row.item;
            EXPECT_EQ(image.GetHeight(), 3u) << row.item;
            EXPECT_EQ(image.GetBitsPerPixel(), 32u) << row.item;
        } else {
            EXPECT_FALSE(image.IsLoaded()) << row.item;
        }
    }
}
