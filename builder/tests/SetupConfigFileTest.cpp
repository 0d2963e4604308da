/*
 * Tests the base builder's config file writer and its package size sums. Calls to both steps are
 * qualified with CSetupBuilderBase::, which turns off virtual dispatch, so the base code runs even
 * if the test builder overrides it. The success tests write a file into a temporary folder and
 * load its bytes into a second builder with ReadConfigFile, while the failure test looks at the
 * return code and the last output line. The size test needs neither document nor file and works on
 * the builder's lists alone.
 */
#include "builder/tests/ContentsFixture.h"
#include "platform/ByteOrder.h"
#include "platform/FileFind.h"
#include "testsupport/FileContents.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>

namespace {

class WriteConfigFile : public BuilderTest {
protected:
    // GoogleTest builds a new fixture object for each test, so this folder object is not shared
    // between them.
    CTempFolder m_temp;
};

TEST_F(WriteConfigFile, TheFileReadsBackIntoTheBuildCopy) {
    FillProject();
    CContentsBuilder builder(&Doc());
    std::vector<uint8_t> copy;
    CSetupBuilderBase::SaveDocumentCopy(copy, Doc());
    builder.LoadDocumentCopy(copy);
    // Both images name the same source file and differ in kind; two entries are expected back, so
    // a shared path must not merge them. Only the first gets a converted path, of which the file
    // name alone, QNIMG1.BMP, is checked after reading.
    builder.m_Images.AddImage("C:\\Images\\top.bmp", IMAGE_KIND_TOP_BANNER)->m_strConvertedPath = "/tmp/QNIMG1.BMP";
    builder.m_Images.AddImage("C:\\Images\\top.bmp", IMAGE_KIND_SIDE_BANNER);
    auto* table = new CVRKLanguageFile;
    table->m_language.m_strName = "English";
    table->m_language.m_nDefault = 1;
    table->m_messages.AddTail(new CVRKMessageID("IDS_NEXT", "Next"));
    builder.m_SetupLanguages.AddTail(table);
    auto* font = new CQNTTFInfo;
    font->m_faceName = "Face";
    font->m_weight = 700;
    font->m_fontData = {1, 2, 3};
    builder.m_FontManager.m_fonts.AddTail(font);

    const std::string path = m_temp / "QNDATA.DAT";
    // A read-only file of an earlier build is replaced.
    m_temp.Write("QNDATA.DAT", "old");
    chmod(path.c_str(), 0444);
    // Clock readings on both sides of the write bound the stored times, as the exact second of the
    // write can't be known beforehand.
    const int64_t before = int64_t(std::time(nullptr));
    ASSERT_EQ(builder.CSetupBuilderBase::WriteConfigFile(path), 0) << builder.LastLine();
    const int64_t after = int64_t(std::time(nullptr));
    const std::vector<uint8_t> written = ReadFileBytes(path);

    // The reader never gets LoadDocumentCopy; ReadConfigFile is what fills its lists.
    CContentsBuilder reader(&Doc());
    int64_t times[2] = {};
    ReadConfigFile(written, reader, times);
    EXPECT_EQ(times[0], times[1]);
    EXPECT_GE(times[0], before);
    EXPECT_LE(times[0], after);
    ASSERT_EQ(reader.m_ArchiveFiles.GetCount(), 2u);
    EXPECT_EQ(reader.m_ArchiveFiles[1]->FileName, "app.exe");
    ASSERT_EQ(reader.m_Images.GetCount(), 2u);
    EXPECT_EQ(reader.m_Images[0]->GetConvertedFileName(), "QNIMG1.BMP");
    EXPECT_EQ(reader.m_FontManager.m_fonts[0]->m_fontData, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(reader.m_SetupLanguages[0]->FindMessage("IDS_NEXT")->m_strText, "Next");

    // What was read writes the same file again: nothing of the build copy was lost.
    const std::string again = m_temp / "again.dat";
    ASSERT_EQ(reader.CSetupBuilderBase::WriteConfigFile(again), 0);
    std::vector<uint8_t> rewritten = ReadFileBytes(again);
    // Equal sizes are needed before the patching below, whose offsets come from written but index
    // into rewritten.
    ASSERT_EQ(rewritten.size(), written.size());
    // The second write may fall into a later second, so its times are overwritten with the first
    // ones before comparing. The last 24 bytes are taken as two 12-byte records with an 8-byte
    // little-endian time at offset 4, which puts the times at size - 20 and size - 8. One value
    // serves both, since times[0] equals times[1].
    for (size_t at = written.size() - 24; at < written.size(); at += 12)
        WriteLE<uint64_t>(rewritten.data() + at + 4, uint64_t(times[0]));
    EXPECT_TRUE(rewritten == written);
}

TEST_F(WriteConfigFile, EmptySectionsAreTheirCountAlone) {
    CContentsBuilder builder(&Doc());
    const std::string path = m_temp / "QNDATA.DAT";
    ASSERT_EQ(builder.CSetupBuilderBase::WriteConfigFile(path), 0);
    const std::vector<uint8_t> written = ReadFileBytes(path);
    // Guards the begin() + 8 range below against a shorter file.
    ASSERT_GT(written.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 8), std::vector<uint8_t>(8, 0))
        << "includes, archive files, external files and screens: a zero count each";
    CContentsBuilder reader(&Doc());
    int64_t times[2] = {};
    ReadConfigFile(written, reader, times);
    EXPECT_EQ(reader.m_Packages.GetCount(), 0u);
    EXPECT_EQ(reader.m_SetupLanguages.GetCount(), 0u);
}

TEST_F(WriteConfigFile, AFileThatCannotBeWrittenEndsTheBuildWithItsReason) {
    CContentsBuilder builder(&Doc());
    const std::string unreachable = m_temp / "no-folder/QNDATA.DAT";
    EXPECT_EQ(builder.CSetupBuilderBase::WriteConfigFile(unreachable), 3010);
    // A failed open reports the path alone, while a failed write further down shares number 3010
    // but adds the system's reason in brackets.
    EXPECT_EQ(builder.LastLine(), "Error 3010: Failed to open config file for writing: " + unreachable);

    // A full disk: writes beyond a small size limit fail.
    FillProject();
    std::vector<uint8_t> copy;
    CSetupBuilderBase::SaveDocumentCopy(copy, Doc());
    builder.LoadDocumentCopy(copy);
    const std::string path = m_temp / "QNDATA.DAT";
    // Declared outside the block so that the limit object is destroyed before the expectations
    // run.
    int result = 0;
    {
        const FileSizeLimit limit(64);
        result = builder.CSetupBuilderBase::WriteConfigFile(path);
    }
    EXPECT_EQ(result, 3010);
    EXPECT_EQ(builder.LastLine(), "Error 3010: Failed to write config file: " + path + " (File too large)");
    EXPECT_FALSE(FileExists(path)) << "no cut-off file is left";
}

TEST(CalculatePackageSizes, EachPackageCountsTheFilesThatNameIt) {
    CContentsBuilder builder;
    EXPECT_EQ(builder.CSetupBuilderBase::CalculatePackageSizes(), 0);
    EXPECT_TRUE(builder.m_lines.empty()) << "no packages, no work";

    for (const char* name : {"Core", "Docs", "Unused"}) {
        // The starting size of 99 shows that the step replaces old sizes instead of adding to
        // them: Unused, named by no file, must end at 0.
        auto* package = new CVRKPackage;
        package->m_strID = name;
        package->m_nSize = 99;
        builder.m_Packages.AddTail(package);
    }
    // Core gets 5000000000 + 10 = 5000000010, which doesn't fit in 32 bits. Docs gets 10 + 7 = 17
    // from both lists, and the file naming "docs" counts for no package.
    struct File {
        CObjectList<CSetupFileData>* list;
        uint64_t size;
        std::vector<std::string> packages;
    } files[] = {
        {&builder.m_ArchiveFiles, 5000000000ull, {"Core"}},
        {&builder.m_ArchiveFiles, 10, {"Core", "Docs"}},
        {&builder.m_ExternalFiles, 7, {"Docs"}},
        {&builder.m_ExternalFiles, 1000, {"docs"}},
    };
    for (const File& f : files) {
        auto* file = new CSetupFileData;
        file->Size = f.size;
        file->Packages = f.packages;
        f.list->AddTail(file);
    }
    ASSERT_EQ(builder.CSetupBuilderBase::CalculatePackageSizes(), 0);
    EXPECT_EQ(builder.m_Packages[0]->m_nSize, 5000000010);
    EXPECT_EQ(builder.m_Packages[1]->m_nSize, 17) << "names match exactly";
    EXPECT_EQ(builder.m_Packages[2]->m_nSize, 0);
    EXPECT_EQ(builder.m_lines, (std::vector<std::string>{"Calculating package sizes..."}));

    // Polls made by the earlier calls are already counted, so the threshold is set relative to
    // them: the second poll of this run is the first one answered with cancel.
    builder.m_cancelAfterPolls = builder.m_polls + 2;
    EXPECT_EQ(builder.CSetupBuilderBase::CalculatePackageSizes(), 1000);
    EXPECT_EQ(builder.GetErrorCount(), 1);
}

} // namespace
