/*
 * Scans executables for the modules they depend on and checks which end up in the result list. The
 * fixture points the scanner at its own result vector and at a negative list in a temporary
 * folder, while the prompt object records the messages shown. ScanFile reloads the negative list
 * on each call, so a test may rewrite the list between scans and see the new one take effect.
 */
#include "common/QNScanPE.h"

#include "PEFixtures.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class QNScanPETest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so nothing is scanned when
        // the sample files could not be built.
        ASSERT_EQ(m_fx.error, "");
        m_scan.m_pResultList = &m_result;
        m_scan.m_NegativeListFile = m_temp / "negativelist.ini";
    }
    // Opening the stream replaces the former content, so each call defines the complete list.
    void NegativeList(const std::string& lines) {
        std::ofstream(m_scan.m_NegativeListFile) << "[VRK60NegativeList]\r\n" << lines;
    }

    const PEFixtures& m_fx = PEFixtures::Shared("x86_64");
    CTempFolder m_temp;
    CQNScanPE m_scan;
    // Filled beforehand so that each test also proves that a scan empties the list before adding
    // to it.
    std::vector<std::string> m_result{"stale entry"};
    CTestPrompt m_prompt;
};

TEST_F(QNScanPETest, NegativeListExcludesByFileNameWhateverTheCase) {
    // Only the value "exclude", in either case, removes a module, so liba.dll stays. The scanned
    // file comes last in the result, after its dependencies, and excluded names keep the spelling
    // of the list.
    NegativeList("LIBC.DLL=exclude\r\nliba.dll=include\r\nkernel32.dll=EXCLUDE\r\n");
    m_scan.ScanFile(m_fx.Path("app.exe"));
    EXPECT_EQ(m_result, (std::vector<std::string>{m_fx.Path("liba.dll"), m_fx.Path("app.exe")}));
    EXPECT_EQ(m_scan.m_ExcludedNames, (std::vector<std::string>{"LIBC.DLL", "kernel32.dll"}));
    EXPECT_TRUE(m_prompt.Messages().empty());

    NegativeList("APP.EXE=EXCLUDE\r\n");
    m_scan.ScanFile(m_fx.Path("app.exe"));
    // libc.dll is back because the new list replaced the former exclusions instead of adding to
    // them.
    EXPECT_EQ(m_result, (std::vector<std::string>{m_fx.Path("libc.dll"), m_fx.Path("liba.dll")}))
        << "the scanned file itself is excluded by name too";

    m_scan.m_UseNegativeList = false;
    m_scan.ScanFile(m_fx.Path("app.exe"));
    EXPECT_EQ(m_result.size(), 3u);
}

TEST_F(QNScanPETest, MissingNegativeListIsReportedEvenWhenNotUsed) {
    fs::remove(m_scan.m_NegativeListFile);
    m_scan.m_UseNegativeList = false;
    // Set by hand to show that a failed load clears old exclusions; otherwise libc.dll would be
    // missing from the three results.
    m_scan.m_ExcludedNames = {"libc.dll"};
    m_scan.ScanFile(m_fx.Path("app.exe"));
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Failed to load negative list.");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Error");
    EXPECT_EQ(m_prompt.Messages()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(m_scan.m_ExcludedNames.empty());
    EXPECT_EQ(m_result.size(), 3u) << "the scan goes on without exclusions";
}

TEST_F(QNScanPETest, FileThatCannotBeWalkedShowsItsErrorAndAddsNothing) {
    NegativeList("");
    const std::string text = m_temp / "readme.exe";
    std::ofstream(text) << "just text";
    struct Row {
        std::string path;
        std::string message;
    } rows[] = {
        {text, "Error: " + text + " Not a PE file\n"},
        {m_temp / "missing.exe", "Error: " + (m_temp / "missing.exe") + " File not found\n"},
    };
    for (const Row& r : rows) {
        m_result = {"stale entry"};
        // Messages pile up over the rows, so each row is checked for exactly one more than before.
        size_t before = m_prompt.Messages().size();
        m_scan.ScanFile(r.path);
        EXPECT_TRUE(m_result.empty()) << r.path;
        ASSERT_EQ(m_prompt.Messages().size(), before + 1);
        EXPECT_EQ(m_prompt.Messages().back().text, r.message);
        EXPECT_EQ(m_prompt.Messages().back().caption, "File Scan Error");
    }
}

TEST_F(QNScanPETest, ShippedNegativeListExcludesSystemModules) {
    m_scan.m_NegativeListFile = std::string(VRK_SOURCE_DIR) + "/data/Data/negativelist.ini";
    // Loaded directly, without a scan. The first name below has a full path and upper case, so
    // IsExcluded has to reduce it to its file name and ignore case.
    m_scan.LoadNegativeList();
    EXPECT_TRUE(m_prompt.Messages().empty());
    for (const char* name : {"C:\\Windows\\System32\\KERNEL32.DLL", "user32.dll", "msvcrt.dll", "ntdll.dll"})
        EXPECT_TRUE(m_scan.IsExcluded(name)) << name;
    EXPECT_FALSE(m_scan.IsExcluded("liba.dll"));
}

} // namespace
