/*
 * Checks that CManifestInjection writes a manifest into the resources of real PE files and leaves
 * the rest of the file usable. The fixture copies the shared mingw-built programs into a temporary
 * folder, and the tests inject there and read the result back by two routes: the project's own
 * CPEExecutable and CPEDependencyList, and mingw's objdump. The suite runs once for 32-bit and
 * once for 64-bit files. A separate test at the end works out an image checksum by hand.
 */
#include "common/ManifestInjection.h"
#include "common/PEDependencyList.h"
#include "common/PEExecutable.h"

#include "PEFixtures.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
    "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>\r\n"
    "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>\r\n"
    "</requestedPrivileges></security></trustInfo></assembly>\r\n";

// The parameter is the architecture prefix of the mingw tools, i686 or x86_64. It picks both the
// fixtures and the objdump that reads them.
class ManifestInjectionTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The shared fixtures are built once per architecture and used by other tests too, so
        // injection must work on copies and not on the files in their folder.
        const PEFixtures& fixtures = PEFixtures::Shared(GetParam());
        ASSERT_EQ(fixtures.error, "");
        for (const char* name : {"app.exe", "app-symbols.exe", "liba.dll", "libc.dll"})
            fs::copy_file(fixtures.Path(name), m_dir + "/" + name);
        m_exe = m_dir + "/app.exe";
        m_manifest = m_dir + "/setup.manifest";
        // Binary mode keeps the bytes as they are, so the file can be compared with kManifest
        // exactly.
        std::ofstream(m_manifest, std::ios::binary) << kManifest;
    }

    // The resources of the file, keyed by (type, name, language) for numbered ones.
    static std::map<std::tuple<int, int, int>, std::string> NumberedResources(const std::string& path) {
        std::map<std::tuple<int, int, int>, std::string> out;
        CPEExecutable exe;
        EXPECT_EQ(exe.Open(path), 0);
        for (const CPEImage::Resource& r : exe.GetImage().Resources())
            out[{r.type.id, r.name.id, r.language}] = std::string(r.data.begin(), r.data.end());
        return out;
    }

    // An independent reader of the result: mingw's objdump must accept the file and show
    // the manifest in the resource tree.
    std::string Objdump(const std::string& path, const std::string& option = "-p") {
        std::string out, err;
        // Starts as a failure, so a run that does not set the exit code is not taken for a
        // success.
        uint32_t exitCode = 1;
        EXPECT_EQ(CQNExecute().ExecuteToStrings(&out, &err, "/usr/bin/" + GetParam() + "-w64-mingw32-objdump",
                                                option + " \"" + path + "\"", "", &exitCode, nullptr),
                  0);
        EXPECT_EQ(exitCode, 0u) << err;
        EXPECT_EQ(err, "");
        return out;
    }

    CTempFolder m_work;
    // Members are initialized in the order of their declaration, so m_work has to stay above
    // m_dir, which takes its path.
    const std::string m_dir = m_work.Path();
    std::string m_exe, m_manifest;
};

TEST_P(ManifestInjectionTest, ManifestReadsBackAndTheFileStillParses) {
    CManifestInjection injection;
    ASSERT_TRUE(injection.Inject(m_exe, m_manifest));
    EXPECT_EQ(injection.GetLastError(), 0u);

    // Looking up a missing key with [] adds an empty text, which then fails the comparison. The
    // count of two after both lookups shows that no further resource came in.
    auto resources = NumberedResources(m_exe);
    EXPECT_EQ(resources[std::make_tuple(24, 1, 1033)], kManifest);
    EXPECT_EQ(resources[std::make_tuple(10, 7, 1033)], "keep me") << "existing resources are kept";
    EXPECT_EQ(resources.size(), 2u);

    CPEDependencyList list(m_exe);
    ASSERT_EQ(list.GetError(), 0);
    EXPECT_NE(list.Find("liba.dll", false), nullptr) << "imports still read";

    std::string dump = Objdump(m_exe);
    // objdump prints the resource type in hex: 0x18 is 24, the manifest type used as key above.
    EXPECT_NE(dump.find("Entry: ID: 0x000018"), std::string::npos) << dump;
    char leaf[64];
    // sizeof counts the terminating zero of the array, which is not written to the file, hence the
    // minus one.
    snprintf(leaf, sizeof leaf, "Size: 0x%06zx", sizeof kManifest - 1);
    EXPECT_NE(dump.find(leaf), std::string::npos) << dump;
}

TEST_P(ManifestInjectionTest, InjectingAgainReplacesTheManifest) {
    CManifestInjection injection;
    ASSERT_TRUE(injection.Inject(m_exe, m_manifest));
    const auto sizeAfterFirst = fs::file_size(m_exe);
    ASSERT_TRUE(injection.Inject(m_exe, m_manifest));
    EXPECT_EQ(fs::file_size(m_exe), sizeAfterFirst) << "the rewritten section replaces the previous one";
    std::ofstream(m_manifest, std::ios::binary) << "<assembly/>";
    ASSERT_TRUE(injection.Inject(m_exe, m_manifest));
    auto resources = NumberedResources(m_exe);
    EXPECT_EQ(resources[std::make_tuple(24, 1, 1033)], "<assembly/>");
    EXPECT_EQ(resources.size(), 2u);
    Objdump(m_exe);

    // Opening the stream for output cuts the file to zero length, and nothing is written before it
    // closes.
    std::ofstream(m_manifest, std::ios::binary).close();
    ASSERT_TRUE(injection.Inject(m_exe, m_manifest));
    EXPECT_EQ(NumberedResources(m_exe)[std::make_tuple(24, 1, 1033)], "") << "an empty manifest is stored empty";
}

TEST_P(ManifestInjectionTest, SymbolTableAfterTheSectionsMovesWithThem) {
    const std::string exe = m_dir + "/app-symbols.exe";
    const std::string symbols = Objdump(exe, "-t");
    // Without symbols in the listing beforehand, the comparison below would prove nothing.
    ASSERT_NE(symbols.find("start"), std::string::npos) << symbols;
    ASSERT_TRUE(CManifestInjection().Inject(exe, m_manifest));
    std::string after = Objdump(exe, "-t");
    // The listing starts with the file name; the symbols themselves must be unchanged.
    EXPECT_EQ(after.substr(after.find("SYMBOL TABLE")), symbols.substr(symbols.find("SYMBOL TABLE")));
    EXPECT_EQ(NumberedResources(exe)[std::make_tuple(24, 1, 1033)], kManifest);
}

TEST_P(ManifestInjectionTest, FailuresLeaveTheExecutableAlone) {
    const std::vector<uint8_t> before = ReadFileBytes(m_exe);
    CManifestInjection injection;
    EXPECT_FALSE(injection.Inject(m_exe, m_dir + "/missing.manifest"));
    // A file that cannot be found gives false with error code 0, so the return value, not the
    // code, tells whether the injection worked.
    EXPECT_EQ(injection.GetLastError(), 0u);
    EXPECT_FALSE(injection.Inject(m_dir + "/missing.exe", m_manifest));
    EXPECT_EQ(injection.GetLastError(), 0u);

    std::ofstream(m_dir + "/text.exe") << std::string(200, 't');
    EXPECT_FALSE(injection.Inject(m_dir + "/text.exe", m_manifest));
    EXPECT_EQ(injection.GetLastError(), 193u) << "not a valid executable";
    EXPECT_EQ(ReadFileBytes(m_exe), before);
}

INSTANTIATE_TEST_SUITE_P(Widths, ManifestInjectionTest, ::testing::Values("i686", "x86_64"));

TEST(PEChecksumTest, MatchesTheImageChecksumRule) {
    // Sum of 16-bit words with carries folded, plus the length; the checksum field counts zero.
    std::vector<uint8_t> file = {0xFF, 0xFF, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0x07};
    // The words are 0xFFFF, 0x0001, the four skipped bytes of the field at offset 4, and the odd
    // last byte as 0x0007. 0xFFFF + 1 is 0x10000, which folds to 1; adding 7 and the length 9
    // gives 17.
    EXPECT_EQ(CPEImage::ComputeChecksum(file, 4), 0x0001u + 0x0007u + 9u);
}

} // namespace
