#include "builder/tests/RuntimeFixture.h"

#include "builder/ResourceReplace.h"
#include "common/QNGetFileVersionInfo.h"

TEST_F(RuntimeTest, EachPlatformFolderHoldsExecutablesOfItsWidthWithVersionResources) {
    struct Row {
        const char* arch;
        bool is64;
    } rows[] = {{"x86", false}, {"x64", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arch);
        const std::string engine = m_t / (std::string(r.arch) + "-engine.exe");
        ASSERT_EQ(DecipherEngine(r.arch, engine), 0);
        for (const std::string& path : {RuntimeFile(r.arch, "w32wiz.da1"), engine, RuntimeFile(r.arch, "lua5.1.dll")}) {
            SCOPED_TRACE(path);
            std::vector<uint8_t> bytes = ReadFileBytes(path);
            CPEImage image;
            // Stops the test on a failed parse, since the width read next comes from the parsed
            // image.
            ASSERT_TRUE(image.Parse(bytes.data(), bytes.size()));
            EXPECT_EQ(image.Is64(), r.is64);
            EXPECT_EQ(CQNGetFileVersionInfo().GetFileVersion(path), "9.0.0.1");
        }
        CVersionRecord record;
        ReadVersionResource(RuntimeFile(r.arch, "lua5.1.dll"), record);
        EXPECT_EQ(record.OriginalFilename, "lua5.1.dll");
        // The launcher carries the icon group that a build replaces by its custom icon.
        EXPECT_TRUE(HasResource(ReadFileBytes(RuntimeFile(r.arch, "w32wiz.da1")), 14, 101));
        // Looks only for the element's name in the raw bytes, so a manifest with the wrong
        // execution level would still pass.
        for (const char* manifest : {"invokermanifest.bin", "highestavailablemanifest.bin", "requireadminmanifest.bin"})
            EXPECT_NE(ReadFileText(RuntimeFile(r.arch, manifest)).find("requestedExecutionLevel"), std::string::npos)
                << manifest;
    }
}

TEST_F(RuntimeTest, TheEngineFileDeciphersOnlyUnderTheEngineKey) {
    const std::string engine = m_t / "engine.exe";
    // The file carries its plain length, so any key "deciphers"; only the right one gives a PE.
    ASSERT_EQ(CBlowfish().DecryptFile(RuntimeFile("x86", "w32wiz.da2"), engine, "NotTheEngineKey123"), 0);
    CPEImage image;
    std::vector<uint8_t> bytes = ReadFileBytes(engine);
    EXPECT_FALSE(image.Parse(bytes.data(), bytes.size()));
    // Writes over the wrong-key output at the same path, so the bytes are read again before the
    // second parse.
    ASSERT_EQ(DecipherEngine("x86", engine), 0);
    bytes = ReadFileBytes(engine);
    EXPECT_TRUE(image.Parse(bytes.data(), bytes.size()));
    // The wrong key above also has 18 characters, so the two results differ by the key's content,
    // not its length.
    EXPECT_EQ(CSetupEngineCipher::Key().size(), 18u);
}
