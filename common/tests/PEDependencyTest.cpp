/*
 * Checks the readers of PE files and the walk over their imports. CPEExecutable opens a single
 * file and gives its tables; CPEDependencyList starts from a program, looks for the modules it
 * imports and links those it finds into a list. The tests run on small programs built by
 * PEFixtures, for 32 and 64 bits, and on damaged copies made from them. The last test writes bare
 * headers by hand to check how CExecutableFile tells the kinds of executable apart and which error
 * the walk gives for each.
 */
#include "common/PEDependencyList.h"
#include "common/PEExecutable.h"

#include "PEFixtures.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class PEDependencyTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // This copies only the paths and the error text; the files stay shared. Tests that create
        // or change files do so in m_work.
        m_fx = PEFixtures::Shared(GetParam());
        ASSERT_EQ(m_fx.error, "");
    }

    static std::vector<std::string> Modules(const CPEDependencyList& list) {
        std::vector<std::string> names;
        // GetNext gives the first node for null and the following node for a given one, and null
        // after the last, which ends the loop.
        for (CModuleNameNode* n = list.GetNext(nullptr); n; n = list.GetNext(n))
            names.push_back(n->GetFileName());
        return names;
    }

    PEFixtures m_fx;
    CTempFolder m_workFolder;
    std::string m_work{m_workFolder.Path()};
};

TEST_P(PEDependencyTest, ReadsHeadersAndTablesOfBothWidths) {
    CPEExecutable exe;
    ASSERT_EQ(exe.Open(m_fx.Path("app.exe")), CExecutableFile::kNoError);
    EXPECT_EQ(exe.GetType(), CExecutableFile::kPE);
    EXPECT_EQ(exe.GetTypeName(), "PE");
    EXPECT_EQ(exe.GetImage().Is64(), GetParam() == "x86_64");
    // The names come from the import table alone, so ghost.dll is listed although the file was
    // deleted after linking.
    EXPECT_EQ(exe.GetImage().ImportNames(), (std::vector<std::string>{"ghost.dll", "liba.dll", "libc.dll"}));
    // The directory table has 16 entries, numbered 0 to 15, so 16 is the first index out of range.
    EXPECT_EQ(exe.GetDirectoryAddress(16), -1);
    EXPECT_EQ(exe.GetDirectorySize(16), -1);
    EXPECT_EQ(exe.GetDirectoryPointer(16), nullptr);
    EXPECT_NE(exe.GetDirectoryPointer(CPEImage::kDirectoryImport), nullptr);
    // This address lies far above the sections of so small a program, so there is no file offset
    // for it.
    EXPECT_EQ(exe.GetFileOffset(0xFFFFFF00u), -1);
    EXPECT_EQ(exe.GetPointerFromAddress(exe.GetImage().Sections().back().virtualAddress, 1u << 30), nullptr)
        << "a range that runs past the end of the file gives no pointer";

    CPEExecutable lib;
    ASSERT_EQ(lib.Open(m_fx.Path("liba.dll")), 0);
    std::vector<std::string> exports = lib.GetImage().ExportNames();
    // The linker sorts export names by byte value, which puts the capital D before the small a.
    EXPECT_EQ(exports, (std::vector<std::string>{"DllRegisterServer", "a_func"}));
}

TEST_P(PEDependencyTest, WalkListsEachModuleOnceWithTheScannedFileLast) {
    CPEDependencyList list(m_fx.Path("app.exe"));
    ASSERT_EQ(list.GetError(), CPEDependencyList::kNoError);
    // app.exe is scanned first; liba.dll is found next and brings libc.dll, which app.exe
    // also imports: it is listed once. The most recently found module comes first.
    EXPECT_EQ(Modules(list), (std::vector<std::string>{"libc.dll", "liba.dll", "app.exe"}));
    EXPECT_EQ(list.GetCount(), 3);

    CModuleNameNode* app = list.Find("APP.EXE", false);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetFullPath(), m_fx.Path("app.exe"));
    ASSERT_NE(app->GetNext(nullptr), nullptr);
    EXPECT_EQ(app->GetNext(nullptr)->GetFileName(), "ghost.dll") << "a name found nowhere is kept with its importer";
    EXPECT_EQ(app->GetNext(app->GetNext(nullptr)), nullptr);
    // The flag chooses whether the full path or the bare file name is compared; both ways must
    // lead to the same node.
    EXPECT_EQ(list.Find(m_fx.Path("liba.dll"), true), list.Find("liba.dll", false));
    // A module that was not found hangs under its importer and is not a node of the main list.
    EXPECT_EQ(list.Find("ghost.dll", false), nullptr);
}

TEST_P(PEDependencyTest, SearchFoldersStandForTheSystemFoldersAndNamesIgnoreCase) {
    // The program alone in its folder; its libraries in a separate folder, in other case.
    fs::create_directories(m_work + "/prog");
    fs::create_directories(m_work + "/system");
    fs::copy_file(m_fx.Path("app.exe"), m_work + "/prog/app.exe");
    fs::copy_file(m_fx.Path("liba.dll"), m_work + "/system/LIBA.DLL");
    fs::copy_file(m_fx.Path("libc.dll"), m_work + "/system/LibC.Dll");

    CPEDependencyList alone(m_work + "/prog/app.exe");
    // The libraries are neither next to the program nor in a given search folder, so the walk ends
    // with the program itself and reports just that.
    EXPECT_EQ(Modules(alone), std::vector<std::string>{"app.exe"});

    CPEDependencyList found(m_work + "/prog/app.exe", {m_work + "/system"});
    // The list shows the names as they are spelled on disk, not as the import table spells them.
    EXPECT_EQ(Modules(found), (std::vector<std::string>{"LibC.Dll", "LIBA.DLL", "app.exe"}));
}

TEST_P(PEDependencyTest, DamagedCopiesNeverReadOutsideTheFile) {
    // Every cut of the program, and copies with hostile offsets, either give an error or a
    // walk of what can be read. Run under the sanitizers, this shows no read goes outside.
    std::vector<uint8_t> bytes = ReadFileBytes(m_fx.Path("app.exe"));
    const std::string path = m_work + "/app.exe";
    // Cuts come every 7 bytes in the first 1024, where the headers lie, and every 97 bytes after
    // that to keep the run short. The first cut, at 0, leaves an empty file.
    for (size_t cut = 0; cut < bytes.size(); cut += cut < 1024 ? 7 : 97) {
        WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        CPEDependencyList list(path);
        EXPECT_TRUE(list.GetError() == CPEDependencyList::kNotPE || list.GetError() == CPEDependencyList::kNoError)
            << cut;
        // Where the cut file still counts as PE, the other table readers run as well. Their
        // results are ignored; they only have to return.
        if (list.GetError() == CPEDependencyList::kNoError) {
            CPEExecutable exe;
            exe.Open(path);
            exe.GetImage().ExportNames();
            exe.GetImage().Resources();
        }
    }
    CPEImage image;
    ASSERT_TRUE(image.Parse(bytes.data(), bytes.size()));
    // The values are the largest signed and unsigned numbers, one that wraps around when a small
    // size is added, and the first offset past the end. Signature and file header take 24 bytes;
    // the import directory follows 104 bytes later, or 120 in a 64-bit file, which gives 128 and
    // 144. The section table starts after an optional header of 224 or 240 bytes, with the address
    // at 12 and the raw offset at 20 in its first entry.
    for (uint32_t value : {0x7FFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFF0u, uint32_t(bytes.size())}) {
        // Import directory, first section's address and raw offset, all pointing away.
        for (size_t field : {size_t(image.NtHeadersOffset()) + (image.Is64() ? 144 : 128),
                             size_t(image.NtHeadersOffset()) + 24 + (image.Is64() ? 240 : 224) + 12,
                             size_t(image.NtHeadersOffset()) + 24 + (image.Is64() ? 240 : 224) + 20}) {
            // A fresh copy for each case keeps the damage to one field at a time.
            std::vector<uint8_t> hostile = bytes;
            for (int i = 0; i < 4; ++i)
                hostile[field + size_t(i)] = uint8_t(value >> (8 * i));
            WriteFileBytes(path, hostile);
            CPEDependencyList list(path);
            // The signatures and header sizes are untouched, so the file is still a PE file and
            // the walk must end without an error.
            EXPECT_EQ(list.GetError(), CPEDependencyList::kNoError);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, PEDependencyTest, ::testing::Values("i686", "x86_64"));

class ExecutableTypeTest : public ::testing::Test {
protected:
    CTempFolder m_tmp;
    std::string m_dir{m_tmp.Path()};
};

TEST_F(ExecutableTypeTest, ClassifiesHeadersAndReportsWalkErrors) {
    // Builds a 128-byte file with the MZ signature. Byte 60 holds the offset of the newer header,
    // 64, and the given letters are placed there. Only the low byte of the first argument is
    // stored, at offset 24, which is enough for the values 0x1C and 64 used below.
    auto header = [](uint16_t relocations, const std::string& newHeader) {
        std::vector<uint8_t> b(128, 0);
        b[0] = 'M';
        b[1] = 'Z';
        b[24] = uint8_t(relocations);
        b[60] = 64;
        for (size_t i = 0; i < newHeader.size(); ++i)
            b[64 + i] = uint8_t(newHeader[i]);
        return b;
    };
    // The PE row passes the length 4 explicitly, because a std::string made from the literal alone
    // would stop at the first zero byte. That file opens as PE, but the zeros after its signature
    // leave no optional header, so the walk still answers 2.
    struct Row {
        std::string name;
        std::vector<uint8_t> bytes;
        int error, type;
        std::string typeName;
        int walkError;
    } rows[] = {
        {"text.exe", std::vector<uint8_t>(100, 'a'), 2, 0, "Invalid", 2},
        {"short.exe", {'M', 'Z', 0, 0}, 2, 0, "Invalid", 2},
        {"dos.exe", header(0x1C, ""), 0, 1, "DOS", 2},
        {"ne.exe", header(64, "NE"), 0, 2, "NE", 2},
        {"le.vxd", header(64, "LE"), 0, 3, "VXD", 2},
        {"lx.exe", header(64, "LX"), 0, 4, "LX", 2},
        {"pe-no-optional.exe", header(64, std::string("PE\0\0", 4)), 0, 5, "PE", 2},
    };
    for (const Row& r : rows) {
        WriteFileBytes(m_dir + "/" + r.name, r.bytes);
        CExecutableFile file;
        EXPECT_EQ(file.Open(m_dir + "/" + r.name), r.error) << r.name;
        EXPECT_EQ(file.GetType(), r.type) << r.name;
        EXPECT_EQ(file.GetTypeName(), r.typeName) << r.name;
        CPEDependencyList list(m_dir + "/" + r.name);
        EXPECT_EQ(list.GetError(), r.walkError) << r.name;
        EXPECT_EQ(CPEDependencyList::GetErrorText(list.GetError()), "Not a PE file") << r.name;
        EXPECT_EQ(list.GetNext(nullptr), nullptr) << r.name;
    }
    CPEDependencyList missing(m_dir + "/missing.exe");
    EXPECT_EQ(missing.GetError(), CPEDependencyList::kFileNotFound);
    EXPECT_EQ(CPEDependencyList::GetErrorText(1), "File not found");
    EXPECT_EQ(CPEDependencyList::GetErrorText(3), "General failure");
    EXPECT_EQ(CPEDependencyList::GetErrorText(9), "<Error ?\?\?>");
}

} // namespace
