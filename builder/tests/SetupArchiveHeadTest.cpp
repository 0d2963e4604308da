/*
 * Writes setup heads with CSetupArchive into a temporary folder, reads them back with
 * CSetupHeadReader and compares the fields, the embedded engine and the log with what the inputs
 * call for. Most tests choose sources through Sources, pass them to the fixture's Write, which
 * opens an archive and calls WriteHeader, and then inspect QNDATA.ARC and the recording builder.
 * The build configuration, the document's preferences and the fake packer in the data folder are
 * shared by the rows of a test, so rows set them again before each run. Later tests sign real
 * setups with openssl and osslsigncode, walk a segmented data region, and run a whole build
 * through CRealArchiveBuilder.
 */
#include "builder/tests/RuntimeFixture.h"

#include "builder/CodeSigner.h"
#include "builder/SetupArchive.h"
#include "builder/SetupBuildArchive.h"
#include "builder/SetupHeadLayout.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/DirectoryManager.h"
#include "common/ManifestInjection.h"
#include "common/QNExecute.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/SetupHeadReader.h"

#include <cstdlib>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Compresses one file as the setup archive does.
int Compress(const std::string& source, const std::string& destination, const CCompressionType& compression,
             uint32_t& crc, uint64_t& storedSize, std::string& errorText) {
    // CompressFile leaves the CRC, the stored size and the error text in the archive, so they are
    // copied out before the local archive goes away. They are copied on failure too, which lets a
    // caller print the reason along with the returned code.
    CSetupArchive archive;
    int rc = archive.CompressFile(source, destination, compression);
    crc = archive.m_dwCRC;
    storedSize = archive.m_nStoredSize;
    errorText = archive.m_strLastError;
    return rc;
}

// The inner crc32 call with a null buffer yields zlib's starting value, so empty data gives that
// value as its checksum. The length passes through uInt, which limits this helper to buffers whose
// size fits that type.
uint32_t Crc(const std::vector<uint8_t>& data) {
    return uint32_t(crc32(crc32(0, nullptr, 0), data.data(), uInt(data.size())));
}

// Succeeds when the program could be run and also exited with 0. The error stream is appended
// after the normal output, so the two are not in the order in which the tool printed them.
bool RunTool(const std::string& program, const std::string& arguments, std::string& output) {
    std::string err;
    // Starts as a failure, so an exit code that is not filled in cannot pass for success.
    uint32_t code = 1;
    int rc = CQNExecute().ExecuteToStrings(&output, &err, program, arguments, "", &code, nullptr);
    output += err;
    return rc == 0 && code == 0;
}

// A packer that runs the shell commands given and leaves the file as it is.
void WritePacker(const std::string& path, const std::string& commands) {
    const std::string script = "#!/bin/sh\n" + commands;
    WriteFileBytes(path, std::vector<uint8_t>(script.begin(), script.end()));
    // The script is started as a program, so it needs its execute bits; the file has to exist
    // before chmod can set them.
    chmod(path.c_str(), 0755);
}

// A packer that notes each run beside itself.
void WriteFakePacker(const std::string& path) {
    // The shell joins the arguments with spaces and appends one line per run. Because the notes
    // pile up, a test that compares them has to delete packer-runs.txt before the run it wants to
    // see.
    WritePacker(path, "echo \"$@\" >> \"$(dirname \"$0\")/packer-runs.txt\"\n");
}

// An allocator that has no memory to give.
const lzma_allocator kNoMemory = {[](void*, size_t, size_t) -> void* { return nullptr; },
                                  [](void*, void* block) { std::free(block); }, nullptr};

} // namespace

// A builder whose build settings a test can set.
class CHeadTestBuilder : public CRecordingBuilder {
public:
    explicit CHeadTestBuilder(CDesignDoc* document) : CRecordingBuilder(true, document) {}
    using CSetupBuilderBase::m_pBuildSettings;
};

// Fixture for the head tests. Paths such as build/QNDATA.ARC and build/qn_tmp_rtm.tmp are fixed by
// Write, so two heads in one test share them, and the archive file is emptied or replaced between
// runs.
class SetupHeadTest : public RuntimeTest {
protected:
    // The base fixture comes first because the folder and the document used afterwards belong to
    // it. The fake packer is installed here so that a test which leaves packing on gets a harmless
    // script; tests that care about packing replace or delete it.
    void SetUp() override {
        RuntimeTest::SetUp();
        m_t.MakeFolder("build");
        m_t.Write("build/QNDATA.ARC");
        m_config.Filename = "setup.exe";
        WriteFakePacker(DataFolder() + "/upx.exe");
    }

    // What the archive's InitializeArchive sets up for the head.
    struct HeadSources {
        // Icon and skin paths left empty, like empty image and primer lists, add no entry to the
        // head. The config file is the one entry that Sources fills in itself.
        std::string launcherPath, engineDataPath, scriptLibraryPath, configFilePath, iconPath, skinPath;
        std::vector<std::string> images, primerFiles;
        // Where the encoders take their memory (null: the C heap).
        const lzma_allocator* allocator = nullptr;
    };

    // Also writes the config file, which the head writer deletes once it has used it. A test that
    // writes several heads therefore calls this again for each one instead of keeping an old
    // HeadSources.
    HeadSources Sources(const std::string& arch = "x86") {
        HeadSources s;
        s.launcherPath = RuntimeFile(arch, "w32wiz.da1");
        s.engineDataPath = RuntimeFile(arch, "w32wiz.da2");
        s.scriptLibraryPath = RuntimeFile(arch, "lua5.1.dll");
        s.configFilePath = m_t.Write("build/QNDATA.DAT", m_configText);
        return s;
    }

    // AHEAD lets the archive compress its (empty) file list first, as a build does, so that the
    // engine is prepared ahead.
    int Write(CHeadTestBuilder& builder, const HeadSources& s, uint64_t* sizeOffset = nullptr, bool ahead = false) {
        // The settings live on this stack frame and the builder holds a plain pointer to them,
        // valid just for the time of this call. The archive is declared later and so is destroyed
        // before them.
        CVRK7BuildSettings settings;
        settings.m_pBuildConfig = &m_config;
        builder.m_pBuildSettings = &settings;
        CSetupArchive archive;
        archive.SetTempFolder(m_t / "build/");
        archive.m_pBuilder = &builder;
        archive.m_strSetupFilePath = m_t / "build/QNDATA.ARC";
        archive.m_strLauncherPath = s.launcherPath;
        archive.m_strEngineDataFilePath = s.engineDataPath;
        archive.m_strLuaLibraryPath = s.scriptLibraryPath;
        archive.m_strConfigFilePath = s.configFilePath;
        archive.m_strIconPath = s.iconPath;
        archive.m_strSkinPath = s.skinPath;
        // The archive borrows both lists by pointer, so the caller's HeadSources has to outlive
        // the archive. Here it does, since it is a reference to the caller's object.
        archive.m_pImageFiles = &s.images;
        archive.m_pPrimerFiles = &s.primerFiles;
        archive.SetEncoderAllocator(s.allocator);
        // The file list has to be compressed before Open and WriteHeader, since this is what
        // starts the engine's preparation early. Without it the engine is prepared when the head
        // reaches it.
        if (ahead) {
            EXPECT_EQ(archive.CompressFiles(m_config.Compression), 0);
        }
        EXPECT_EQ(archive.Open(), 0);
        int rc = archive.WriteHeader();
        if (sizeOffset)
            *sizeOffset = archive.m_nSetupSizeOffset.value_or(0);
        // The builder outlives the settings, so its pointer is cleared before they go out of
        // scope. Reading the size offset with value_or above gives 0 when the head stopped before
        // it had a size field.
        builder.m_pBuildSettings = nullptr;
        return rc;
    }

    // A head that cannot be read is reported as a test failure but does not stop the test; the
    // caller then goes on with whatever the reader filled in.
    CSetupHeadContents Read(const std::string& path) {
        CSetupHeadContents head;
        std::string error;
        EXPECT_TRUE(CSetupHeadReader().ReadFile(path, head, error)) << error;
        return head;
    }

    // The engine as a build prepares it without packing or signing: deciphered, manifested.
    std::vector<uint8_t> PreparedEngine(const std::string& arch, const char* manifest) {
        // Builds the expected bytes by the same steps in the same order: the engine is deciphered
        // first, because the manifest is a resource of the plain executable. The work file lies
        // outside build/, away from the temporary files whose removal the tests check.
        const std::string engine = m_t / "expected-engine.exe";
        EXPECT_EQ(DecipherEngine(arch, engine), 0);
        EXPECT_TRUE(CManifestInjection().Inject(engine, RuntimeFile(arch, manifest)));
        return ReadFileBytes(engine);
    }

    // Applying ScrambleEngine to a stored engine gives back the plain one, so the same function
    // serves both ways. The engine is taken by value, which leaves the caller's head untouched for
    // further comparisons.
    std::vector<uint8_t> Unscrambled(std::vector<uint8_t> engine) {
        SetupHead::ScrambleEngine(engine.data(), engine.size(), CSetupEngineCipher::ScrambleByte());
        return engine;
    }

    CBuildConfig m_config;
    // 20 characters of text followed by 3000 of the same letter, 3020 in all: long enough to go
    // through the compressor in earnest and easy to compare after reading back.
    std::string m_configText = std::string("setup configuration ") + std::string(3000, 'x');
};

TEST_F(SetupHeadTest, AHeadWithOneEntryReadsBackFieldByField) {
    // Packing is switched off because PreparedEngine knows nothing of it; with a packer in
    // between, the expected engine could not be worked out here.
    Doc().m_Preferences.NoUPX = 1;
    CHeadTestBuilder builder(&Doc());
    uint64_t sizeOffset = 0;
    ASSERT_EQ(Write(builder, Sources(), &sizeOffset), 0) << builder.LastLine();
    EXPECT_EQ(builder.GetErrorCount() + builder.GetWarningCount(), 0);

    CSetupHeadContents head = Read(m_t / "build/QNDATA.ARC");
    EXPECT_FALSE(head.multiSegment);
    EXPECT_EQ(head.compressionType, 0);
    // The writer leaves the size at 0, since the final size is not known while the head is
    // written. It reports the field's position instead, so that the size can be put there later.
    EXPECT_EQ(head.setupSize, 0u);
    EXPECT_EQ(head.setupSizeOffset, sizeOffset);
    // The size field begins 18 bytes after the end of the launcher. With a launcher of 1000 bytes,
    // for example, the offset would be 1018.
    EXPECT_EQ(head.setupSizeOffset, head.launcherSize + 18);
    // The stored engine is the deciphered engine with the project's manifest (level 2 by
    // default), its first 2000 bytes combined with the scramble byte.
    const std::vector<uint8_t> engine = PreparedEngine("x86", "requireadminmanifest.bin");
    ASSERT_EQ(head.engine.size(), engine.size());
    // Three checks pin down the scrambling: the stored bytes differ from the plain engine, undoing
    // it restores them all, and from byte 2000 on they are equal without undoing anything. A
    // change to the scrambled length would break the last one or leave the second unmatched.
    EXPECT_NE(head.engine, engine);
    EXPECT_EQ(Unscrambled(head.engine), engine);
    EXPECT_EQ(std::vector<uint8_t>(head.engine.begin() + 2000, head.engine.end()),
              std::vector<uint8_t>(engine.begin() + 2000, engine.end()));
    EXPECT_EQ(head.scriptLibrary, ReadFileBytes(RuntimeFile("x86", "lua5.1.dll")));
    ASSERT_EQ(head.entries.size(), 1u);
    EXPECT_EQ(head.entries[0].name, "qnsetup.dat");
    EXPECT_EQ(std::string(head.entries[0].data.begin(), head.entries[0].data.end()), m_configText);
    EXPECT_EQ(head.entries[0].crc, Crc(head.entries[0].data));
    // No data files follow here, so the head has to end exactly where the archive file ends.
    EXPECT_EQ(head.headSize, std::filesystem::file_size(m_t / "build/QNDATA.ARC"));

    // The launcher carries the level-2 manifest too; the temporary files are gone.
    std::vector<uint8_t> launcher = ReadFileBytes(m_t / "build/QNDATA.ARC");
    // The launcher is the first part of the archive. Cutting the copy to its size leaves a plain
    // executable for the resource lookup, where type 24 is the Windows manifest type and 1 the id
    // of a program's own manifest.
    launcher.resize(head.launcherSize);
    EXPECT_EQ(ResourceData(launcher, 24, 1), ReadFileBytes(RuntimeFile("x86", "requireadminmanifest.bin")));
    for (const char* gone : {"QNDATA.DAT", "tempfile.tmp", "qn_tmp_rtm.tmp"})
        EXPECT_FALSE(std::filesystem::exists(m_t / ("build/" + std::string(gone)))) << gone;
}

TEST_F(SetupHeadTest, EveryEntryKindGoesInInItsOrderUnderLzma2) {
    // Each setting here moves away from the defaults of the test above: the compression shows up
    // as type 3 in the head, the segment mode as the multi-segment flag, and platform 1 goes with
    // the x64 runtime files.
    m_config.Compression.SetType(CCompressionType::LZMA2_HIGH);
    m_config.SegmentSizeMode = CBuildConfig::SEGMENTS_CD650;
    m_config.Platform = 1;
    m_config.CollectLaunchUserInfo = 1;
    HeadSources s = Sources("x64");
    s.iconPath = m_t.Write("icons/setup.ico", "icon bytes");
    s.images = {m_t.Write("build/img/one.png", "first image"), m_t.Write("build/img/two.bmp", std::string(5000, 'b'))};
    s.skinPath = m_t.Write("skins/blue.skn", "skin");
    // One primer has a full path and one a relative path. The relative one is looked up from the
    // current folder, which is why the test moves into its temporary folder before writing. It is
    // also empty, to cover an entry without data.
    s.primerFiles = {m_t.Write("primers/runtime.msi", "primer"), "relative-primer.dat"};
    m_t.Write("relative-primer.dat", "");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(m_t.Path());
    // The current folder belongs to the whole process. Restoring it in a destructor also covers
    // the early return that a failed ASSERT makes, so later tests do not start in the wrong place.
    struct Restore {
        std::filesystem::path folder;
        ~Restore() { std::filesystem::current_path(folder); }
    } restore{previous};
    CHeadTestBuilder builder(&Doc());
    ASSERT_EQ(Write(builder, s), 0) << builder.LastLine();

    CSetupHeadContents head = Read(m_t / "build/QNDATA.ARC");
    EXPECT_TRUE(head.multiSegment);
    EXPECT_EQ(head.compressionType, 3);
    std::vector<std::string> names;
    for (const auto& e : head.entries)
        names.push_back(e.name);
    // Config, icon and skin get fixed names in the head whatever their files are called: setup.ico
    // becomes qnsetup.ico and blue.skn becomes qnsetup.skin. Images and primers keep their file
    // name without its folder.
    EXPECT_EQ(names, (std::vector<std::string>{"qnsetup.dat", "qnsetup.ico", "one.png", "two.bmp", "qnsetup.skin",
                                               "runtime.msi", "relative-primer.dat"}));
    // Index 3 is two.bmp in the order checked above, and the last entry is the empty primer.
    EXPECT_EQ(std::string(head.entries[3].data.begin(), head.entries[3].data.end()), std::string(5000, 'b'));
    EXPECT_TRUE(head.entries.back().data.empty());
    // Converted images are deleted once added; icon, skin and primer files stay.
    EXPECT_FALSE(std::filesystem::exists(m_t / "build/img/one.png"));
    EXPECT_TRUE(std::filesystem::exists(s.iconPath));
    EXPECT_TRUE(std::filesystem::exists(s.skinPath));
    // A 64-bit setup: the launcher gets the invoker manifest when asked to collect user
    // information, the engine the project's level.
    std::vector<uint8_t> launcher = ReadFileBytes(m_t / "build/QNDATA.ARC");
    launcher.resize(head.launcherSize);
    CPEImage image;
    // Parsing has to succeed before Is64 means anything, so a failure here ends the test.
    ASSERT_TRUE(image.Parse(launcher.data(), launcher.size()));
    EXPECT_TRUE(image.Is64());
    EXPECT_EQ(ResourceData(launcher, 24, 1), ReadFileBytes(RuntimeFile("x64", "invokermanifest.bin")));
    EXPECT_EQ(Unscrambled(head.engine), PreparedEngine("x64", "requireadminmanifest.bin"));
}

TEST_F(SetupHeadTest, TheEngineIsPackedOnlyFor32BitSetupsWithoutSkinOrNoUPX) {
    // One row for the case that packs and one for each condition that alone prevents it. Every row
    // also has to return 0, so leaving out the packer is not an error.
    struct Row {
        const char* why;
        int platform;
        bool skin;
        bool noUPX;
        bool packed;
    } rows[] = {
        {"32-bit", 0, false, false, true},
        {"64-bit", 1, false, false, false},
        {"skin", 0, true, false, false},
        {"NoUPX", 0, false, true, false},
    };
    for (const Row& r : rows) {
        // Clears the traces of the row before: the notes, which the packer appends to, and the
        // archive file.
        std::filesystem::remove(DataFolder() + "/packer-runs.txt");
        WriteFileBytes(m_t / "build/QNDATA.ARC", {});
        m_config.Platform = r.platform;
        Doc().m_Preferences.NoUPX = r.noUPX;
        HeadSources s = Sources(r.platform == 1 ? "x64" : "x86");
        if (r.skin)
            s.skinPath = m_t.Write("blue.skn", "skin");
        CHeadTestBuilder builder(&Doc());
        EXPECT_EQ(Write(builder, s), 0) << r.why;
        const std::string runs = ReadFileText(DataFolder() + "/packer-runs.txt");
        // A packed row expects exactly one run, with --best and the temporary engine as its
        // arguments. For the others the notes file was not created, and its text has to come back
        // empty.
        EXPECT_EQ(runs, r.packed ? "--best " + (m_t / "build/qn_tmp_rtm.tmp") + "\n" : "") << r.why;
    }
    // Now packing is wanted but there is no packer. The last row left NoUPX on, so it is switched
    // off again; the head then has to fail with 4200 and still remove the temporary engine.
    std::filesystem::remove(DataFolder() + "/upx.exe");
    m_config.Platform = 0;
    Doc().m_Preferences.NoUPX = 0;
    WriteFileBytes(m_t / "build/QNDATA.ARC", {});
    CHeadTestBuilder builder(&Doc());
    EXPECT_EQ(Write(builder, Sources()), 4200);
    EXPECT_FALSE(std::filesystem::exists(m_t / "build/qn_tmp_rtm.tmp"));
}

TEST_F(SetupHeadTest, AnEnginePreparedWhileTheFilesCompressIsLoggedInItsPlace) {
    // The packer's own output, its end and a missing manifest's warning must all show where
    // the head takes the engine, counted there, with the same head as without the head start.
    struct Row {
        // Each script writes something before it ends, and the second exits with 3, which the head
        // reports as 4201. The first one uses both output streams, so lines from either have to
        // land in the log at the same place in both runs.
        const char* why;
        const char* packer;
        int result;
    } rows[] = {
        {"packed", "echo \"UPX packed $1\"\necho \"one more line\" >&2\n", 0},
        {"packer fails", "echo \"UPX could not pack\"\nexit 3\n", 4201},
    };
    // Without this manifest both the launcher and the engine cause a warning. The engine's arises
    // during the preparation, so it shows whether a warning from the early start is held back and
    // counted at the right time.
    std::filesystem::remove(RuntimeFile("x86", "requireadminmanifest.bin"));
    Doc().m_Preferences.NoUPX = 0;
    for (const Row& r : rows) {
        WritePacker(DataFolder() + "/upx.exe", r.packer);
        std::vector<std::string> logs[2];
        std::vector<uint8_t> heads[2];
        int warnings[2] = {}, errors[2] = {};
        // The flag doubles as the array index: 0 is the run without the early start, 1 the run
        // with it. Sources is called in each round because the config file is used up by the head.
        for (bool ahead : {false, true}) {
            WriteFileBytes(m_t / "build/QNDATA.ARC", {});
            CHeadTestBuilder builder(&Doc());
            EXPECT_EQ(Write(builder, Sources(), nullptr, ahead), r.result) << r.why;
            logs[ahead] = builder.m_lines;
            heads[ahead] = ReadFileBytes(m_t / "build/QNDATA.ARC");
            warnings[ahead] = builder.GetWarningCount();
            errors[ahead] = builder.GetErrorCount();
            EXPECT_FALSE(std::filesystem::exists(m_t / "build/qn_tmp_rtm.tmp")) << r.why;
        }
        // Guards the front and erase calls below, which are undefined on an empty vector.
        ASSERT_FALSE(logs[1].empty());
        EXPECT_EQ(logs[1].front(), "Compressing files...") << r.why;
        // The early run compresses the file list first and so logs one line more, at the front.
        // With that line removed, both logs have to match line for line, and the heads byte for
        // byte even where the packer fails.
        logs[1].erase(logs[1].begin());
        EXPECT_EQ(logs[1], logs[0]) << r.why;
        EXPECT_EQ(heads[1], heads[0]) << r.why;
        EXPECT_EQ(warnings[1], 2) << r.why << ": the launcher's and the engine's manifest";
        EXPECT_EQ(warnings[0], warnings[1]) << r.why;
        EXPECT_EQ(errors[1], r.result ? 1 : 0) << r.why;
        EXPECT_EQ(errors[0], errors[1]) << r.why;
    }
}

TEST_F(SetupHeadTest, AnEnginePreparationTheHeadNeverTakesIsStoppedAndRemoved) {
    // The build ends before its head (a failed compression, a cancel): the packer still
    // running is stopped, its file removed, and nothing it said reaches the log.
    WritePacker(DataFolder() + "/upx.exe", "echo \"UPX packing\"\nsleep 60\n");
    Doc().m_Preferences.NoUPX = 0;
    // Write is not used here because it would go on to the head. The archive is set up by hand
    // with just what the engine's preparation needs, and the settings stay alive until after it is
    // gone.
    CVRK7BuildSettings settings;
    settings.m_pBuildConfig = &m_config;
    CHeadTestBuilder builder(&Doc());
    builder.m_pBuildSettings = &settings;
    {
        // The archive has its own block so that its destructor runs before the log is checked. The
        // first preparation is ended by DeleteTempFiles, the second by that destructor.
        CSetupArchive archive;
        archive.SetTempFolder(m_t / "build/");
        archive.m_pBuilder = &builder;
        archive.m_strEngineDataFilePath = Sources().engineDataPath;
        EXPECT_EQ(archive.CompressFiles(m_config.Compression), 0);
        archive.DeleteTempFiles();
        EXPECT_FALSE(std::filesystem::exists(m_t / "build/qn_tmp_rtm.tmp"));

        // Leaving the archive stops one as well.
        EXPECT_EQ(archive.CompressFiles(m_config.Compression), 0);
    }
    // One line for each CompressFiles call and nothing else: the packer's text from both runs has
    // been dropped, and stopping it counts as no error.
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"Compressing files...", "Compressing files..."}));
    EXPECT_EQ(builder.GetErrorCount(), 0);
    builder.m_pBuildSettings = nullptr;
}

// A manifest that cannot be added costs a warning for each executable and not the build: Write
// still returns 0, and the head reads back with its config entry.
TEST_F(SetupHeadTest, AMissingManifestOnlyWarns) {
    for (const char* arch : {"x86", "x64"})
        std::filesystem::remove(RuntimeFile(arch, "requireadminmanifest.bin"));
    Doc().m_Preferences.NoUPX = 1;
    CHeadTestBuilder builder(&Doc());
    ASSERT_EQ(Write(builder, Sources()), 0);
    EXPECT_EQ(builder.GetErrorCount(), 0);
    EXPECT_EQ(builder.GetWarningCount(), 2) << "the launcher's and the engine's";
    EXPECT_TRUE(builder.HasLine("Warning 7250: Warning: Failed to write permissions manifest to setup."));
    EXPECT_EQ(Read(m_t / "build/QNDATA.ARC").entries.size(), 1u);
}

TEST_F(SetupHeadTest, ACancelDuringTheEntriesStopsAfterTheCurrentOne) {
    Doc().m_Preferences.NoUPX = 1;
    HeadSources s = Sources();
    s.iconPath = m_t.Write("setup.ico", "icon");
    CHeadTestBuilder builder(&Doc());
    // Polls: after the marker, the engine, the library size and the entry count; the fifth
    // comes after "qnsetup.dat".
    builder.m_cancelAfterPolls = 5;
    EXPECT_EQ(Write(builder, s), 1000);
    EXPECT_EQ(builder.LastLine(), "Error 1000: Build cancelled by user");
    // The icon would have been the second entry. Its log line is absent, while the config file,
    // already added, has been deleted in spite of the cancel.
    EXPECT_FALSE(builder.HasLine("> Setup icon"));
    EXPECT_FALSE(std::filesystem::exists(m_t / "build/QNDATA.DAT"));
}

TEST_F(SetupHeadTest, RuntimeFilesThatAreMissingOrBrokenEndTheHead) {
    // Each row starts from sources that work and spoils one of them, so the code and the message
    // can come from that change alone. Problems with the runtime files give 3013, those with the
    // config entry 3017.
    struct Row {
        const char* why;
        std::function<void(HeadSources&)> change;
        int result;
        std::string line;
    } rows[] = {
        {"launcher missing", [&](auto& s) { s.launcherPath = m_t / "none.da1"; }, 3013,
         "Error 3013: Failed to find launcher file: " + (m_t / "none.da1")},
        {"engine not enciphered", [&](auto& s) { s.engineDataPath = m_t.Write("bad.da2", "QNBlowfish\xff\xff\xff\xff"); },
         3013, "Error 3013: Failed to decrypt setup engine file: 34002"},
        {"library missing", [&](auto& s) { s.scriptLibraryPath = m_t / "none.dll"; }, 3013,
         "Error 3013: Failed to add Lua 5.1 DLL  file to archive header: " + (m_t / "none.dll")},
        {"config file missing", [&](auto& s) { s.configFilePath = m_t / "none.dat"; }, 3017,
         "Error 3017: Error adding config file to archive header: " + (m_t / "none.dat") +
             " (Error opening input file: No such file or directory)"},
        // As under a memory limit: the compressor's reason is given.
        {"no memory for the compressor", [&](auto& s) { s.allocator = &kNoMemory; }, 3017,
         "Error 3017: Error adding config file to archive header: " + (m_t / "build/QNDATA.DAT") +
             " (Memory allocation error)"},
    };
    Doc().m_Preferences.NoUPX = 1;
    for (const Row& r : rows) {
        WriteFileBytes(m_t / "build/QNDATA.ARC", {});
        // The sources are made anew for each row, which undoes the change of the row before and
        // writes the config file again.
        HeadSources s = Sources();
        r.change(s);
        CHeadTestBuilder builder(&Doc());
        EXPECT_EQ(Write(builder, s), r.result) << r.why;
        // rfind with position 0 can match at the start of the line and nowhere else, so this is a
        // prefix test. Text after the expected part is allowed, and the last line is printed when
        // it differs.
        EXPECT_EQ(builder.LastLine().rfind(r.line, 0), 0u) << r.why << ": " << builder.LastLine();
        EXPECT_FALSE(std::filesystem::exists(m_t / "build/qn_tmp_rtm.tmp")) << r.why;
    }
}

// A head its disk refuses says which file could not be written, and why.
TEST_F(SetupHeadTest, AHeadItsDiskRefusesNamesTheFileAndTheReason) {
    Doc().m_Preferences.NoUPX = 1;
    WriteFileBytes(m_t / "build/QNDATA.ARC", {});
    // Made before the limit is set: the config file has 3020 bytes and could not be written under
    // a limit of 100.
    const HeadSources s = Sources();
    CHeadTestBuilder builder(&Doc());
    int result = 0;
    {
        // The limit lasts for this block and is lifted before the checks, so that they and the
        // test's own output are not subject to it. The launcher is the first thing in the head, so
        // its message is the one expected.
        const FileSizeLimit limit(100);
        result = Write(builder, s);
    }
    EXPECT_EQ(result, 3013);
    EXPECT_EQ(builder.LastLine(), "Error 3013: Failed to add launcher file to archive header: " + s.launcherPath +
                                      " (" + (m_t / "build/QNDATA.ARC") + ": File too large)");
}

TEST_F(SetupHeadTest, EngineAndSetupSignedWithATestCertificateVerify) {
    // The quotes and the space make this a hard case for command lines. The tools get it through
    // an environment variable, and the settings name that variable with the env: prefix instead of
    // holding the password.
    const std::string password = "head test \"secret\"";
    setenv("VRK_TEST_HEAD_PASSWORD", password.c_str(), 1);
    std::string output;
    // Makes a self-signed certificate with an unencrypted key, valid for two days. The next call
    // bundles both into the password-protected file that the signing settings point to, and the
    // certificate alone later serves as the trusted root for verifying.
    ASSERT_TRUE(RunTool("openssl",
                        "req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=vrkdesign-head -keyout " +
                            QuoteWindowsArgument(m_t / "key.pem") + " -out " + QuoteWindowsArgument(m_t / "cert.pem"),
                        output))
        << output;
    ASSERT_TRUE(RunTool("openssl",
                        "pkcs12 -export -in " + QuoteWindowsArgument(m_t / "cert.pem") + " -inkey " +
                            QuoteWindowsArgument(m_t / "key.pem") + " -out " + QuoteWindowsArgument(m_t / "cert.p12") +
                            " -passout env:VRK_TEST_HEAD_PASSWORD",
                        output))
        << output;
    // A 64-bit setup is not packed, so the engine is signed without the fake packer taking part.
    m_config.Platform = 1;
    CCodeSigningSettings& signing = m_config.CodeSigning;
    signing.CodeSignSetups = 1;
    signing.CodeSignLocation = "/usr/bin/osslsigncode";
    signing.CodeSignCertificateFileSHA256 = m_t / "cert.p12";
    signing.CodeSignCertificatePasswordSHA256 = "env:VRK_TEST_HEAD_PASSWORD";
    CHeadTestBuilder builder(&Doc());
    uint64_t sizeOffset = 0;
    ASSERT_EQ(Write(builder, Sources("x64"), &sizeOffset), 0) << builder.LastLine();

    // What the build does next: the head becomes the setup file, its size goes into the size
    // field, and the setup is signed.
    const std::string setup = m_t / "setup.exe";
    std::filesystem::copy_file(m_t / "build/QNDATA.ARC", setup);
    std::vector<uint8_t> bytes = ReadFileBytes(setup);
    // The size is taken before signing and stored as eight little-endian bytes at the offset the
    // head writer reported. This has to come before SignFile, since a change to the file's
    // contents afterwards would no longer match the signature.
    const uint64_t unsignedSize = bytes.size();
    WriteLE<uint64_t>(bytes.data() + sizeOffset, unsignedSize);
    WriteFileBytes(setup, bytes);
    CCodeSigner signer(&builder, signing);
    signer.SetLockWait(0);
    ASSERT_EQ(signer.SignFile(setup), 0) << builder.LastLine();

    CSetupHeadContents head = Read(setup);
    EXPECT_EQ(head.setupSize, unsignedSize);
    // The signature makes the file longer, while the size field keeps the unsigned length.
    EXPECT_GT(std::filesystem::file_size(setup), unsignedSize);
    // The engine is signed before it is scrambled into the head. Once unscrambled and written to a
    // file of its own, it has to verify just as the setup does, with two signatures in each.
    const std::string engine = m_t / "engine-from-setup.exe";
    WriteFileBytes(engine, Unscrambled(head.engine));
    for (const std::string& file : {engine, setup}) {
        EXPECT_TRUE(RunTool("osslsigncode", "verify -CAfile " + QuoteWindowsArgument(m_t / "cert.pem") + " -in " +
                                                QuoteWindowsArgument(file),
                            output))
            << file << "\n" << output;
        EXPECT_NE(output.find("Number of verified signatures: 2"), std::string::npos) << output;
    }
    EXPECT_TRUE(builder.HasLine("Code signing setup runtime"));
    // Searches for a single word of the password, because the quotes around it could be escaped in
    // a logged command line and a search for the whole text would then miss it.
    for (const auto& line : builder.m_lines)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    unsetenv("VRK_TEST_HEAD_PASSWORD");
}

TEST_F(SetupHeadTest, TheReaderFollowsTheDataRegionAcrossSegments) {
    Doc().m_Preferences.NoUPX = 1;
    CHeadTestBuilder builder(&Doc());
    ASSERT_EQ(Write(builder, Sources()), 0);
    const std::vector<uint8_t> headBytes = ReadFileBytes(m_t / "build/QNDATA.ARC");

    // One compressed file and one stored as it is, the region cut into segments of 100 bytes
    // after the head's own file.
    const std::string plain = std::string(4000, 'z') + "end";
    m_t.Write("data/one.txt", plain);
    uint32_t crc = 0;
    uint64_t stored = 0;
    std::string errorText;
    ASSERT_EQ(Compress(m_t / "data/one.txt", m_t / "data/one.lz", CCompressionType(), crc, stored, errorText), 0);
    // The region is the stored bytes of both files back to back with nothing between them, so the
    // reader depends on the stored sizes in its list to find where the second file begins.
    std::vector<uint8_t> region = ReadFileBytes(m_t / "data/one.lz");
    const std::vector<uint8_t> raw = {'r', 'a', 'w'};
    region.insert(region.end(), raw.begin(), raw.end());
    m_t.MakeFolder("out");
    WriteFileBytes(m_t / "out/setup.exe", headBytes);
    // Segment numbers begin at 2 because setup.exe itself is the first. A region of 250 bytes, for
    // example, would give setup.2 and setup.3 with 100 bytes each and setup.4 with 50; min keeps
    // the last cut within the region.
    for (size_t at = 0, n = 2; at < region.size(); at += 100, ++n)
        WriteFileBytes(m_t / ("out/setup." + std::to_string(n)),
                       std::vector<uint8_t>(region.begin() + long(at), region.begin() + long(std::min(at + 100, region.size()))));

    const CSetupHeadContents head = Read(m_t / "out/setup.exe");
    // Gives a fresh list on each call, since the reader fills in the data and the rows below
    // change sizes and checksums. The second file is marked as stored, so its bytes are taken
    // without decompression.
    auto files = [&] {
        std::vector<CSetupDataFile> list(2);
        list[0].storedSize = stored;
        list[0].crc = crc;
        list[1].storedSize = raw.size();
        list[1].storeOnly = true;
        list[1].crc = Crc(raw);
        return list;
    };
    std::vector<CSetupDataFile> list = files();
    std::string error;
    ASSERT_TRUE(CSetupHeadReader().ReadDataRegion(m_t / "out/setup.exe", head, list, error)) << error;
    EXPECT_EQ(std::string(list[0].data.begin(), list[0].data.end()), plain);
    EXPECT_EQ(list[1].data, raw);

    // The second file has 3 bytes. A size of 2 leaves 1 byte over, with its CRC check off because
    // the shortened data would fail that first; a size of 4 asks for one byte more than there is.
    // Messages count files from 0, so "data file 1" is the second.
    struct Row {
        const char* why;
        std::function<void(std::vector<CSetupDataFile>&)> change;
        const char* error;
    } rows[] = {
        {"a CRC that does not match", [](auto& l) { l[1].crc ^= 1; }, "data file 1: CRC does not match its data"},
        {"bytes left over", [](auto& l) { l[1].storedSize = 2; l[1].checkCrc = false; }, "1 bytes after the last data file"},
        {"a file longer than the region", [](auto& l) { l[1].storedSize = 4; }, "data file 1 is cut"},
    };
    for (const Row& r : rows) {
        list = files();
        r.change(list);
        EXPECT_FALSE(CSetupHeadReader().ReadDataRegion(m_t / "out/setup.exe", head, list, error)) << r.why;
        EXPECT_EQ(error, r.error) << r.why;
    }
}

// A builder that builds through the real setup archive, head writer and driver; only the steps
// that other work fills stand in: InitializeArchive sets up the 32-bit runtime files and
// WriteConfigFile writes a small configuration file.
class CRealArchiveBuilder : public CRecordingBuilder {
public:
    using CRecordingBuilder::CRecordingBuilder;
    // Public so that the test can compare the text in the finished setup with what WriteConfigFile
    // wrote.
    std::string m_configText = "configuration of a whole build";

    std::unique_ptr<CBuildArchive> CreateBuildArchive() override { return std::make_unique<CSetupBuildArchive>(); }
    // Icon, skin, images and primers are left unset, so the head of such a build has the config
    // file as its one entry. Here the archive gets just that file's path; WriteConfigFile has to
    // write it before the head is made.
    int InitializeArchive(CSetupArchive* archive, const std::string& folder) override {
        Step("InitializeArchive");
        archive->SetTempFolder(folder);
        archive->m_pBuilder = this;
        archive->m_pArchiveFiles = &m_ArchiveFiles;
        archive->m_strSetupFilePath = folder + "/QNDATA.ARC";
        archive->m_strConfigFilePath = folder + "/QNDATA.DAT";
        const std::string runtime = GetProgramFolder(12) + "/x86/";
        archive->m_strLauncherPath = runtime + "w32wiz.da1";
        archive->m_strEngineDataFilePath = runtime + "w32wiz.da2";
        archive->m_strLuaLibraryPath = runtime + "lua5.1.dll";
        return 0;
    }
    int WriteConfigFile(const std::string& path) override {
        Step("WriteConfigFile");
        WriteFileBytes(path, std::vector<uint8_t>(m_configText.begin(), m_configText.end()));
        return 0;
    }
    // Calls the version in CSetupBuilderBase by name, going past CRecordingBuilder, so that the
    // setup executable is really made and signed.
    int BuildSetupExecutable(CSetupArchive* archive, uint64_t headSize) override {
        return CSetupBuilderBase::BuildSetupExecutable(archive, headSize);
    }
};

TEST_F(SetupHeadTest, AWholeSignedBuildWritesItsUnsignedSizeAndReadsBack) {
    const std::string password = "whole build secret";
    setenv("VRK_TEST_HEAD_PASSWORD", password.c_str(), 1);
    std::string output;
    ASSERT_TRUE(RunTool("openssl",
                        "req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=vrkdesign-build -keyout " +
                            QuoteWindowsArgument(m_t / "key.pem") + " -out " + QuoteWindowsArgument(m_t / "cert.pem"),
                        output))
        << output;
    ASSERT_TRUE(RunTool("openssl",
                        "pkcs12 -export -in " + QuoteWindowsArgument(m_t / "cert.pem") + " -inkey " +
                            QuoteWindowsArgument(m_t / "key.pem") + " -out " + QuoteWindowsArgument(m_t / "cert.p12") +
                            " -passout env:VRK_TEST_HEAD_PASSWORD",
                        output))
        << output;
    // Temporary files and output each get a folder inside the test's own, so the finished setup is
    // looked for in a place where nothing else was put.
    Doc().m_Preferences.TempFilesFolder = m_t.MakeFolder("tmp");
    Doc().m_Preferences.NoUPX = 1;
    m_config.OutputFolder = m_t.MakeFolder("Output");
    CCodeSigningSettings& signing = m_config.CodeSigning;
    signing.CodeSignSetups = 1;
    signing.CodeSignLocation = "/usr/bin/osslsigncode";
    signing.CodeSignCertificateFileSHA256 = m_t / "cert.p12";
    signing.CodeSignCertificatePasswordSHA256 = "env:VRK_TEST_HEAD_PASSWORD";
    // Declared before the builder, which is given a pointer to it, and so destroyed after it.
    CVRK7BuildSettings settings;
    settings.m_pBuildConfig = &m_config;
    CRealArchiveBuilder builder(true, &Doc());
    ASSERT_EQ(builder.Build(&settings), 0) << builder.LastLine();

    const std::string setup = m_t / "Output/setup.exe";
    CSetupHeadContents head = Read(setup);
    // The size field holds the size the setup had just before it was signed: the head plus an
    // empty data region.
    EXPECT_EQ(head.setupSize, head.headSize);
    // The signature lies beyond the recorded size, which makes the file longer than its head
    // although it holds no data files.
    EXPECT_GT(std::filesystem::file_size(setup), head.headSize);
    ASSERT_EQ(head.entries.size(), 1u);
    EXPECT_EQ(std::string(head.entries[0].data.begin(), head.entries[0].data.end()), builder.m_configText);
    // The reader refuses bytes after the last data file. Success with an empty list therefore
    // shows that the signature at the end is not taken for data.
    std::vector<CSetupDataFile> none;
    std::string error;
    EXPECT_TRUE(CSetupHeadReader().ReadDataRegion(setup, head, none, error)) << error;
    EXPECT_TRUE(RunTool("osslsigncode", "verify -CAfile " + QuoteWindowsArgument(m_t / "cert.pem") + " -in " +
                                            QuoteWindowsArgument(setup),
                        output))
        << output;
    // This password has no quotes that a command line would escape, so the log can be searched for
    // the whole of it.
    for (const auto& line : builder.m_lines)
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_EQ(std::filesystem::directory_iterator(m_t / "Output")->path().filename(), "setup.exe")
        << "only the committed setup is left";
    unsetenv("VRK_TEST_HEAD_PASSWORD");
}
