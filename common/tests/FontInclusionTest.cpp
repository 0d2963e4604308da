/*
 * Checks which fonts may be included with a document, what is stored for each, and how the list is
 * written and read back. A request names a face, weight, italic flag and character set; the
 * manager asks a font source for the matching file, reads the embedding permission from its bytes
 * and either keeps the data or shows a message. Some tests patch or cut the bytes of a real font,
 * so they depend on the DejaVu fonts being installed. The last test covers the folder the font
 * source uses for its cache.
 */
#include "common/FontFileSource.h"
#include "common/QNTTFManager.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/PlantedNames.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

CQNTTFInfo Request(const std::string& face, int weight = 400, uint8_t italic = 0,
                   uint8_t charSet = 0) {
    CQNTTFInfo r;
    r.m_faceName = face;
    r.m_weight = weight;
    r.m_italic = italic;
    r.m_characterSet = charSet;
    return r;
}

// The file the platform uses for a face (the fonts-dejavu-core package provides DejaVu).
std::string FontFile(const std::string& face, int weight = 400) {
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    FontFileMatch match;
    EXPECT_TRUE(CFontFileSource().Match(face, weight, false, 0, match)) << face;
    return match.path;
}

TEST(FontInclusion, EachFaceOnceWithItsOwnFile) {
    CTestPrompt prompt;
    CQNTTFManager fonts;
    ASSERT_TRUE(fonts.AddFont(Request("DejaVu Sans")));
    EXPECT_FALSE(fonts.AddFont(Request("DejaVu Sans"))) << "the same request is kept once";
    ASSERT_TRUE(fonts.AddFont(Request("DejaVu Sans", 700))) << "another weight is another font";
    ASSERT_TRUE(fonts.AddFont(Request("DejaVu Sans", 400, 0, 204))) << "another character set too";
    ASSERT_TRUE(fonts.AddFont(Request("dejavu sans")))
        << "face names compare with their letter case";
    // The refused repeat takes no place, so the indexes are 0 for weight 400, 1 for weight 700, 2
    // for character set 204 and 3 for the lower-case face name.
    ASSERT_EQ(fonts.m_fonts.GetCount(), 4u);
    EXPECT_EQ(fonts.m_fonts[0]->m_fontData, ReadFileBytes(FontFile("DejaVu Sans")));
    EXPECT_EQ(fonts.m_fonts[1]->m_fontData, ReadFileBytes(FontFile("DejaVu Sans", 700)));
    EXPECT_NE(fonts.m_fonts[0]->m_fontData, fonts.m_fonts[1]->m_fontData);
    EXPECT_EQ(fonts.m_fonts[1]->m_weight, 700);
    EXPECT_EQ(fonts.m_fonts[2]->m_characterSet, 204);
    EXPECT_TRUE(prompt.Messages().empty());
}

TEST(FontInclusion, ExcludedAndMissingFaces) {
    CQNTTFManager fonts;
    // Unlike the check for repeated requests, the exclusion list ignores letter case.
    fonts.m_excludedFonts = {"DEJAVU SERIF"};
    EXPECT_FALSE(fonts.AddFont(Request("DejaVu Serif")));
    EXPECT_TRUE(fonts.m_fonts.IsEmpty());

    // A face that is not installed gets the file of the font that stands in for it.
    ASSERT_TRUE(fonts.AddFont(Request("No Such Face 42")));
    const CQNTTFInfo* added = fonts.m_fonts[0];
    // The record keeps the name that was asked for, although the data comes from another font.
    EXPECT_EQ(added->m_faceName, "No Such Face 42");
    uint16_t fsType = 0xFFFF;
    EXPECT_TRUE(ReadFontEmbeddingType(added->m_fontData, 0, fsType));

    fonts.RemoveAll();
    EXPECT_TRUE(fonts.m_fonts.IsEmpty());
    EXPECT_TRUE(fonts.m_excludedFonts.empty());
}

// A copy of DejaVu Sans with other embedding permissions, alone in a folder.
std::string PatchedFont(const CTempFolder& temp, uint16_t fsType) {
    std::vector<uint8_t> bytes = ReadFileBytes(FontFile("DejaVu Sans"));
    // The header has the number of tables in bytes 4 and 5, high byte first. Records of 16 bytes
    // follow from byte 12, each with a four-letter tag first and the table's offset in its bytes 8
    // to 11. The permission value, fsType, lies 8 bytes into the OS/2 table.
    const uint16_t tables = uint16_t(bytes[4] << 8 | bytes[5]);
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* r = &bytes[12 + i * 16];
        if (std::string(reinterpret_cast<const char*>(r), 4) == "OS/2") {
            const size_t offset =
                size_t(r[8]) << 24 | size_t(r[9]) << 16 | size_t(r[10]) << 8 | r[11];
            bytes[offset + 8] = uint8_t(fsType >> 8);
            bytes[offset + 9] = uint8_t(fsType);
        }
    }
    // Each value gets a folder of its own, fonts-10 for 0x000A for example, so a source opened on
    // it cannot pick up a font patched for another row.
    const std::string folder = temp / ("fonts-" + std::to_string(fsType));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the folder is returned.
    std::ofstream(folder + "/Patched.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return folder;
}

TEST(FontInclusion, EmbeddingPermissions) {
    CTempFolder temp;
    const struct {
        uint16_t fsType;
        bool added;
        const char* why;
    } rows[] = {
        {0x0000, true, "installable"},
        {0x0002, false, "restricted licence"},
        {0x0004, true, "preview and print"},
        {0x0008, true, "editable"},
        {0x000A, true, "restricted and editable: the least restrictive applies"},
        {0x0302, false, "restricted, with the subsetting and bitmap bits"},
    };
    for (const auto& row : rows) {
        CTestPrompt prompt;
        CQNTTFManager fonts;
        // The source has to be set before AddFont, which would otherwise find the installed font
        // instead of the patched one.
        fonts.SetFontSource(std::make_shared<CFontFileSource>(PatchedFont(temp, row.fsType)));
        EXPECT_EQ(fonts.AddFont(Request("DejaVu Sans")), row.added) << row.why;
        if (row.added) {
            EXPECT_TRUE(prompt.Messages().empty()) << row.why;
            continue;
        }
        // Refused with a message each time it is asked for.
        EXPECT_FALSE(fonts.AddFont(Request("DejaVu Sans"))) << row.why;
        // Two messages for two requests show that a refusal is not remembered as a font already
        // dealt with.
        ASSERT_EQ(prompt.Messages().size(), 2u) << row.why;
        EXPECT_EQ(prompt.Messages()[0].text, "Cannot include font \"DejaVu Sans\" with this "
                                             "application.\r\nIt is a non-embeddable font.");
        EXPECT_EQ(prompt.Messages()[0].type, unsigned(MB_OK));
        EXPECT_TRUE(fonts.m_fonts.IsEmpty());
    }
}

TEST(FontInclusion, EmbeddingTypeOfDamagedFiles) {
    std::vector<uint8_t> font = ReadFileBytes(FontFile("DejaVu Sans"));
    uint16_t fsType = 0xFFFF;
    ASSERT_TRUE(ReadFontEmbeddingType(font, 0, fsType));
    EXPECT_EQ(fsType, 0);

    // A collection of one face, pointing at the font at offset 16.
    std::vector<uint8_t> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16};
    std::vector<uint8_t> shifted = font;
    // Table offsets count from the start of the file, so they move with the font.
    const uint16_t tables = uint16_t(font[4] << 8 | font[5]);
    // The collection header is 16 bytes long, so 16 is added to each table offset. With the old
    // offsets the reader would look for OS/2 data 16 bytes too early.
    for (size_t i = 0; i < tables; ++i) {
        uint8_t* r = &shifted[12 + i * 16 + 8];
        const uint32_t offset =
            (uint32_t(r[0]) << 24 | uint32_t(r[1]) << 16 | uint32_t(r[2]) << 8 | r[3]) + 16;
        r[0] = uint8_t(offset >> 24), r[1] = uint8_t(offset >> 16), r[2] = uint8_t(offset >> 8),
        r[3] = uint8_t(offset);
    }
    collection.insert(collection.end(), shifted.begin(), shifted.end());
    EXPECT_TRUE(ReadFontEmbeddingType(collection, 0, fsType));
    EXPECT_FALSE(ReadFontEmbeddingType(collection, 1, fsType)) << "no second face";

    // The lengths stop at different depths: nothing, the version only, one byte short of the
    // header, the header without table records, and 100 bytes, which end inside the sixth record
    // (12 + 5 * 16 = 92).
    for (size_t n : {0, 4, 11, 12, 100})
        EXPECT_FALSE(ReadFontEmbeddingType(
            std::vector<uint8_t>(font.begin(), font.begin() + long(n)), 0, fsType))
            << n;
    const std::vector<uint8_t> bitmapFont = {'S', 'T', 'A', 'R', 'T', 'F', 'O',
                                             'N', 'T', ' ', '2', '.', '1', '\n'};
    EXPECT_FALSE(ReadFontEmbeddingType(bitmapFont, 0, fsType));
}

TEST(FontInclusion, ArchiveForm) {
    CQNTTFManager empty;
    std::vector<uint8_t> bytes;
    {
        // The inner block ends the archive's life before its bytes are examined.
        CArchive ar(bytes, CArchive::store);
        empty.Serialize(ar);
    }
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0})) << "an empty object list";

    CQNTTFManager fonts;
    CQNTTFInfo* small = fonts.m_fonts.AddTail(new CQNTTFInfo(Request("Arial", 700, 1, 0)));
    small->m_fontData = {1, 2, 3};
    CQNTTFInfo* large = fonts.m_fonts.AddTail(new CQNTTFInfo(Request("Big", 400, 0, 238)));
    large->m_fontData.assign(70000, 0x5A);
    bytes.clear();
    {
        CArchive ar(bytes, CArchive::store);
        fonts.Serialize(ar);
    }
    // The first font's own bytes end its record: weight, italic, character set, face, data.
    const std::vector<uint8_t> first = {0xBC, 0x02, 0,   0, 1, 0, 5, 'A', 'r',
                                        'i',  'a',  'l', 3, 0, 1, 2, 3};
    // Numbers are stored low byte first: weight 700 is 0x02BC and so BC 02 00 00, followed by four
    // bytes of italic and character set together. The face has a one-byte length, 5, and the data
    // a two-byte count, 3.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), first.begin(), first.end()), bytes.end());
    // Font data of 65,535 bytes or more has the long count form.
    const std::vector<uint8_t> longCount = {3,    'B',  'i',  'g',  0xFF, 0xFF,
                                            0x70, 0x11, 0x01, 0x00, 0x5A};
    // The two FF bytes stand where a short count would be and announce a four-byte one: 70 11 01
    // 00 is 0x00011170, which is 70,000. The 5A after it is the first byte of data.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), longCount.begin(), longCount.end()),
              bytes.end());

    CQNTTFManager loaded;
    // Loading must replace the list and not add to it, so this entry has to be gone afterwards.
    loaded.m_fonts.AddTail(new CQNTTFInfo(Request("Stale")));
    {
        CArchive ar(bytes, CArchive::load);
        loaded.Serialize(ar);
        EXPECT_EQ(ar.Remaining(), 0u);
    }
    ASSERT_EQ(loaded.m_fonts.GetCount(), 2u);
    EXPECT_EQ(loaded.m_fonts[0]->m_faceName, "Arial");
    EXPECT_EQ(loaded.m_fonts[0]->m_weight, 700);
    EXPECT_EQ(loaded.m_fonts[0]->m_italic, 1);
    EXPECT_EQ(loaded.m_fonts[0]->m_fontData, small->m_fontData);
    EXPECT_EQ(loaded.m_fonts[1]->m_characterSet, 238);
    EXPECT_EQ(loaded.m_fonts[1]->m_fontData, large->m_fontData);

    // A font record whose data runs past the end is refused, not read beyond the buffer.
    bytes.resize(bytes.size() - 10);
    CQNTTFManager truncated;
    CArchive ar(bytes, CArchive::load);
    // The stored count still says 70,000, but only 69,990 bytes of data are left after the cut.
    EXPECT_THROW(truncated.Serialize(ar), CArchiveException);
}

// The cache fontconfig writes for a folder of fonts lies in a folder of the font source's own,
// open to its user alone, whatever another user planted at the names it could take in the shared
// temporary folder; it goes with the source.
TEST(FontInclusion, TheFontCacheOfAFolderIsWrittenIntoAFolderOfItsOwn) {
    CTestRoots roots;
    const std::string shared = roots.MakeFolder("tmp");
    // The names are planted before the source exists, so the source has to find a free one among
    // them. The patched font lies outside this shared folder and does not show up as a new name.
    const CPlantedNames planted(shared, "vrk-fontconfig-cache", roots / "own-files");
    {
        const CFontFileSource source(PatchedFont(roots, 0));
        FontFileMatch match;
        ASSERT_TRUE(source.Match("DejaVu Sans", 400, false, 0, match));
        const std::vector<std::string> made = planted.NewNames();
        ASSERT_EQ(made, std::vector<std::string>{planted.ExpectedFolderName()});
        CPlantedNames::ExpectPrivateFolder(shared + "/" + made.front());
        EXPECT_FALSE(std::filesystem::is_empty(shared + "/" + made.front())) << "the cache is written there";
        planted.ExpectUnchanged();
    }
    // The source was destroyed at the end of the block above, which has to remove its folder while
    // leaving the planted entries alone.
    EXPECT_EQ(planted.NewNames(), std::vector<std::string>{}) << "gone with the source";
    planted.ExpectUnchanged();
}

} // namespace
