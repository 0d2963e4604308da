#include "builder/SetupArchive.h"

#include "builder/tests/RecordingBuilder.h"
#include "platform/FileFind.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

TEST(SetupArchive, HeadFileAppends) {
    CTempFolder tmp;
    CSetupArchive archive;
    archive.m_strSetupFilePath = tmp.Write("QNDATA.ARC", "old contents");
    ASSERT_EQ(archive.Open(), 0);
    EXPECT_EQ(ReadFileText(archive.m_strSetupFilePath), "") << "Open starts the head file empty";

    tmp.Write("thousand.bin", std::string(1000, 'x'));
    ASSERT_EQ(archive.AppendFileToHeader(tmp / "thousand.bin"), 0);
    ASSERT_EQ(archive.AppendFileToHeader(tmp.Write("empty.bin")), 0);
    uint64_t offset = 99;
    ASSERT_EQ(archive.AppendBytesToHeader("tail", 4, &offset), 0);
    EXPECT_EQ(offset, 1000u);
    EXPECT_EQ(ReadFileText(archive.m_strSetupFilePath), std::string(1000, 'x') + "tail");

    EXPECT_EQ(archive.AppendFileToHeader(tmp / "missing.bin"), 1);
    archive.m_strSetupFilePath = tmp / "gone/QNDATA.ARC";
    EXPECT_EQ(archive.AppendBytesToHeader("x", 1, &offset), 1);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(archive.Open(), 1);
}

TEST(SetupArchive, TempFolderAndNumberedFiles) {
    const std::pair<const char*, const char*> rows[] = {
        {"/tmp/build\\", "/tmp/build"}, {"/tmp/build/", "/tmp/build"}, {"/tmp/build", "/tmp/build"}};
    for (auto [given, stored] : rows) {
        CSetupArchive archive;
        archive.SetTempFolder(given);
        EXPECT_EQ(archive.GetTempFolder(), stored) << given;
    }

    CTempFolder tmp;
    CSetupArchive archive;
    archive.SetTempFolder(tmp.Path());
    archive.DeleteTempFiles(); // no list: nothing happens
    CObjectList<CSetupFileData> files;
    for (int i = 0; i < 3; ++i)
        files.AddTail(new CSetupFileData);
    archive.m_pArchiveFiles = &files;
    archive.m_strConfigFilePath = tmp.Write("QNDATA.DAT", "config");
    const std::vector<std::string> images = {tmp.Write("image0.bmp", "image")};
    archive.m_pImageFiles = &images;
    for (int n = 0; n < 4; ++n)
        tmp.Write("tmp" + std::to_string(n) + ".tmp", "data");
    archive.DeleteTempFiles();
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(FileExists(tmp / ("tmp" + std::to_string(n) + ".tmp"))) << n;
    EXPECT_TRUE(FileExists(tmp / "tmp3.tmp")) << "not a file of this list";
    EXPECT_FALSE(FileExists(tmp / "QNDATA.DAT"));
    EXPECT_FALSE(FileExists(images[0])) << "converted images";
}

TEST(SetupArchive, SegmentNamesAndSizes) {
    EXPECT_EQ(SegmentFileName("setup.exe", 2), "setup.2");
    EXPECT_EQ(SegmentFileName("my.setup.exe", 12), "my.setup.12");
    EXPECT_EQ(SegmentFileName("setup", 3), "setup.3");
    struct Row {
        const char* name;
        bool segment;
    };
    const Row rows[] = {{"setup.2", true},         {"setup.99", true},   {"SETUP.7", true},   {"setup.db", false},
                        {"setup.exe", false},      {"setup.", false},    {"setup.2a", false}, {"setupx.2", false},
                        {"setup.2.tmp", false},    {"setup.120", false}, {"setup.2024", false},
                        {"setup.1", false},        {"setup.02", false},  {"setup", false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsSegmentOfSetup("setup.exe", row.name), row.segment) << row.name;

    struct Mode {
        int32_t mode;
        uint64_t custom;
        int32_t unit;
        uint64_t size;
    };
    const Mode modes[] = {{0, 5, 0, 0},          {1, 5, 0, 777},        {2, 5, 0, 681574400}, {3, 5, 0, 737148928},
                          {4, 5, 0, 2000000000}, {5, 5, 0, 5},          {5, 5, 1, 5120},      {5, 5, 2, 5242880},
                          {5, 0, 2, 0},          {6, 5, 0, 0}};
    for (const Mode& m : modes)
        EXPECT_EQ(SegmentSizeForMode(m.mode, m.custom, m.unit, 777), m.size) << m.mode << " " << m.unit;

    uint32_t low = 7;
    EXPECT_TRUE(SizeFitsIn32Bits(0xFFFFFFFFull, low));
    EXPECT_EQ(low, 0xFFFFFFFFu);
    EXPECT_FALSE(SizeFitsIn32Bits(0x100000000ull, low));
    EXPECT_EQ(low, 0xFFFFFFFFu);
}
