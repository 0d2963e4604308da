#include "builder/tests/RuntimeFixture.h"

#include "builder/UPXPacker.h"
#include "common/ManifestInjection.h"

#include <sys/stat.h>

namespace {

// A packer that writes its arguments, one a line, beside itself, says so and then runs ENDING.
void WriteFakePacker(const std::string& path, const std::string& ending, mode_t mode = 0755) {
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/packer-args.txt\"\necho packed\n" + ending + "\n";
    WriteFileBytes(path, std::vector<uint8_t>(script.begin(), script.end()));
    chmod(path.c_str(), mode);
}

} // namespace

TEST_F(RuntimeTest, AMissingPackerIsReportedAndNothingRuns) {
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(CUPXPacker(&builder).PackWithUPX(m_t / "engine.exe"), 4200);
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"Error 4200: Error UPX executable not found."}));
    EXPECT_EQ(CUPXPacker::PackerPath(), DataFolder() + "/upx.exe");
}

// A failed run says how the packer ended (its exit status, the signal that ended it, or why it
// could not start), which file it packed and the last line it wrote, on standard error first.
TEST_F(RuntimeTest, ThePackerGetsBestAndThePathAndItsExitCodeDecides) {
    const std::string packer = DataFolder() + "/upx.exe";
    const std::string engine = m_t.Write("my files/engine \"1\".exe", "MZ");
    struct Row {
        std::string ending;
        mode_t mode;
        int result;
        std::string error; // after "Error 4201: Error UPX compression failed - "
    } rows[] = {
        {"exit 0", 0755, 0, ""},
        {"exit 3", 0755, 4201, "0 (3): " + packer + " ended with exit status 3 packing " + engine +
                                   "; its last line: \"packed\""},
        {"echo 'upx: engine.exe: CantPackException: bad header' >&2\nexit 2", 0755, 4201,
         "0 (2): " + packer + " ended with exit status 2 packing " + engine +
             "; its last line: \"upx: engine.exe: CantPackException: bad header\""},
        {"kill -SEGV $$", 0755, 4201, "0 (139): " + packer + " was ended by signal 11 (SIGSEGV, Segmentation fault) packing " +
                                          engine + "; its last line: \"packed\""},
        {"exit 0", 0644, 4201, "5 (0): " + packer + " could not be started: Permission denied packing " + engine +
                                   "; it wrote nothing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ending);
        std::filesystem::remove(DataFolder() + "/packer-args.txt");
        WriteFakePacker(packer, r.ending, r.mode);
        CRecordingBuilder builder(true, &Doc());
        EXPECT_EQ(CUPXPacker(&builder).PackWithUPX(engine), r.result);
        EXPECT_EQ(builder.GetErrorCount(), r.error.empty() ? 0 : 1);
        if (!r.error.empty()) {
            EXPECT_EQ(builder.LastLine(), "Error 4201: Error UPX compression failed - " + r.error);
        }
        if (r.mode & 0100) {
            EXPECT_EQ(ReadFileText(DataFolder() + "/packer-args.txt"), "--best\n" + engine + "\n");
            EXPECT_TRUE(builder.HasLine("packed\n")) << "the packer's output goes to the log";
        }
    }
}

TEST_F(RuntimeTest, TheRealPackerPacksTheManifestedEngine) {
    if (!std::filesystem::exists(VRK_UPX_PROGRAM))
        GTEST_SKIP() << "UPX is not installed (setup.sh installs it)";
    std::filesystem::copy_file(VRK_UPX_PROGRAM, DataFolder() + "/upx.exe");
    const std::string engine = m_t / "engine.exe";
    ASSERT_EQ(DecipherEngine("x86", engine), 0);
    ASSERT_TRUE(CManifestInjection().Inject(engine, RuntimeFile("x86", "requireadminmanifest.bin")));
    const auto plainSize = std::filesystem::file_size(engine);
    CRecordingBuilder builder(true, &Doc());
    ASSERT_EQ(CUPXPacker(&builder).PackWithUPX(engine), 0);
    std::vector<uint8_t> packed = ReadFileBytes(engine);
    EXPECT_LT(packed.size(), plainSize);
    CPEImage image;
    ASSERT_TRUE(image.Parse(packed.data(), packed.size()));
    EXPECT_EQ(image.Sections().at(0).name, "UPX0");
    EXPECT_TRUE(HasResource(packed, 24, 1)) << "the manifest stays readable";
}
