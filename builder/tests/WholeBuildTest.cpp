/*
 * Runs complete builds of a small project in a temporary folder and checks the setup.exe they
 * leave by reading it back. MakeProject fills the document and points m_settings at its build
 * configuration, so it comes first in each test; a test then adjusts the document or configuration
 * and hands m_settings to a fresh CWholeBuilder. The builder keeps its log lines and a copy of the
 * configuration file, which the tests compare with what the setup holds. The last test reads the
 * PE headers with code of its own, so that a mistake in the program's reader cannot hide one in
 * its writer.
 */
#include "builder/SetupBuildArchive.h"
#include "builder/tests/ContentsFixture.h"
#include "builder/tests/RuntimeFixture.h"
#include "common/QNGetFileVersionInfo.h"
#include "platform/ByteOrder.h"
#include "platform/FileFind.h"
#include "testsupport/FileContents.h"
#include "testsupport/SetupHeadReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A builder with every step as the base implements it, over the real setup archive; it keeps
// its log and the configuration file it wrote (the head takes the file away).
class CWholeBuilder : public CSetupBuilderBase {
public:
    explicit CWholeBuilder(CDesignDoc* document) : CSetupBuilderBase(true, document) {}
    void OutputLine(const std::string& line) override { m_lines.push_back(line); }
    std::unique_ptr<CBuildArchive> CreateBuildArchive() override { return std::make_unique<CSetupBuildArchive>(); }
    int WriteConfigFile(const std::string& path) override {
        const int result = CSetupBuilderBase::WriteConfigFile(path);
        // Copied as soon as the base has written it, since the file no longer exists once the head
        // is built. The base's result is passed on unchanged.
        m_configFile = ReadFileBytes(path);
        return result;
    }
    std::string Log() const {
        std::string text;
        for (const auto& line : m_lines)
            text += line + "\n";
        return text;
    }
    std::vector<std::string> m_lines;
    std::vector<uint8_t> m_configFile;
};

class WholeBuild : public RuntimeTest {
protected:
    // A project with files, a package, screens with a banner, a primer file and two languages.
    void MakeProject() {
        CDesignDoc& doc = Doc();
        doc.DeleteContents();
        // Packing the engine has tests of its own.
        doc.m_Preferences.NoUPX = 1;
        // 300003 bytes: the run of one letter compresses well, and the different end shows whether
        // the last bytes came through.
        const std::string big = std::string(300000, 'a') + "end";
        // The copy of the big file is compressed once and stored twice.
        m_contents = {{"readme.txt", "Read me first."}, {"big.dat", big}, {"empty.txt", ""}, {"big copy.dat", big}};
        // The order of m_contents becomes the order of the archive files, which the tests rely on
        // when they take index 0 for readme.txt.
        for (const auto& [name, text] : m_contents) {
            auto* file = new CSetupFileData;
            file->FileName = name;
            file->FullName = m_t.Write("source/" + name, text);
            file->Dest = "%AppFolder%";
            file->Packages = {"Core"};
            doc.m_ArchiveFiles.AddTail(file);
        }
        // This one goes into the list of external files and belongs to no package, so it adds
        // neither to the four archive files nor to the size of Core that the tests expect.
        auto* external = new CSetupFileData;
        external->FileName = "extra.bin";
        external->FullName = m_t.Write("source/extra.bin", "beside the setup");
        external->Dest = "%AppFolder%";
        doc.m_ExternalFiles.AddTail(external);
        auto* package = new CVRKPackage;
        package->m_strID = "Core";
        doc.m_Packages.AddTail(package);

        WriteTestImage(m_t / "source/banner.bmp", 600, 60, 24, IS_TYPE_BMP);
        // Both screens name the same banner file, which lets a test check that the build converts
        // it once and shares the result.
        for (auto [list, name] : {std::pair{&doc.m_BeforeInstallingScreens, "Welcome"},
                                  {&doc.m_AfterInstallingScreens, "Finished"}}) {
            auto* screen = new CDocTestScreen;
            screen->SetName(name);
            screen->SetBannerStyle(2);
            screen->SetOverrideProjTheme(1);
            screen->GetStyle().m_strTopBannerImage = m_t / "source/banner.bmp";
            list->AddTail(screen);
        }
        auto* primer = new CPrimerFile;
        primer->SourcePath = m_t.Write("source/helper.dll", "helper");
        doc.m_ProjectData.PrimerFiles.AddTail(primer);

        for (auto [name, primary, isDefault] : {std::tuple{"English", 9, 1}, {"French", 12, 0}}) {
            auto* language = new CVRKLanguageMap;
            language->m_strName = name;
            language->m_nPrimary = primary;
            language->m_nDefault = isDefault;
            // Only English gets a message file; French has an empty path and therefore no texts of
            // its own.
            language->m_strMsgFile =
                isDefault ? m_t.Write("source/english.xml",
                                      "<VRK70Messages><Language><Name>English</Name><Primary>9</Primary></Language>"
                                      "<Messages><IDS_NEXT>Next</IDS_NEXT></Messages></VRK70Messages>")
                          : "";
            doc.m_Languages.AddTail(language);
        }
        CBuildConfig* config = doc.m_BuildConfigMgr.AddBuildConfig("Default");
        config->OutputFolder = m_t.MakeFolder("out");
        // m_settings only points at the configuration, so changes a test makes to it after
        // MakeProject still reach the build.
        m_settings.m_pBuildConfig = config;
    }

    std::vector<std::pair<std::string, std::string>> m_contents;
    CVRK7BuildSettings m_settings;
};

TEST_F(WholeBuild, EverySectionBuildsAndReadsBack) {
    MakeProject();
    CWholeBuilder builder(&Doc());
    ASSERT_EQ(builder.Build(&m_settings), 0) << builder.Log();

    const std::string setup = m_t / "out/setup.exe";
    CSetupHeadContents head;
    std::string error;
    ASSERT_TRUE(CSetupHeadReader().ReadFile(setup, head, error)) << error;
    std::vector<std::string> names;
    const CSetupHeadEntry* config = nullptr;
    for (const auto& entry : head.entries) {
        names.push_back(entry.name);
        // Points into head.entries, so that vector must not grow or be replaced while config is in
        // use.
        if (entry.name == "qnsetup.dat")
            config = &entry;
    }
    ASSERT_NE(config, nullptr) << ::testing::PrintToString(names);
    // The copy taken while building must equal the entry in the finished setup, byte for byte.
    EXPECT_EQ(config->data, builder.m_configFile);
    EXPECT_NE(std::find(names.begin(), names.end(), "QNIMG1.BMP"), names.end()) << ::testing::PrintToString(names);
    EXPECT_NE(std::find(names.begin(), names.end(), "helper.dll"), names.end()) << ::testing::PrintToString(names);

    // The configuration reads back into the project the build wrote.
    CContentsBuilder reader(&Doc());
    int64_t times[2] = {};
    ReadConfigFile(config->data, reader, times);
    // The file carries the build's time twice; the restoring loop below writes times[0] into both
    // places and depends on them being equal.
    EXPECT_EQ(times[0], times[1]);
    ASSERT_EQ(reader.m_ArchiveFiles.GetCount(), 4u);
    // The sizes are those of the sources: 14 for readme.txt, 300003 for each of the two big files
    // and 0 for empty.txt, 600020 in all. The copy counts in full although its data is compressed
    // once.
    EXPECT_EQ(reader.m_Packages[0]->m_nSize, 2 * 300003 + 14);
    ASSERT_EQ(reader.m_Images.GetCount(), 1u) << "one banner on two screens";
    EXPECT_EQ(reader.m_Images[0]->GetConvertedFileName(), "QNIMG1.BMP");
    ASSERT_EQ(reader.m_SetupLanguages.GetCount(), 2u);
    // "Next" stands only in the English message file, so the second language is expected to answer
    // with that text too.
    EXPECT_EQ(reader.m_SetupLanguages[1]->FindMessage("IDS_NEXT")->m_strText, "Next");
    const std::string rewritten = m_t / "again.dat";
    ASSERT_EQ(reader.CSetupBuilderBase::WriteConfigFile(rewritten), 0);
    std::vector<uint8_t> again = ReadFileBytes(rewritten);
    ASSERT_EQ(again.size(), config->data.size());
    // Writing again stamps a new time, so the first one is put back before comparing. The last 24
    // bytes are two records of 12, each with its time in the final 8: with a size of 1000, at is
    // 976 and then 988, and the times go to 980 and 992.
    for (size_t at = again.size() - 24; at < again.size(); at += 12)
        WriteLE<uint64_t>(again.data() + at + 4, uint64_t(times[0]));
    EXPECT_TRUE(again == config->data) << "nothing of the build copy is lost";

    // Every file of the data region, with its CRC.
    std::vector<CSetupDataFile> files;
    // The data region is read with the sizes, flags and CRCs taken from the configuration, so
    // these are tested along with the data. The order of the list must stay that of the archive
    // files, as the results are matched by index.
    for (const auto& file : reader.m_ArchiveFiles) {
        CSetupDataFile data;
        data.storedSize = file->CompSize;
        data.storeOnly = file->StoreOnly != 0;
        data.checkCrc = file->NoCRC == 0;
        data.crc = file->CRC;
        files.push_back(data);
    }
    ASSERT_TRUE(CSetupHeadReader().ReadDataRegion(setup, head, files, error)) << error;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string source = ReadFileText(reader.m_ArchiveFiles[i]->FullName);
        // Compared with the source on disk, so compression, storing and the place of each file in
        // the region must all be right for the bytes to match.
        EXPECT_EQ(std::string(files[i].data.begin(), files[i].data.end()), source)
            << reader.m_ArchiveFiles[i]->FileName;
    }
}

TEST_F(WholeBuild, TheSameInputsBuildIntoTheSameBytesWhenTheSourceDateIsSet) {
    // 2023-11-14 22:13:20 UTC
    struct SourceDate {
        // Set and cleared by an object, so that a failed ASSERT, which returns from the test
        // early, does not leave the variable set for later tests in the same process.
        SourceDate() { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
        ~SourceDate() { unsetenv("SOURCE_DATE_EPOCH"); }
    } sourceDate;
    MakeProject();
    // Puts date and time macros into a path, so that a build expanding them from the clock or in
    // local time would give other bytes. For 1700000000 they must expand to 2023-11-14 and 221320.
    Doc().m_ArchiveFiles[0]->Dest = "%AppFolder%\\#ISODATE# #CURRENTHOUR2##CURRENTMINUTE##CURRENTSECOND#";
    const std::string setup = m_t / "out/setup.exe";
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            // A second apart, so that a build that reads the clock shows it; and a source read
            // since, as the first build read them all.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            // The first entry is the access time, set to now; UTIME_OMIT leaves the modification
            // time alone, so the source looks read but not changed.
            const timespec times[2] = {{std::time(nullptr), 0}, {0, UTIME_OMIT}};
            ASSERT_EQ(utimensat(AT_FDCWD, (m_t / "source/readme.txt").c_str(), times, 0), 0);
        }
        CWholeBuilder builder(&Doc());
        ASSERT_EQ(builder.Build(&m_settings), 0) << builder.Log();
        if (run == 0) {
            first = ReadFileBytes(setup);
            CContentsBuilder reader(&Doc());
            int64_t times[2] = {};
            ReadConfigFile(builder.m_configFile, reader, times);
            EXPECT_EQ(times[0], 1700000000);
            EXPECT_EQ(times[1], 1700000000);
            ASSERT_EQ(reader.m_ArchiveFiles.GetCount(), 4u);
            EXPECT_EQ(reader.m_ArchiveFiles[0]->Dest, "%AppFolder%\\2023-11-14 221320") << "in UTC on every machine";
            // The files were made after the source date: their times are clamped to it.
            EXPECT_EQ(reader.m_ArchiveFiles[0]->TmModify, 1700000000u);
            EXPECT_EQ(reader.m_ArchiveFiles[0]->TmAccess, 1700000000u);
        } else {
            const std::vector<uint8_t> second = ReadFileBytes(setup);
            // The sizes must agree before the bytes are compared: mismatch walks the length of the
            // first range and would run past the end of a shorter second one.
            ASSERT_EQ(second.size(), first.size());
            const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
            EXPECT_TRUE(differ.first == first.end()) << "the setups differ from byte " << differ.first - first.begin();
        }
    }
}

TEST_F(WholeBuild, AMissingBannerImageFailsTheBuild) {
    MakeProject();
    // Only the screen after installing loses its banner; the one before it keeps a good file, so
    // the build has to look at both lists to fail.
    Doc().m_AfterInstallingScreens[0]->GetStyle().m_strTopBannerImage = m_t / "source/none.bmp";
    CWholeBuilder builder(&Doc());
    EXPECT_EQ(builder.Build(&m_settings), 2053);
    EXPECT_EQ(builder.m_lines.back(), "Build failed - 1 errors, 0 warnings") << builder.Log();
    // A failed build must not leave a setup behind that could be taken for a finished one.
    EXPECT_FALSE(FileExists(m_t / "out/setup.exe"));
}

} // namespace

namespace {

// A second reading of a PE image's headers, apart from the program's PE reader: the checksum
// field, and the section names in table order.
struct CHeaderView {
    // checksumAt is the field's offset in the file; ChecksumOf needs it to leave the field out of
    // its own sum.
    uint32_t checksum = 0;
    uint32_t checksumAt = 0;
    std::vector<std::string> sections;
};

bool ReadHeaders(const std::vector<uint8_t>& file, CHeaderView& view) {
    // 64 bytes is the length of the DOS header, whose last four, at offset 60, hold the offset of
    // the PE header.
    if (file.size() < 64 || file[0] != 'M' || file[1] != 'Z')
        return false;
    const uint32_t nt = ReadLE<uint32_t>(file.data() + 60);
    // The 24 bytes are the signature (4) and the file header (20). The sum is made in 64 bits, as
    // a huge offset would wrap round in 32 and slip past the check.
    if (uint64_t(nt) + 24 > file.size() || std::memcmp(file.data() + nt, "PE\0\0", 4) != 0)
        return false;
    // Counted from the signature, the number of sections is at 6 and the size of the optional
    // header at 20; the section table begins right after that header.
    const uint16_t count = ReadLE<uint16_t>(file.data() + nt + 6);
    const uint16_t optional = ReadLE<uint16_t>(file.data() + nt + 20);
    // The checksum is 64 bytes into the optional header in both the 32-bit and the 64-bit format,
    // so the kind of image need not be told apart.
    view.checksumAt = nt + 24 + 64;
    view.checksum = ReadLE<uint32_t>(file.data() + view.checksumAt);
    const size_t table = nt + 24 + optional;
    if (table + size_t(count) * 40 > file.size())
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(file.data() + table + i * 40);
        // A section name fills up to eight bytes and has no terminator when it uses them all, so
        // its length is capped instead of trusting a zero to follow.
        view.sections.emplace_back(name, strnlen(name, 8));
    }
    return true;
}

// The image checksum as the documented algorithm gives it: the 16-bit words of the whole
// file, the checksum field left out, folded into 16 bits, plus the file's length.
uint32_t ChecksumOf(const std::vector<uint8_t>& file, uint32_t field) {
    uint32_t sum = 0;
    for (size_t i = 0; i < file.size(); i += 2) {
        // The field's four bytes are two words of the sum. Since i is always even, they are
        // skipped only if the field starts at an even offset.
        if (i == field || i == field + 2)
            continue;
        // In a file of odd length the last byte counts as the low half of a word whose high half
        // is zero.
        sum += file[i] + (i + 1 < file.size() ? file[i + 1] * 256u : 0u);
        // Folding the carry back at each step keeps the sum within 16 bits: 0xFFFF plus 2 is
        // 0x10001, which becomes 0x0001 + 1 = 2.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    // The length is added after the last fold and is not folded itself, so the result can be
    // larger than 16 bits.
    return uint32_t(((sum & 0xFFFF) + (sum >> 16)) + file.size());
}

} // namespace

// Stamped with version texts and an icon, the setup is one clean image: its checksum covers
// the whole file with its data, and the resources live in one resource section.
TEST_F(WholeBuild, TheSetupIsACleanImage) {
    MakeProject();
    CBuildConfig& config = *m_settings.m_pBuildConfig;
    config.StampResources = 1;
    config.ResourceFileVersion = "2.0.1";
    config.ResourceCompanyName = "Acme Software";
    // Version texts are stored in UTF-16, so this comment alone takes 6000 bytes of the version
    // resource.
    config.ResourceComments = std::string(3000, 'c');
    config.UseCustomIcon = 1;
    config.CustomIconFile = m_t / "custom.ico";
    WriteFileBytes(config.CustomIconFile, MakeIcon({16, 32, 48}));
    // Both passes build into the same out/setup.exe, so the second also runs over the setup left
    // by the first.
    for (int segments : {0, 5}) {
        SCOPED_TRACE(segments);
        config.SegmentSizeMode = segments;
        config.CustomSegSize = 200;
        config.CustomSegSizeMode = 1;
        CWholeBuilder builder(&Doc());
        ASSERT_EQ(builder.Build(&m_settings), 0) << builder.Log();
        const std::vector<uint8_t> setup = ReadFileBytes(m_t / "out/setup.exe");
        CHeaderView view;
        ASSERT_TRUE(ReadHeaders(setup, view));
        // The stored value must match a sum over the finished file, so it fails if anything is
        // appended or patched after the checksum was written.
        EXPECT_EQ(view.checksum, ChecksumOf(setup, view.checksumAt));
        EXPECT_EQ(std::count(view.sections.begin(), view.sections.end(), ".rsrc"), 1)
            << ::testing::PrintToString(view.sections);
        // A second resource section under this name would mean that the old resources were kept
        // beside the new ones.
        EXPECT_EQ(std::count(view.sections.begin(), view.sections.end(), ".oldrsrc"), 0)
            << ::testing::PrintToString(view.sections);
        // The three parts given in the configuration are filled up with a zero to the four that a
        // file version has.
        EXPECT_EQ(CQNGetFileVersionInfo().GetFileVersion(m_t / "out/setup.exe"), "2.0.1.0");
    }
}
