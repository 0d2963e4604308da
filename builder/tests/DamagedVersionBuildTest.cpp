// A program file of the project whose resources are damaged still goes into the setup. The
// version is read wherever the path to it is whole, whatever the rest of the tree holds; when
// the path or the version block itself is damaged, the file goes in without its version and
// the build says which file and how it is damaged.
#include "builder/tests/ContentsFixture.h"
#include "builder/tests/RuntimeFixture.h"
#include "common/tests/RawResources.h"
#include "common/tests/VersionBlockFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DamagedVersionBuild : public RuntimeTest {};

const uint16_t kFile[4] = {1, 2, 3, 4};
const uint16_t kProduct[4] = {1, 2, 3, 4};

// A resource tree whose root lists OTHERTYPES numbered types, which the caller fills, and then
// the version (1.2.3.4) under type 16, name 1, language 1033; the root is at 0. The offset of
// the version's data entry.
uint32_t VersionAfter(CRawResources& r, uint16_t otherTypes) {
    const uint32_t root = r.Directory(0, uint16_t(otherTypes + 1));
    const uint32_t names = r.Directory(0, 1);
    const uint32_t languages = r.Directory(0, 1);
    const uint32_t data = r.Data(VersionBlock(kFile, kProduct, "040904b0", {}, {0x09, 0x04, 0xB0, 0x04}));
    r.Entry(root, otherTypes, 16, names | CRawResources::kDirectory);
    r.Entry(names, 0, 1, languages | CRawResources::kDirectory);
    r.Entry(languages, 0, 1033, data);
    return data;
}

TEST_F(DamagedVersionBuild, TheVersionIsReadWhereItsPathIsWholeAndADamagedOneIsNamed) {
    struct Row {
        const char* file;
        std::function<CRawResources()> make;
        bool version;
        std::string damage; // after "Warning 7504: " and before " It goes into the setup without its version."
    };
    const std::string files = m_t / "files/";
    const Row rows[] = {
        {"loop.dll",
         [] {
             // The root's only type leads back to the root.
             CRawResources r;
             const uint32_t root = r.Directory(0, 1);
             r.Entry(root, 0, 16, root | CRawResources::kDirectory);
             return r;
         },
         false,
         "The resources of " + files + "loop.dll" +
             " are damaged: the directory at offset 0 of the resources is reached a second time (a loop or a shared "
             "directory)."},
        {"shared.dll",
         [] {
             // Strings (3) and icon groups (14) share one names directory: pefile reads 1.2.3.4.
             CRawResources r;
             VersionAfter(r, 2);
             const uint32_t names = r.Directory(0, 1);
             const uint32_t languages = r.Directory(0, 1);
             r.Entry(names, 0, 1, languages | CRawResources::kDirectory);
             r.Entry(languages, 0, 1033, r.Data({1, 2, 3, 4}));
             r.Entry(0, 0, 3, names | CRawResources::kDirectory);
             r.Entry(0, 1, 14, names | CRawResources::kDirectory);
             return r;
         },
         true, ""},
        {"beyond.dll",
         [] {
             // Strings (3) whose names lie past the end of the file.
             CRawResources r;
             VersionAfter(r, 1);
             r.Entry(0, 0, 3, 0x7FFFFF00u | CRawResources::kDirectory);
             return r;
         },
         true, ""},
        {"cut-block.dll",
         [] {
             // The version block claims more bytes than its resource holds.
             CRawResources r;
             const uint32_t data = VersionAfter(r, 0);
             r.Set32(data + 16, 0x0034FFF0u);
             return r;
         },
         false, "The version resource of " + files + "cut-block.dll" + " is damaged: its block claims 65520 bytes where the resource holds "},
    };

    CDesignDoc& doc = Doc();
    doc.DeleteContents();
    doc.m_Preferences.NoUPX = 1;
    ASSERT_TRUE(doc.m_Preferences.Save());
    std::vector<size_t> sizes;
    for (const Row& row : rows) {
        const std::vector<uint8_t> image = row.make().Image();
        sizes.push_back(image.size());
        auto* file = new CSetupFileData;
        file->FileName = row.file;
        file->Ext = "dll";
        file->FullName = m_t.Write(std::string("files/") + row.file, std::string(image.begin(), image.end()));
        file->Dest = "%AppFolder%";
        doc.m_ArchiveFiles.AddTail(file);
    }
    const std::string project = SaveProject("p");
    std::string stderrText, log;
    ASSERT_EQ(BuildAsCommandLine("p", project, stderrText, log), 0) << log;

    CSetupHeadContents head;
    CContentsBuilder reader(&Doc());
    ASSERT_NO_FATAL_FAILURE(ReadSetupConfiguration(m_t / "p/out/setup.exe", head, reader));
    ASSERT_EQ(reader.m_ArchiveFiles.GetCount(), std::size(rows));
    size_t warnings = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.file);
        const CSetupFileData& stored = *reader.m_ArchiveFiles[i];
        EXPECT_EQ(stored.FileName, row.file);
        EXPECT_EQ(stored.Size, sizes[i]);
        EXPECT_EQ(stored.UseTrueVer, row.version ? 1 : 0);
        EXPECT_EQ(stored.FileVerMS, row.version ? 0x00010002u : 0u);
        EXPECT_EQ(stored.FileVerLS, row.version ? 0x00030004u : 0u);
        if (!row.damage.empty()) {
            ++warnings;
            const size_t at = log.find("Warning 7504: " + row.damage);
            ASSERT_NE(at, std::string::npos) << log;
            EXPECT_NE(log.find(" It goes into the setup without its version.", at), std::string::npos) << log;
        }
    }
    size_t seen = 0;
    for (size_t at = log.find("Warning 7504: "); at != std::string::npos; at = log.find("Warning 7504: ", at + 1))
        ++seen;
    EXPECT_EQ(seen, warnings) << log;
}

} // namespace
