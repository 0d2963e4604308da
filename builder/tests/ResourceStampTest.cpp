#include "builder/tests/RuntimeFixture.h"

#include "builder/ResourceReplace.h"
#include "builder/ResourceStamper.h"
#include "builder/config/BuildConfig.h"
#include "common/QNGetFileVersionInfo.h"
#include "platform/ByteOrder.h"

TEST(VersionRecordTest, VersionTextsSplitIntoFourSixteenBitParts) {
    struct Row {
        const char* text;
        uint32_t high, low;
        const char* why;
    } rows[] = {
        {"1.2", 0x00010002, 0, "missing parts count as 0"},
        {"1.2.3.4.5", 0x00010002, 0x00030004, "only the first four parts count"},
        {"65537.2.3.70000", 0x00010002, 0x00030000 | (70000 & 0xFFFF), "a part keeps its low 16 bits"},
        {"7b.x.3", 0x00070000, 0x00030000, "a part counts its leading digits only"},
        {"", 0, 0, "no text gives 0.0.0.0"},
    };
    for (const Row& r : rows) {
        uint32_t high = 1, low = 1;
        CVersionRecord::ParseVersion(r.text, high, low);
        EXPECT_EQ(high, r.high) << r.why;
        EXPECT_EQ(low, r.low) << r.why;
    }
}

TEST_F(RuntimeTest, StampedLauncherReadsBackItsVersionTextsAndIcon) {
    const std::string launcher = m_t / "setup.exe";
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), launcher);
    const std::vector<uint8_t> icon = MakeIcon({16, 32});
    WriteFileBytes(m_t / "custom.ico", icon);

    CBuildConfig config;
    config.StampResources = 1;
    config.ResourceFileVersion = "1.2";
    config.ResourceProductVersion = "3.4.5.6";
    config.ResourceCompanyName = "Acme Software";
    config.ResourceComments = std::string(300, 'c');
    config.UseCustomIcon = 1;
    config.CustomIconFile = m_t / "custom.ico";
    CRecordingBuilder builder(true, &Doc());
    ASSERT_EQ(CResourceStamper(&builder, config, false).StampResources(launcher), 0);
    EXPECT_TRUE(builder.m_lines.empty());

    EXPECT_EQ(CQNGetFileVersionInfo().GetFileVersion(launcher), "1.2.0.0");
    EXPECT_EQ(CQNGetFileVersionInfo().GetProductVersion(launcher), "3.4.5.6");
    CVersionRecord record;
    ReadVersionResource(launcher, record);
    EXPECT_EQ(record.CompanyName, "Acme Software");
    EXPECT_EQ(record.Comments, std::string(CVersionRecord::kTextLimit, 'c'));
    EXPECT_EQ(record.InternalName, "vk_rt");
    EXPECT_EQ(record.OriginalFilename, "w32wiz.da1") << "the launcher's own file name is kept";

    // Group 101 now lists both images, each stored as an icon resource of the number it names.
    const std::vector<uint8_t> file = ReadFileBytes(launcher);
    const std::vector<uint8_t> group = ResourceData(file, 14, 101);
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(ReadLE<uint16_t>(group.data() + 4), 2);
    for (int i = 0; i < 2; ++i) {
        const uint16_t id = ReadLE<uint16_t>(group.data() + 6 + 14 * i + 12);
        const uint8_t size = i == 0 ? 16 : 32;
        EXPECT_EQ(group[6 + 14 * i], size);
        EXPECT_EQ(ResourceData(file, 3, id), std::vector<uint8_t>(40u + size, size));
    }
    CPEImage image;
    ASSERT_TRUE(image.Parse(file.data(), file.size()));
}

TEST_F(RuntimeTest, NothingAskedLeavesTheLauncherAsItWas) {
    const std::string launcher = m_t / "setup.exe";
    std::filesystem::copy_file(RuntimeFile("x64", "w32wiz.da1"), launcher);
    CBuildConfig config;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(CResourceStamper(&builder, config, false).StampResources(launcher), 0);
    EXPECT_EQ(ReadFileBytes(launcher), ReadFileBytes(RuntimeFile("x64", "w32wiz.da1")));
}

TEST_F(RuntimeTest, AFailedStampIsAnErrorOrWithTheSuppressingPreferenceAWarning) {
    struct Row {
        bool stampVersion;
        bool badExecutable;
        bool suppress;
        int result;
        const char* line;
    } rows[] = {
        {false, false, false, 4100, "Error 4100: Failed to resource stamp setup runtime (1) Cannot read "},
        {false, false, true, 0, "Warning 7401: Warning: Failed to resource stamp setup runtime. (1) Cannot read "},
        {true, true, false, 4100, "Error 4100: Failed to resource stamp setup runtime. (2) Not an executable: "},
        {true, true, true, 0, "Warning 7401: Warning: Failed to resource stamp setup runtime. (2) Not an executable: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string target = m_t / "target.exe";
        std::filesystem::remove(target);
        if (r.badExecutable)
            m_t.Write("target.exe", "MZ but nothing more");
        else
            std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), target);
        const std::vector<uint8_t> before = ReadFileBytes(target);
        CBuildConfig config;
        config.StampResources = r.stampVersion;
        config.UseCustomIcon = !r.stampVersion;
        config.CustomIconFile = m_t / "missing.ico";
        CRecordingBuilder builder(true, &Doc());
        EXPECT_EQ(CResourceStamper(&builder, config, r.suppress).StampResources(target), r.result);
        ASSERT_EQ(builder.m_lines.size(), 1u);
        EXPECT_EQ(builder.m_lines[0].rfind(r.line, 0), 0u) << builder.m_lines[0];
        EXPECT_EQ(ReadFileBytes(target), before) << "a failed stamp leaves the file as it was";
    }
}

// A custom icon ticked with its file left empty names the setting, not an empty file name.
TEST_F(RuntimeTest, ACustomIconWithoutAFileNamesTheSetting) {
    const std::string target = m_t / "target.exe";
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), target);
    CBuildConfig config;
    config.UseCustomIcon = true;
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(CResourceStamper(&builder, config, false).StampResources(target), 4100);
    ASSERT_EQ(builder.m_lines.size(), 1u);
    EXPECT_EQ(builder.m_lines[0],
              "Error 4100: Failed to resource stamp setup runtime (1) The build setting \"Use a "
              "custom icon\" is on, but no icon file is set.");
}

TEST_F(RuntimeTest, AnIconFileThatIsNoIconIsRefused) {
    const std::string launcher = m_t / "setup.exe";
    std::filesystem::copy_file(RuntimeFile("x86", "w32wiz.da1"), launcher);
    std::vector<uint8_t> cut = MakeIcon({16});
    cut.resize(cut.size() - 1);
    const std::vector<std::vector<uint8_t>> bad = {{}, {0, 0, 2, 0, 1, 0}, cut};
    for (const auto& icon : bad) {
        WriteFileBytes(m_t / "bad.ico", icon);
        std::string error;
        EXPECT_EQ(ReplaceIconResource(launcher, m_t / "bad.ico", 101, error), kResourceBadIcon) << icon.size();
        EXPECT_FALSE(error.empty());
    }
}
