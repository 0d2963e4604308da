/*
 * Tests the builder base class piece by piece, without running a build: the counting and logging
 * of reports, the project copy that travels as a byte stream, the configuration snapshot and the
 * splitting of script error texts. SaveDocumentCopy turns the project into bytes and
 * LoadDocumentCopy fills a builder from them, so the tests compare either the loaded members or
 * the raw streams. The report tests read the lines that the recording builder collects in m_lines.
 */
#include "builder/tests/BuilderFixture.h"

#include "builder/BuildConfigSnapshot.h"
#include "builder/config/BuildConfig.h"
#include "platform/Archive.h"
#include "platform/HostText.h"

#include <filesystem>
#include <vector>

namespace {

// Two states count as equal when these bytes match, so a comparison covers every field that
// Serialize writes and nothing it leaves out.
std::vector<uint8_t> StoreConfig(CBuildConfig& config) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    config.Serialize(ar);
    return bytes;
}

} // namespace

TEST_F(BuilderTest, WarningsAndErrorsAreCountedAndWrittenInTheirOrder) {
    CRecordingBuilder builder(true, &Doc());
    builder.ReportWarning("Folder reference skipped", 7500);
    builder.ReportError("Build cancelled by user", 1000);
    builder.ReportError("Build cancelled by user", 1000);
    EXPECT_EQ(builder.GetWarningCount(), 1);
    // Reports are counted, not distinct problems.
    EXPECT_EQ(builder.GetErrorCount(), 2);
    // Warnings and errors share one list, so their order is kept. The code goes between the kind
    // and the text.
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"Warning 7500: Folder reference skipped",
                                                         "Error 1000: Build cancelled by user",
                                                         "Error 1000: Build cancelled by user"}));
}

TEST_F(BuilderTest, ResultLinesAndSegmentsGoThroughTheLog) {
    CRecordingBuilder builder(true, &Doc());
    // Read as a printf format, "% i" would be a conversion that takes an int argument; the text
    // has to reach the log unchanged.
    builder.OutputResult("100% is not a format");
    builder.ReportSegmentCreated("setup.cab1");
    builder.ReportSegmentCreated("setup.cab2");
    EXPECT_EQ(builder.m_lines.front(), "100% is not a format");
    EXPECT_EQ(builder.GetCreatedSetupFiles(), (std::vector<std::string>{"setup.cab1", "setup.cab2"}));
    // One result line and one line for each of the two segments: reporting a segment logs it as
    // well as adding its name to the created files.
    EXPECT_EQ(builder.m_lines.size(), 3u);
    EXPECT_NE(builder.m_lines[1].find("setup.cab1"), std::string::npos);
}

TEST_F(BuilderTest, TheBuildCopyEqualsTheProjectAndResetEmptiesIt) {
    FillProject();
    CRecordingBuilder builder(true, &Doc());
    std::vector<uint8_t> stream;
    CSetupBuilderBase::SaveDocumentCopy(stream, Doc());
    builder.LoadDocumentCopy(stream);

    ASSERT_EQ(builder.m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(builder.m_ArchiveFiles[1]->FileName, "app.exe");
    EXPECT_EQ(builder.m_ExternalFiles.GetCount(), 1u);
    EXPECT_EQ(builder.m_BeforeInstallingScreens.GetCount(), 1u);
    EXPECT_EQ(builder.m_AfterInstallingScreens[0]->GetName(), "Finished");
    EXPECT_EQ(builder.m_Packages.GetCount(), 1u);
    // The single byte E9 must come back as stored; the copy may not re-encode the text.
    EXPECT_EQ(builder.m_SessionVarMgr.GetVariableValue("%ProductName%"), "Caf\xE9 Tools");
    EXPECT_NE(builder.m_BuildConfigMgr.FindBuildConfig("release"), nullptr);
    EXPECT_EQ(builder.m_ProjectData.ProjFileDesc, "Built by a test");
    EXPECT_EQ(builder.m_GlobalIncludes.GetFiles().GetCount(), 1u);
    ASSERT_EQ(builder.m_Languages.GetCount(), 1u);
    EXPECT_EQ(builder.m_Languages[0]->m_strName, "English");

    // The copy is the builder's own: emptying it leaves the project alone.
    builder.ResetBuildData();
    EXPECT_TRUE(builder.m_ArchiveFiles.IsEmpty());
    EXPECT_TRUE(builder.m_BeforeInstallingScreens.IsEmpty());
    EXPECT_TRUE(builder.m_SessionVarMgr.GetVariables().IsEmpty());
    EXPECT_TRUE(builder.m_BuildConfigMgr.GetConfigs().IsEmpty());
    EXPECT_TRUE(builder.m_Languages.IsEmpty());
    EXPECT_EQ(builder.m_ProjectData.ProjFileDesc, CProjectData().ProjFileDesc);
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(Doc().m_BuildConfigMgr.GetConfigs().GetCount(), 2u);
    builder.ResetBuildData();
    EXPECT_TRUE(builder.m_ArchiveFiles.IsEmpty());
}

TEST_F(BuilderTest, TwoHandOffsOfAnUnchangedProjectGiveIdenticalStreams) {
    FillProject();
    std::vector<uint8_t> first, second;
    CSetupBuilderBase::SaveDocumentCopy(first, Doc());
    // A stream left in the memory file from before is replaced, not appended to.
    second.assign(10, 0xAA);
    CSetupBuilderBase::SaveDocumentCopy(second, Doc());
    EXPECT_EQ(first, second);
}

TEST_F(BuilderTest, ATruncatedStreamThrowsAnArchiveError) {
    FillProject();
    std::vector<uint8_t> stream;
    CSetupBuilderBase::SaveDocumentCopy(stream, Doc());
    // Cuts at nothing, near the start, in the middle and one byte short. The last shows that the
    // load needs the whole stream. Each cut gets a new builder, so a half-filled one is not used
    // again.
    for (size_t keep : {size_t(0), size_t(6), stream.size() / 2, stream.size() - 1}) {
        std::vector<uint8_t> cut(stream.begin(), stream.begin() + long(keep));
        CRecordingBuilder builder(true, &Doc());
        EXPECT_THROW(builder.LoadDocumentCopy(cut), CArchiveException) << keep << " bytes";
    }
}

TEST_F(BuilderTest, TheConfigurationSnapshotRestoresEveryField) {
    FillProject();
    CBuildConfig& config = *Doc().m_BuildConfigMgr.FindBuildConfig("Default");
    config.OutputFolder = "%MyDocumentsFolder%\\Output";
    config.SetConstantValue("#VERSION#", "1.0");
    const std::vector<uint8_t> before = StoreConfig(config);
    {
        // The snapshot keeps the state it finds here and puts it back when the block ends, so the
        // changes below must lie within its lifetime.
        CBuildConfigSnapshot snapshot(config);
        config.OutputFolder = "/home/user/Output";
        config.SetConstantValue("#VERSION#", "2.0");
        config.SetConstantValue("#EXTRA#", "from a constants file");
    }
    EXPECT_EQ(StoreConfig(config), before);
    // Restoring also removes constants added since, besides resetting changed ones.
    EXPECT_EQ(config.FindConstant("#EXTRA#"), nullptr);
}

TEST(ParseScriptError, SplitsChunkLineAndMessage) {
    const std::string script = "-- one\r\n\t  local x = 1\r\nlocal y =\r\n";
    struct Row {
        const char* error;
        int line;
        const char* message;
        const char* source;
        const char* why;
    };
    const Row rows[] = {
        {"[string \"Screen\"]:2: '=' expected near 'x'", 2, "'=' expected near 'x'", "local x = 1",
         "leading white space of the source line goes"},
        {"[string \"Screen\"]:3:: : unexpected symbol", 3, "unexpected symbol", "local y =",
         "every leading colon and blank of the message goes"},
        {"[string \"Screen\"]:9: past the end", 9, "past the end", "", "a line beyond the script has no source"},
        {"no bracket: 5: text", -1, "unchanged", "unchanged", "no ']' leaves the outputs"},
        {"[chunk]", -1, "unchanged", "unchanged", "nothing after the bracket"},
        {"[chunk]:12 no colon", -1, "unchanged", "unchanged", "no ':' after the line number"},
        {"", -1, "unchanged", "unchanged", "an empty text"},
    };
    for (const Row& row : rows) {
        int line = -1;
        std::string message = "unchanged", source = "unchanged";
        CSetupBuilderBase::ParseScriptError(row.error, script, line, message, source);
        EXPECT_EQ(line, row.line) << row.why;
        EXPECT_EQ(message, row.message) << row.why;
        EXPECT_EQ(source, row.source) << row.why;
    }
}

TEST(ParseScriptError, TheTwelfthLineOfALongScript) {
    std::string script;
    for (int i = 1; i <= 15; ++i)
        script += "    line" + std::to_string(i) + "\r\n";
    int line = 0;
    std::string message, source;
    CSetupBuilderBase::ParseScriptError("[string \"x\"]:12: boom", script, line, message, source);
    EXPECT_EQ(line, 12);
    EXPECT_EQ(message, "boom");
    EXPECT_EQ(source, "line12");
}
