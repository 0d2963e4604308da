/*
 * Reads version resources from three kinds of input: blocks held in memory, DLLs linked from
 * resource scripts, and PE images with crafted resource trees. The block from Sample goes straight
 * to the VerQuery functions in the first tests, and VersionUnderRoot later places the same block
 * in a resource tree, so its version numbers and size are expected results there too. The linked
 * DLLs go through CQNGetFileVersionInfo and need the mingw-w64 tools under /usr/bin. The crafted
 * trees are read twice, once for the version alone and once for the full list of resources,
 * because damage may stop the second and not the first.
 */
#include "common/VersionResource.h"
#include "common/PEImage.h"
#include "common/tests/RawResources.h"
#include "common/tests/VersionBlockFixture.h"
#include "platform/ByteOrder.h"
#include "testsupport/FileContents.h"
#include "testsupport/MemoryCeiling.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The eight numbers all differ, so swapped halves or a mix-up of file and product version would
// show. Two numbers share a 32-bit field with the first one high: 1 and 2 become 0x00010002.
const uint16_t kFile[4] = {1, 2, 3, 4};
const uint16_t kProduct[4] = {5, 6, 7, 8};

// The block has one string table, 040904b0, but two translations, and the second pair (0x0407,
// 0x04E4) has no table behind it. Translation bytes are little-endian words: 09 04 B0 04 reads as
// language 0x0409 and code page 0x04B0. Changing a string here changes the block's size, and with
// it the offset 440 expected in a later test.
std::vector<uint8_t> Sample() {
    return VersionBlock(kFile, kProduct, "040904b0",
                        {CVersionNode::Text("CompanyName", "Quentara"),
                         CVersionNode::Text("ProductVersion", "5.6 beta \xE9")},
                        {0x09, 0x04, 0xB0, 0x04, 0x07, 0x04, 0xE4, 0x04});
}

TEST(VersionResource, FixedInformationTranslationsAndStrings) {
    std::vector<uint8_t> block = Sample();
    CFixedFileInfo fixed;
    ASSERT_TRUE(VerQueryFixedFileInfo(block, fixed));
    EXPECT_EQ(fixed.fileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.fileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed.productVersionMS, 0x00050006u);
    EXPECT_EQ(fixed.productVersionLS, 0x00070008u);

    auto translations = VerQueryTranslations(block);
    ASSERT_EQ(translations.size(), 2u);
    EXPECT_EQ(translations[0], std::make_pair(uint16_t(0x0409), uint16_t(0x04B0)));
    EXPECT_EQ(translations[1], std::make_pair(uint16_t(0x0407), uint16_t(0x04E4)));

    std::string text;
    // The path differs in letter case from both the stored table name and the stored key, so the
    // lookup must ignore case. The value's last character is stored as the two bytes E9 00 and
    // must come back as the single byte E9.
    ASSERT_TRUE(VerQueryString(block, "\\StringFileInfo\\040904B0\\productversion", text));
    EXPECT_EQ(text, "5.6 beta \xE9");
    ASSERT_TRUE(VerQueryString(block, "\\StringFileInfo\\040904b0\\CompanyName", text));
    EXPECT_EQ(text, "Quentara");
    // The two misses fail at different levels: the first finds the table but no such string, the
    // second finds no such table although the string's name exists in another one.
    EXPECT_FALSE(VerQueryString(block, "\\StringFileInfo\\040904b0\\PrivateBuild", text));
    EXPECT_FALSE(VerQueryString(block, "\\StringFileInfo\\04070000\\CompanyName", text));
}

TEST(VersionResource, BrokenBlocksFindNothing) {
    const std::vector<uint8_t> good = Sample();
    CFixedFileInfo fixed;
    std::string text;
    // Every truncation, and every length field blown up, stays inside the bytes.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // The copy holds exactly the first bytes up to the cut, so a reader that trusts a stored
        // length would leave the vector. Results are not compared, since a cut late in the block
        // may still leave the wanted item whole.
        std::vector<uint8_t> b(good.begin(), good.begin() + long(cut));
        VerQueryFixedFileInfo(b, fixed);
        VerQueryTranslations(b);
        VerQueryString(b, "\\StringFileInfo\\040904b0\\ProductVersion", text);
    }
    // Steps of two reach every 16-bit word of the block, since its fields all start at even
    // offsets. That covers lengths, value lengths and type words, and also keys and values, which
    // are set to 0xFFFF in turn.
    for (size_t at = 0; at + 1 < good.size(); at += 2) {
        std::vector<uint8_t> b = good;
        b[at] = 0xFF;
        b[at + 1] = 0xFF;
        VerQueryFixedFileInfo(b, fixed);
        VerQueryTranslations(b);
        VerQueryString(b, "\\StringFileInfo\\040904b0\\ProductVersion", text);
    }
    std::vector<uint8_t> noSignature = good;
    // The root's header takes 6 bytes and its key, with the terminator, 32, which makes 38.
    // Padding to a multiple of 4 puts the fixed information, and so its signature, at 40.
    noSignature[40] ^= 0xFF; // inside the fixed information's signature
    EXPECT_FALSE(VerQueryFixedFileInfo(noSignature, fixed));
    EXPECT_FALSE(VerQueryFixedFileInfo({}, fixed));
    EXPECT_TRUE(VerQueryTranslations({}).empty());
}

} // namespace

#include "common/QNExecute.h"
#include "common/QNGetFileVersionInfo.h"
#include "testsupport/TempFolder.h"

#include <fstream>

namespace {

// Links a resource script into a small 32-bit DLL with the mingw-w64 tools; the error text
// when that fails.
std::string LinkDll(const CTempFolder& t, const std::string& name, const std::string& rc) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the tools open the file.
    std::ofstream(t / (name + ".rc")) << rc;
    // With -nostdlib there is no runtime start-up code, so the DLL brings its own entry point. The
    // linker option names it _DllEntry because 32-bit Windows C symbols carry a leading
    // underscore.
    std::ofstream(t / "entry.c") << "int DllEntry(void* h, unsigned r, void* p) { (void)h; (void)r; (void)p; return 1; }\n";
    // The order matters: the first step compiles the script into a COFF object, which the second
    // links into the DLL.
    const std::pair<std::string, std::string> steps[] = {
        {"/usr/bin/i686-w64-mingw32-windres", "-O coff -o " + name + ".res " + name + ".rc"},
        {"/usr/bin/i686-w64-mingw32-gcc", "-shared -nostdlib -s -Wl,-e,_DllEntry -o " + name + ".dll entry.c " + name + ".res"},
    };
    for (const auto& [program, args] : steps) {
        std::string out, err;
        // Starts as a failure, so a run that never sets the exit code is not taken for a success.
        uint32_t exitCode = 1;
        if (CQNExecute().ExecuteToStrings(&out, &err, program, args, t.Path(), &exitCode, nullptr) != 0 || exitCode != 0)
            return program + " " + args + ": " + err;
    }
    return std::string();
}

TEST(FileVersionInfo, ReadsTheVersionResourceOfARealDll) {
    CTempFolder t;
    const std::string rc =
        "1 VERSIONINFO\n FILEVERSION 9,8,7,6\n PRODUCTVERSION 1,2,3,4\n"
        "BEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"040704e4\"\n  BEGIN\n"
        "   VALUE \"ProductVersion\", \"1.2 Gold\"\n   VALUE \"PrivateBuild\", \"nightly\"\n  END\n END\n"
        " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x407, 1252\n END\nEND\n";
    const std::string error = LinkDll(t, "Full", rc);
    ASSERT_EQ(error, "");
    CQNGetFileVersionInfo info;
    // The file was linked as Full.dll. On a case-sensitive file system this passes only if the
    // lookup ignores the case of the file name.
    EXPECT_EQ(info.GetFileVersion(t / "full.DLL"), "9.8.7.6");
    EXPECT_EQ(info.GetProductVersion(t / "Full.dll"), "1.2 Gold");
    EXPECT_EQ(info.GetPrivateBuild(t / "Full.dll"), "nightly");
}

TEST(FileVersionInfo, FallsBackToTheFixedNumbers) {
    CTempFolder t;
    // The translation names a language that has no string table.
    const std::string rc =
        "1 VERSIONINFO\n FILEVERSION 2,0,0,1\n PRODUCTVERSION 3,1,0,7\n"
        "BEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"040904b0\"\n  BEGIN\n"
        "   VALUE \"ProductVersion\", \"other language\"\n  END\n END\n"
        " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", 0x407, 1252\n END\nEND\n";
    ASSERT_EQ(LinkDll(t, "Fixed", rc), "");
    // This DLL does have a resource section, but with raw data only, so the search gets as far as
    // the resources and finds no version among them.
    ASSERT_EQ(LinkDll(t, "None", "7 RCDATA { \"no version\" }\n"), "");
    t.Write("plain.txt", "not an executable");
    CQNGetFileVersionInfo info;
    EXPECT_EQ(info.GetProductVersion(t / "Fixed.dll"), "3.1.0.7");
    // The fixed information has no private build number to fall back to, so the result is empty,
    // and the string in the other language's table is not used.
    EXPECT_EQ(info.GetPrivateBuild(t / "Fixed.dll"), "");
    for (const char* name : {"None.dll", "plain.txt", "missing.dll"}) {
        EXPECT_EQ(info.GetFileVersion(t / name), "") << name;
        EXPECT_EQ(info.GetProductVersion(t / name), "") << name;
        EXPECT_EQ(info.GetPrivateBuild(t / name), "") << name;
    }
}

// The version resource under type 16, name 1, language 1033, at the end of a root of NAMEDTYPES
// named and OTHERTYPES numbered entries more, which the caller fills; the root is at 0. The
// offset of the version's data entry.
uint32_t VersionUnderRoot(CRawResources& r, uint16_t namedTypes, uint16_t otherTypes, uint32_t& root) {
    // Later rows write to fixed offsets that follow from the order of these calls. A directory
    // takes 16 bytes plus 8 for each entry: with no other types the root ends at 24, the names at
    // 48 and the languages at 72, where the data entry starts. Its 16 bytes are followed by the
    // version block.
    root = r.Directory(namedTypes, uint16_t(otherTypes + 1));
    const uint32_t names = r.Directory(0, 1);
    const uint32_t languages = r.Directory(0, 1);
    const uint32_t data = r.Data(Sample());
    r.Entry(root, size_t(namedTypes) + otherTypes, 16, names | CRawResources::kDirectory);
    r.Entry(names, 0, 1, languages | CRawResources::kDirectory);
    r.Entry(languages, 0, 1033, data);
    return data;
}

// Hostile resource trees: each is read, or refused by name, without holding more memory than a
// small multiple of the file. Reading as the trees claim, the first would copy its 64 KB name
// for each of 13,000 entries and again for each resource: 3.4 GB from a 550 KB file.
TEST(FileVersionInfo, ResourceTreesThatClaimMoreThanTheFileHoldsAreReadWithinItOrRefusedByName) {
    CTempFolder t;
    const struct {
        const char* what;
        // A function rather than a finished tree, so a row's image is built only when its turn
        // comes.
        std::function<CRawResources()> make;
        bool found;
        std::string versionDamage;   // what reading the version says
        std::string resourcesDamage; // what reading every resource says
        bool blockDamage = false;    // VERSIONDAMAGE is the version block's, not the tree's
    } rows[] = {
        {"a plain tree",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 0, root);
             return r;
         },
         true, "", ""},
        {"one 65,535-character name shared by 13,000 entries before the version",
         [] {
             CRawResources r;
             uint32_t root = 0;
             const uint32_t data = VersionUnderRoot(r, 1, 0, root);
             const uint32_t name = r.Name(65535);
             constexpr uint16_t kEntries = 13000;
             const uint32_t names = r.Directory(kEntries, 0);
             r.Entry(root, 0, name | CRawResources::kNamed, names | CRawResources::kDirectory);
             // Giving each entry its own languages directory means no directory is reached twice.
             // Only the name and the data are shared, so it is their total size that the reader
             // must refuse.
             for (size_t i = 0; i < kEntries; ++i) {
                 const uint32_t languages = r.Directory(0, 1);
                 r.Entry(languages, 0, 1033, data);
                 r.Entry(names, i, name | CRawResources::kNamed, languages | CRawResources::kDirectory);
             }
             return r;
         },
         true, "", "its entries share names or data that, copied for each, come to more than the file holds"},
        {"a type whose names lead back to the root",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 1, root);
             // Type 3 leads to offset 0, the root itself. The version's own branch is untouched
             // and is still found, while listing all resources meets the loop.
             r.Entry(root, 0, 3, root | CRawResources::kDirectory);
             return r;
         },
         true, "", "the directory at offset 0 of the resources is reached a second time (a loop or a shared directory)"},
        {"two types that share their names",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 2, root);
             // The version's names, at 40 behind a root of three entries.
             r.Entry(root, 0, 3, 40 | CRawResources::kDirectory);
             r.Entry(root, 1, 4, 40 | CRawResources::kDirectory);
             return r;
         },
         true, "", "the directory at offset 40 of the resources is reached a second time (a loop or a shared directory)"},
        {"a root that lists 65,535 entries in a few hundred bytes",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 0, root);
             // The word at 12 holds two 16-bit counts, named entries low and numbered entries
             // high, so this sets 0 named and 65,535 numbered.
             r.Set32(root + 12, 0xFFFF0000u);
             return r;
         },
         false, "the directory at offset 0 of the resources lists 65535 entries, more than the file holds",
         "the directory at offset 0 of the resources lists 65535 entries, more than the file holds"},
        {"4,000 overlapping directories of 256 entries each",
         [] {
             CRawResources r;
             uint32_t root = 0;
             constexpr uint16_t kTypes = 4000;
             VersionUnderRoot(r, 0, kTypes, root);
             // Every word's second half reads as a directory head of 256 named entries.
             const uint32_t block = r.Room(8 * (size_t(kTypes) + 260));
             // Directories start 8 bytes apart, and the counts of each lie 12 bytes in, on the
             // second half of the next word. The 260 extra words leave room for the last one's
             // head and 256 entries, which need 258 words from its start.
             for (size_t w = 0; w < size_t(kTypes) + 260; ++w)
                 r.Set32(uint32_t(block + 8 * w + 4), 256);
             // The 4,000 offsets all differ, so the check for a directory reached twice does not
             // apply. The total does: 4,000 times 256 is 1,024,000 entries.
             for (size_t i = 0; i < kTypes; ++i)
                 r.Entry(root, i, uint32_t(100 + i), uint32_t(block + 8 * i) | CRawResources::kDirectory);
             return r;
         },
         true, "", "the resource directories list more entries than the file holds"},
        // Damage or sharing in another type's branch hides nothing of the version's.
        {"types 3 and 14 that share one names directory before the version",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 2, root);
             // This directory starts at 440: the root of three entries ends at 40, names and
             // languages add 24 each, the data entry 16 and the version block 336.
             const uint32_t names = r.Directory(0, 1);
             const uint32_t languages = r.Directory(0, 1);
             r.Entry(names, 0, 1, languages | CRawResources::kDirectory);
             r.Entry(languages, 0, 1033, r.Data({1, 2, 3, 4}));
             r.Entry(root, 0, 3, names | CRawResources::kDirectory);
             r.Entry(root, 1, 14, names | CRawResources::kDirectory);
             return r;
         },
         true, "", "the directory at offset 440 of the resources is reached a second time (a loop or a shared directory)"},
        {"a type before the version whose names lie past the end of the file",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 1, root);
             r.Entry(root, 0, 3, 0x7FFFFF00u | CRawResources::kDirectory);
             return r;
         },
         true, "", "the directory at offset 2147483392 of the resources lies past the end of the file"},
        {"a version whose names lead back to the root",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 0, root);
             // The version's names, at 24 behind a root of one entry.
             r.Entry(24, 0, 1, root | CRawResources::kDirectory);
             return r;
         },
         false, "the directory at offset 0 of the resources is reached a second time (a loop or a shared directory)",
         "the directory at offset 0 of the resources is reached a second time (a loop or a shared directory)"},
        // A whole tree whose version block is damaged: no version, and the reader says so.
        {"a version block that claims more than its resource holds",
         [] {
             CRawResources r;
             uint32_t root = 0;
             const uint32_t data = VersionUnderRoot(r, 0, 0, root);
             // Overwrites the block's first two words: the length becomes 0xFFF0, or 65520, while
             // the value length stays 0x34, the 52 bytes of fixed information.
             r.Set32(data + 16, 0x0034FFF0u);
             return r;
         },
         false, "its block claims 65520 bytes where the resource holds " + std::to_string(Sample().size()), "", true},
        {"a version block whose fixed part lacks its signature",
         [] {
             CRawResources r;
             uint32_t root = 0;
             const uint32_t data = VersionUnderRoot(r, 0, 0, root);
             // The block starts 16 bytes after its data entry and the signature lies 40 bytes into
             // the block. The tree stays whole, so listing the resources reports no damage.
             r.Set32(data + 16 + 40, 0);
             return r;
         },
         false, "its fixed part lacks its signature", "", true},
        {"a language that leads to a fourth level",
         [] {
             CRawResources r;
             uint32_t root = 0;
             VersionUnderRoot(r, 0, 0, root);
             const uint32_t deeper = r.Directory(0, 0);
             // The version's languages, at 48 behind a root of one entry and its names.
             r.Entry(48, 0, 1033, deeper | CRawResources::kDirectory);
             return r;
         },
         false, "the directory at offset 48 of the resources leads to a fourth level; resources have three",
         "the directory at offset 48 of the resources leads to a fourth level; resources have three"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = t / "hostile.dll";
        WriteFileBytes(path, row.make().Image());
        // The reader may hold the file a few times over, never what the tree claims.
        const CCeilingRun run = RunUnderMemoryCeiling(32, [&] {
            std::string damage;
            CFixedFileInfo fixed;
            // The number is compared as well, so a version read from the wrong place does not
            // count as found. 0x00030004 is the 3 and 4 of kFile.
            const bool versioned = GetFileFixedVersion(path, fixed, &damage) && fixed.fileVersionLS == 0x00030004u;
            const std::vector<uint8_t> file = ReadFileBytes(path);
            CPEImage image;
            std::string resourcesDamage;
            // An image that cannot be parsed counts as 0 resources with no damage text, which
            // matches no row.
            const size_t count = image.Parse(file.data(), file.size()) ? image.Resources(&resourcesDamage).size() : 0;
            return std::string(versioned ? "found" : "none") + "\n" + damage + "\n" + resourcesDamage + "\n" +
                   std::to_string(count);
        });
        ASSERT_EQ(run.failure, "");
        // The rows hold only the reason. The sentence around it depends on whether the block or
        // the tree is damaged, and it must name the file.
        const std::string versionDamage =
            row.versionDamage.empty() ? ""
            : row.blockDamage         ? "The version resource of " + path + " is damaged: " + row.versionDamage + "."
                                      : "The resources of " + path + " are damaged: " + row.versionDamage + ".";
        // Trees that can be listed hold one resource, the version. A damaged tree must give 0, not
        // the part read before the damage was met.
        EXPECT_EQ(run.value, std::string(row.found ? "found" : "none") + "\n" + versionDamage + "\n" +
                                 row.resourcesDamage + "\n" + (row.resourcesDamage.empty() ? "1" : "0"));
    }
}

} // namespace
