#include "builder/tests/RuntimeFixture.h"

#include "builder/UPXPacker.h"
#include "common/ManifestInjection.h"

#include <sys/stat.h>

namespace {

// The machine the x86 launcher and engine are built for.
constexpr uint16_t kI386 = 0x14C;

// A packer that writes its arguments, one a line, beside itself, says so and then runs ENDING.
void WriteFakePacker(const std::string& path, const std::string& ending, mode_t mode = 0755) {
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/packer-args.txt\"\necho packed\n" + ending + "\n";
    WriteFileBytes(path, std::vector<uint8_t>(script.begin(), script.end()));
    chmod(path.c_str(), mode);
}

} // namespace

TEST_F(RuntimeTest, AMissingPackerIsReportedAndNothingRuns) {
    CRecordingBuilder builder(true, &Doc());
    EXPECT_EQ(CUPXPacker(&builder).PackWithUPX(m_t / "engine.exe", kI386), 4200);
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"Error 4200: Error UPX executable not found."}));
    EXPECT_EQ(CUPXPacker::PackerPath(), DataFolder() + "/upx.exe");
}

// A failed run says how the packer ended (its exit status, the signal that ended it, or why it
// could not start), which file it packed and the last line it wrote, on standard error first,
// as text: UTF-8 read as UTF-8, other bytes as the program's own, control characters written as
// escapes. A run that ends well but leaves no whole program image fails as well, naming what
// it left.
TEST_F(RuntimeTest, ThePackerGetsBestAndThePathAndItsExitCodeDecides) {
    const std::string packer = DataFolder() + "/upx.exe";
    const std::string engine = m_t / "my files/engine \"1\".exe";
    std::filesystem::create_directories(m_t / "my files");
    const std::string plain = m_t / "plain.exe";
    ASSERT_EQ(DecipherEngine("x86", plain), 0);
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
        // Ended well, but left the engine empty, cut short or no program at all.
        {": > \"$2\"\nexit 0", 0755, 4201, "0 (0): " + packer + " ended with exit status 0 packing " + engine +
                                              ", but left no whole program image: the file is empty; its last line: "
                                              "\"packed\""},
        {"head -c 4000 \"$2\" > \"$2.cut\" && cat \"$2.cut\" > \"$2\" && rm \"$2.cut\"", 0755, 4201,
         "0 (0): " + packer + " ended with exit status 0 packing " + engine +
             ", but left no whole program image: its section \".text\" ends at byte 7168, past the end of the "
             "file's 4000 bytes; its last line: \"packed\""},
        {"head -c 300 \"$2\" > \"$2.cut\" && cat \"$2.cut\" > \"$2\" && rm \"$2.cut\"", 0755, 4201,
         "0 (0): " + packer + " ended with exit status 0 packing " + engine +
             ", but left no whole program image: its section table ends after 0 of its 10 sections, at the end of "
             "the file's 300 bytes; its last line: \"packed\""},
        {"echo 'not a program' > \"$2\"", 0755, 4201,
         "0 (0): " + packer + " ended with exit status 0 packing " + engine +
             ", but left no whole program image: the file holds no program image's headers (14 bytes); its last "
             "line: \"packed\""},
        // Ended well with a whole program, but not the engine's kind: a DLL, or a program for
        // another machine than the launcher's.
        {"cp '" + RuntimeFile("x86", "lua5.1.dll") + "' \"$2\"", 0755, 4201,
         "0 (0): " + packer + " ended with exit status 0 packing " + engine +
             ", but left another program than the engine: it is a DLL, not a program (i386); its last line: "
             "\"packed\""},
        {"cp '" + RuntimeFile("x64", "w32wiz.da1") + "' \"$2\"", 0755, 4201,
         "0 (0): " + packer + " ended with exit status 0 packing " + engine +
             ", but left another program than the engine: it is a program for x64, not for i386; its last line: "
             "\"packed\""},
        // Its words: UTF-8 (\"ung\u00fcltig\"), Windows-1252 bytes, and a colour sequence that must
        // not reach the terminal.
        {"printf 'upx: Datei ung\\303\\274ltig\\n' >&2\nexit 1", 0755, 4201,
         "0 (1): " + packer + " ended with exit status 1 packing " + engine +
             "; its last line: \"upx: Datei ung\xFCltig\""},
        {"printf 'upx: Datei ung\\374ltig\\n' >&2\nexit 1", 0755, 4201,
         "0 (1): " + packer + " ended with exit status 1 packing " + engine +
             "; its last line: \"upx: Datei ung\xFCltig\""},
        {"printf '\\033[31mupx: bad\\033[0m \\302\\235\\007\\n' >&2\nexit 1", 0755, 4201,
         "0 (1): " + packer + " ended with exit status 1 packing " + engine +
             "; its last line: \"\\x1B[31mupx: bad\\x1B[0m \\x9D\\x07\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ending);
        std::filesystem::remove(DataFolder() + "/packer-args.txt");
        std::filesystem::copy_file(plain, engine, std::filesystem::copy_options::overwrite_existing);
        WriteFakePacker(packer, r.ending, r.mode);
        CRecordingBuilder builder(true, &Doc());
        EXPECT_EQ(CUPXPacker(&builder).PackWithUPX(engine, kI386), r.result);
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
    ASSERT_EQ(CUPXPacker(&builder).PackWithUPX(engine, kI386), 0);
    std::vector<uint8_t> packed = ReadFileBytes(engine);
    EXPECT_LT(packed.size(), plainSize);
    CPEImage image;
    ASSERT_TRUE(image.Parse(packed.data(), packed.size()));
    EXPECT_EQ(image.Sections().at(0).name, "UPX0");
    EXPECT_TRUE(HasResource(packed, 24, 1)) << "the manifest stays readable";
}
