/*
 * Checks the helpers that read registry values, measure disks, name TrueType fonts, detect
 * self-registering libraries and read INI files. The fixture gives a test its own temporary folder
 * and places the registry store's file in it, so the registry tests write their values first and
 * then read them back through the helpers. Most other inputs are files written to that folder just
 * before the call. Where cases form a table, one loop runs them and prints the row's label on
 * failure. Result variables are often filled with a wrong value beforehand, to show that a failing
 * call clears them.
 */
#include "common/RegistryDiskFunctions.h"

#include "common/DirectoryManager.h"
#include "PEFixtures.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TrueTypeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace vrk;

namespace {

class RegistryDiskFunctionsTest : public ::testing::Test {
protected:
    // Has to run before a test body asks for CRegistryStore::Instance(), so that the values it
    // sets go to the temporary folder. GoogleTest builds a new fixture object for each test, and
    // with it a new folder.
    void SetUp() override { CRegistryStore::SetInstanceFile(m_dir + "/registry.dat"); }
    void TearDown() override { CRegistryStore::SetInstanceFile(""); }
    CTempFolder m_tmp;
    // Initialised from m_tmp, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::string m_dir{m_tmp.Path()};
};

TEST_F(RegistryDiskFunctionsTest, ReadsRegistryValuesWithTheirFallbacks) {
    CRegistryStore& store = CRegistryStore::Instance();
    // The same key and value name goes under three roots with different data, so the text read
    // back tells which root was used.
    ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "Software\\Vendor", "Path", {kRegSz, "C:\\Tools"}));
    ASSERT_TRUE(store.SetValue(RegRoot::LocalMachine, "Software\\Vendor", "Path", {kRegSz, "C:\\Machine"}));
    ASSERT_TRUE(store.SetValue(RegRoot::ClassesRoot, "Software\\Vendor", "Path", {kRegSz, "classes"}));

    std::string out = "junk";
    EXPECT_TRUE(ReadRegistryValue(RegRoot::CurrentUser, "Software\\Vendor", "Path", out, 260));
    EXPECT_EQ(out, "C:\\Tools");
    EXPECT_TRUE(ReadRegistryValue(RegRoot::CurrentUser, "Software\\Vendor", "Missing", out, 260));
    EXPECT_EQ(out, "") << "a missing value under an existing key";
    // The limit includes the terminating NUL, so "C:\Tools" needs 9. The call still returns true,
    // because its result says whether the key exists, not whether the value was delivered.
    EXPECT_TRUE(ReadRegistryValue(RegRoot::CurrentUser, "Software\\Vendor", "Path", out, 8));
    EXPECT_EQ(out, "") << "8 characters and the NUL do not fit 8";
    EXPECT_FALSE(ReadRegistryValue(RegRoot::CurrentUser, "Software\\Nobody", "Path", out, 260));

    struct Row {
        int index;
        bool result;
        // Indexes follow the order of GetRegistryRootName. Nothing is stored for 1 and 4, so they
        // fail, while 7, outside the five roots, reads the current user's value.
        const char* value;
    } rows[] = {{0, true, "classes"}, {1, false, ""},         {2, true, "C:\\Tools"},
                {3, true, "C:\\Machine"}, {4, false, ""}, {7, true, "C:\\Tools"}};
    for (const Row& r : rows) {
        uint32_t type = 0;
        EXPECT_EQ(ReadRegistryValueByRoot(r.index, "Software\\Vendor", "Path", out, 260, type), r.result) << r.index;
        // The variable is shared by the rows, so an empty string after a failure shows that the
        // previous row's value was cleared.
        EXPECT_EQ(out, r.value) << r.index;
    }
    uint32_t type = 0;
    // This name is a question, not a stored value: it asks whether the key exists and is answered
    // with "TRUE" as a string type.
    EXPECT_TRUE(ReadRegistryValueByRoot(2, "Software\\Vendor", "**keyexists**", out, 260, type));
    EXPECT_EQ(out, "TRUE");
    EXPECT_EQ(type, uint32_t(kRegSz));
    EXPECT_FALSE(ReadRegistryValueByRoot(2, "Software\\Nobody", "**keyexists**", out, 260, type));
    // Here a missing value is a failure, whereas ReadRegistryValue returns true for it as long as
    // the key exists.
    EXPECT_FALSE(ReadRegistryValueByRoot(2, "Software\\Vendor", "Missing", out, 260, type));
}

TEST(RegistryRootNameTest, NamesTheFiveRoots) {
    const char* names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                           "HKEY_USERS"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetRegistryRootName(i), names[i]);
    // One step outside the range on either side gives an empty name, not a fallback root.
    EXPECT_EQ(GetRegistryRootName(-1), "");
    EXPECT_EQ(GetRegistryRootName(5), "");
}

TEST_F(RegistryDiskFunctionsTest, DiskSpaceOfAFolder) {
    uint64_t free = 0, size = 0;
    ASSERT_EQ(GetDiskFreeSpaceOfPath(m_dir, free), 0);
    ASSERT_EQ(GetDiskSizeOfPath(m_dir, size), 0);
    EXPECT_GT(size, 0u);
    EXPECT_LE(free, size);
    // Both functions return 0 on success and 1 for a missing path. The 5 shows that they also set
    // the result to 0 when they fail.
    free = size = 5;
    EXPECT_EQ(GetDiskFreeSpaceOfPath(m_dir + "/missing/folder", free), 1);
    EXPECT_EQ(GetDiskSizeOfPath(m_dir + "/missing/folder", size), 1);
    EXPECT_EQ(free, 0u);
    EXPECT_EQ(size, 0u);
}

// A project's output folder is program text: a folder named with letters above 127 is looked
// at under its host name, so that a build there can count its free space.
TEST_F(RegistryDiskFunctionsTest, DiskSpaceOfAFolderNamedWithLettersAbove127) {
    // The second name writes its é in octal because a hexadecimal escape would swallow the "e"
    // that follows, which is a hex digit too.
    for (const std::string name : {"proj_\xE9", "Donn\351es \xFC \xDF \x80", "a & b"}) {
        const std::string folder = m_dir + "/" + name + "/out";
        ASSERT_TRUE(CreateFolderPath(folder)) << name;
        uint64_t free = 0, size = 0;
        EXPECT_EQ(GetDiskFreeSpaceOfPath(folder, free), 0) << name;
        EXPECT_EQ(GetDiskSizeOfPath(folder, size), 0) << name;
        EXPECT_GT(size, 0u) << name;
    }
}

TEST_F(RegistryDiskFunctionsTest, TrueTypeFontAndFamilyNames) {
    std::string longName(400, 'L');
    struct Row {
        std::string bytes;
        std::string expected;
        // Records are given as platform, encoding, language, name number and text. Platform 1 is
        // Macintosh and 3 is Windows; number 1 is the family and 4 the full name.
        const char* why;
    } rows[] = {
        {TrueTypeFontBytes({{3, 1, 0x409, 4, "W"}, {1, 0, 0, 1, "Family"}, {1, 0, 0, 4, "Test Sans Bold"}}),
         "Test Sans Bold (TrueType)", "the Macintosh full name wins"},
        {TrueTypeFontBytes({{3, 1, 0x409, 4, std::string("\0T\0e", 4)}}), "Unknown", "only Windows-platform records"},
        {TrueTypeFontBytes({{1, 0, 0, 4, "X"}}, false), "Unknown", "no name table"},
        {TrueTypeFontBytes({{1, 0, 0, 4, "Test"}}).substr(0, 60), "Unknown", "cut inside the name records"},
        {TrueTypeFontBytes({{1, 0, 0, 4, longName}}), std::string(296, 'L') + " (TrueType)", "a long name is cut to the buffer"},
        {"", "Unknown", "an empty file"},
    };
    for (const Row& r : rows) {
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the name is read from it. Opening it also discards the previous row's font.
        std::ofstream(m_dir + "/font.ttf", std::ios::binary) << r.bytes;
        EXPECT_EQ(GetTrueTypeFontName(m_dir + "/font.ttf"), r.expected) << r.why;
    }
    EXPECT_EQ(GetTrueTypeFontName(m_dir + "/missing.ttf"), "Unknown");

    // The family name is the Macintosh record 1, without a suffix.
    struct FamilyRow {
        std::string bytes;
        std::string expected;
        const char* why;
    } families[] = {
        {TrueTypeFontBytes({{1, 0, 0, 4, "Test Sans Bold"}, {3, 1, 0x409, 1, "W"}, {1, 0, 0, 1, "Test Sans"}}),
         "Test Sans", "the first Macintosh family record"},
        {TrueTypeFontBytes({{1, 0, 1, 1, "French"}, {1, 0, 0, 4, "Full"}}), "Unknown", "no English family record"},
        {TrueTypeFontBytes({{1, 0, 0, 1, longName}}), std::string(299, 'L'), "a long name is cut to the buffer"},
        {TrueTypeFontBytes({{1, 0, 0, 1, "X"}}, false), "Unknown", "no name table"},
    };
    // Family names use the same reader rules but no suffix: 400 letters are cut to 299 here, and
    // to 296 before " (TrueType)" above.
    for (const FamilyRow& r : families) {
        std::ofstream(m_dir + "/font.ttf", std::ios::binary) << r.bytes;
        EXPECT_EQ(GetTrueTypeFamilyName(m_dir + "/font.ttf"), r.expected) << r.why;
    }
    EXPECT_EQ(GetTrueTypeFamilyName(m_dir + "/missing.ttf"), "Unknown");
    // A real font from the fonts-dejavu-core package.
    EXPECT_EQ(GetTrueTypeFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), "DejaVu Sans (TrueType)");
}

TEST_F(RegistryDiskFunctionsTest, SelfRegisteringLibrariesAreFoundInTheExportTable) {
    PEFixtures fx = PEFixtures::Build("i686", m_dir + "/pe");
    ASSERT_EQ(fx.error, "");
    fs::copy_file(fx.Path("liba.dll"), m_dir + "/Control.OCX");
    std::ofstream(m_dir + "/text.dll") << "not a library";
    struct Row {
        std::string path;
        // Names are compared with the file name alone and without regard to case: "LIBA.DLL"
        // excludes liba.dll in whatever folder it lies.
        std::vector<std::string> ignored;
        bool expected;
        // The Win32 codes: 126 when the file cannot be loaded as a module, 127 when it can but
        // lacks the export. A refusal by extension or ignore list leaves 0.
        uint32_t error;
        const char* why;
    } rows[] = {
        {fx.Path("liba.dll"), {}, true, 0, "exports DllRegisterServer"},
        {m_dir + "/Control.OCX", {}, true, 0, "an .ocx in other letter case"},
        {fx.Path("liba.dll"), {"kernel32.dll", "LIBA.DLL"}, false, 0, "on the ignore list, in other case"},
        {fx.Path("libc.dll"), {}, false, 127, "no such export"},
        {fx.Path("app.exe"), {}, false, 0, "not a library extension"},
        {m_dir + "/text.dll", {}, false, 126, "not a PE file"},
        {m_dir + "/missing.dll", {}, false, 126, "missing"},
    };
    for (const Row& r : rows) {
        uint32_t error = 0;
        EXPECT_EQ(IsSelfRegisteringFile(r.path, error, r.ignored), r.expected) << r.why;
        EXPECT_EQ(error, r.error) << r.why;
    }
}

TEST_F(RegistryDiskFunctionsTest, LanguageFilesAndIniSectionPairs) {
    std::ofstream(m_dir + "/good.lng") << "[VRK60Language]\r\nID=Varkona 6.0 Language File\r\n";
    std::ofstream(m_dir + "/other.lng") << "[VRK60Language]\r\nID=Something else\r\n";
    std::ofstream(m_dir + "/none.lng") << "[Other]\r\n";
    // 10 means the expected ID was found, 2 that the file exists without it, and 1 that there is
    // no such file.
    EXPECT_EQ(CheckLanguageFile(m_dir + "/good.lng"), 10);
    EXPECT_EQ(CheckLanguageFile(m_dir + "/other.lng"), 2);
    EXPECT_EQ(CheckLanguageFile(m_dir + "/none.lng"), 2);
    EXPECT_EQ(CheckLanguageFile(m_dir + "/missing.lng"), 1);

    const std::string ini = m_dir + "/negativelist.ini";
    std::ofstream(ini) << "[VRK60NegativeList]\nKERNEL32.DLL=EXCLUDE\nk=x=y\nbare\n";
    std::vector<std::string> list{"old"};
    ASSERT_TRUE(ReadIniSectionPairs(&list, ini, "vrk60negativelist"));
    // Keys and values alternate in one flat list that replaces the old content. The second "=" of
    // "k=x=y" is dropped from the value, and a line without "=" gets an empty one. The section
    // name matches in any letter case.
    EXPECT_EQ(list, (std::vector<std::string>{"KERNEL32.DLL", "EXCLUDE", "k", "xy", "bare", ""}));
    EXPECT_FALSE(ReadIniSectionPairs(nullptr, ini, "VRK60NegativeList"));
    EXPECT_FALSE(ReadIniSectionPairs(&list, ini, ""));
    EXPECT_FALSE(ReadIniSectionPairs(&list, m_dir + "/missing.ini", "VRK60NegativeList"));
    EXPECT_FALSE(ReadIniSectionPairs(&list, "", "VRK60NegativeList"));
}

} // namespace
