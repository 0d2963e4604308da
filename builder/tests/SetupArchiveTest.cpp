/*
 * Checks how a setup's files are written, named and replaced on disk. The first tests drive the
 * archive object directly: appending to the head file, deleting temp files, and the pure functions
 * for segment names and sizes. The later ones put an old set in an output folder, then run a whole
 * build over it in a fixed order: a head, stored data, AddFiles, then CommitOutputFiles, which
 * decides whether the new set replaces the old one. They judge the result by the folder's names
 * and bytes and by the lines the recording builder kept. Tests that touch the disk use temp
 * folders of their own, so no state passes between them.
 */
#include "builder/SetupArchive.h"

#include "builder/tests/ArchiveFixture.h"
#include "builder/tests/OldSetupFixture.h"
#include "builder/tests/RecordingBuilder.h"
#include "platform/FileFind.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

// Open empties the head file, and each append then adds at its end. Success is 0 and failure is 1,
// both for a source file that is missing and for a head file that cannot be opened.
TEST(SetupArchive, HeadFileAppends) {
    CTempFolder tmp;
    CSetupArchive archive;
    archive.m_strSetupFilePath = tmp.Write("QNDATA.ARC", "old contents");
    ASSERT_EQ(archive.Open(), 0);
    EXPECT_EQ(ReadFileText(archive.m_strSetupFilePath), "") << "Open starts the head file empty";

    tmp.Write("thousand.bin", std::string(1000, 'x'));
    ASSERT_EQ(archive.AppendFileToHeader(tmp / "thousand.bin"), 0);
    // An empty file is a valid append that adds no bytes, so the tail below still starts at 1000.
    ASSERT_EQ(archive.AppendFileToHeader(tmp.Write("empty.bin")), 0);
    // Starts at a value no append here could report, so the check of 1000 proves that the call
    // wrote the offset.
    uint64_t offset = 99;
    ASSERT_EQ(archive.AppendBytesToHeader("tail", 4, &offset), 0);
    EXPECT_EQ(offset, 1000u);
    EXPECT_EQ(ReadFileText(archive.m_strSetupFilePath), std::string(1000, 'x') + "tail");

    EXPECT_EQ(archive.AppendFileToHeader(tmp / "missing.bin"), 1);
    // The folder "gone" is never made, so the head file cannot be created there. A failed append
    // still writes the offset, setting it back from 1000 to 0.
    archive.m_strSetupFilePath = tmp / "gone/QNDATA.ARC";
    EXPECT_EQ(archive.AppendBytesToHeader("x", 1, &offset), 1);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(archive.Open(), 1);
}

TEST(SetupArchive, TempFolderAndNumberedFiles) {
    // One trailing separator of either kind is dropped, so a file name can be joined to the stored
    // folder with a single slash.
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
    // Temp files are found by position in the list, not by scanning the folder: three entries
    // stand for tmp0.tmp to tmp2.tmp. The fourth file is there to show that the count bounds the
    // deletion.
    for (int n = 0; n < 4; ++n)
        tmp.Write("tmp" + std::to_string(n) + ".tmp", "data");
    archive.DeleteTempFiles();
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(FileExists(tmp / ("tmp" + std::to_string(n) + ".tmp"))) << n;
    EXPECT_TRUE(FileExists(tmp / "tmp3.tmp")) << "not a file of this list";
    EXPECT_FALSE(FileExists(tmp / "QNDATA.DAT"));
    EXPECT_FALSE(FileExists(images[0])) << "converted images";
}

// The number replaces only the last extension, so "my.setup.exe" keeps its inner dot, and a name
// without an extension simply gains one.
TEST(SetupArchive, SegmentNamesAndSizes) {
    EXPECT_EQ(SegmentFileName("setup.exe", 2), "setup.2");
    EXPECT_EQ(SegmentFileName("my.setup.exe", 12), "my.setup.12");
    EXPECT_EQ(SegmentFileName("setup", 3), "setup.3");
    EXPECT_EQ(SegmentFileName("setup.exe", 127), "setup.127");
    // Every name the writer gives, however many digits its number has, and nothing else: on
    // this system another letter case is another file, a user's.
    struct Row {
        const char* name;
        bool segment;
    };
    // Numbering starts at 2 because the setup itself is the first file, so ".1" is no segment.
    // Leading zeros, signs and spaces are refused, since the writer never produces them.
    // 2147483647 is the largest 32-bit signed number; one more must be refused rather than wrap
    // round.
    const Row rows[] = {{"setup.2", true},           {"setup.99", true},         {"setup.100", true},
                        {"setup.120", true},         {"setup.2024", true},       {"setup.2147483647", true},
                        {"SETUP.7", false},          {"Setup.100", false},       {"setup.db", false},
                        {"setup.exe", false},        {"setup.", false},          {"setup.2a", false},
                        {"setupx.2", false},         {"setup.2.tmp", false},     {"setup.1", false},
                        {"setup.02", false},         {"setup.0100", false},      {"setup.-2", false},
                        {"setup.+2", false},         {"setup. 2", false},        {"setup.2147483648", false},
                        {"setup", false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsSegmentOfSetup("setup.exe", row.name), row.segment) << row.name;

    struct Mode {
        int32_t mode;
        uint64_t custom;
        int32_t unit;
        uint64_t size;
    };
    // Only mode 5 uses the custom size, multiplied by 1024 once per unit step: 5 gives 5, then 5 *
    // 1024 = 5120, then 5 * 1024 * 1024 = 5242880. Mode 1 returns the last argument, 777 here.
    // Modes 0 and 6 give 0, and modes 2 to 4 give fixed sizes whatever the custom value is.
    const Mode modes[] = {{0, 5, 0, 0},          {1, 5, 0, 777},        {2, 5, 0, 681574400}, {3, 5, 0, 737148928},
                          {4, 5, 0, 2000000000}, {5, 5, 0, 5},          {5, 5, 1, 5120},      {5, 5, 2, 5242880},
                          {5, 0, 2, 0},          {6, 5, 0, 0}};
    for (const Mode& m : modes)
        EXPECT_EQ(SegmentSizeForMode(m.mode, m.custom, m.unit, 777), m.size) << m.mode << " " << m.unit;

    // Starts at 7 so that the first check proves a write. The size one past the limit must not
    // leave its truncated low half, which would be 0.
    uint32_t low = 7;
    EXPECT_TRUE(SizeFitsIn32Bits(0xFFFFFFFFull, low));
    EXPECT_EQ(low, 0xFFFFFFFFu);
    EXPECT_FALSE(SizeFitsIn32Bits(0x100000000ull, low));
    EXPECT_EQ(low, 0xFFFFFFFFu);
}

// A setup of 126 files (the setup and its segments up to ".126") built again as one file, as 99
// and as 127: none of the old set is left, and afterwards the folder holds exactly the new set, byte for byte, and the user's
// files beside it, whatever their names look like; every old segment is said to go.
TEST(SetupArchive, ARebuiltSetupLeavesExactlyItsOwnSetOfFiles) {
    // Fewer files than the old 126 must leave no old segment behind, while 127 also needs one name
    // that the old set never had.
    for (const int files : {1, 99, 127}) {
        SCOPED_TRACE("rebuilt as " + std::to_string(files) + " files");
        ArchiveRun run;
        const std::string out = run.folder.MakeFolder("out");
        ASSERT_EQ(BuildOldSet(out, "sample_setup.exe", 126).files.size(), 126u);
        const std::vector<std::string> users = {"SAMPLE_SETUP.9", "Sample_Setup.100", "sample_setup.0127",
                                                "sample_setup.1", "sample_setup.128a", "sample_setup.db"};
        for (const std::string& name : users)
            run.folder.Write("out/" + name, "the user's");

        const std::vector<uint8_t> head = ReadFileBytes(run.Head(60));
        // Sized so that the last file is half full. For 99 files the data is 60 * 98 - 30 = 5850
        // bytes; with the head of 60 that makes 5910, which is 98 files of 60 and one of 30.
        const CSetupFileData& data = run.AddStored("data", files == 1 ? 30 : size_t(60 * (files - 1) - 30));
        ASSERT_EQ(run.archive.AddFiles(out, "sample_setup.exe", files == 1 ? 0 : 60), 0);
        ASSERT_TRUE(run.archive.CommitOutputFiles()) << run.builder.LastLine();

        std::vector<std::string> expected = users;
        // Contents are gathered in segment number order, as joining them needs. The names are
        // sorted as text further down, where ".10" comes before ".2", so that order could not be
        // used here.
        std::vector<std::vector<uint8_t>> outputs = {ReadFileBytes(out + "/sample_setup.exe")};
        expected.push_back("sample_setup.exe");
        for (int n = 2; n <= files; ++n) {
            expected.push_back(SegmentFileName("sample_setup.exe", n));
            outputs.push_back(ReadFileBytes(out + "/" + expected.back()));
        }
        std::vector<std::string> names = run.OutputNames();
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        EXPECT_TRUE(Joined(outputs) == Joined({head, ReadFileBytes(data.ArchiveSourcePath)}));
        for (const std::string& name : users) {
            EXPECT_EQ(ReadFileText(out + "/" + name), "the user's") << name;
            EXPECT_FALSE(run.builder.HasLine("> Deleting existing archive segment: " + out + "/" + name)) << name;
        }
        // Every old segment is announced, even one whose name the new set uses again.
        for (int n = 2; n <= 126; ++n)
            EXPECT_TRUE(run.builder.HasLine("> Deleting existing archive segment: " + out + "/" +
                                            SegmentFileName("sample_setup.exe", n)))
                << n;
    }
}

// The old setup's segments are the run its setup reads: ".2" on, up to the first missing number,
// ending after the first one shorter than ".2". Sizes are in bytes; 0 stands for a folder.
TEST(SetupArchive, OldSegmentsAreTheRunTheSetupReads) {
    struct Row {
        const char* why;
        std::vector<std::pair<std::string, int>> files;
        std::vector<std::string> run;
    };
    // A folder at a segment's name ends the run just as a missing number does. A run that does not
    // start at ".2" is empty, whatever follows. A shorter segment still belongs to the run: with
    // sizes 9, 4, 9 the run takes ".2" and ".3" and leaves ".4".
    const Row rows[] = {
        {"a whole run", {{"setup.2", 9}, {"setup.3", 9}, {"setup.4", 9}}, {"setup.2", "setup.3", "setup.4"}},
        {"the last shorter", {{"setup.2", 9}, {"setup.3", 9}, {"setup.4", 2}}, {"setup.2", "setup.3", "setup.4"}},
        {"a gap", {{"setup.2", 9}, {"setup.3", 9}, {"setup.5", 9}}, {"setup.2", "setup.3"}},
        {"a shorter one before the last", {{"setup.2", 9}, {"setup.3", 4}, {"setup.4", 9}}, {"setup.2", "setup.3"}},
        {"no first segment", {{"setup.3", 9}, {"setup.4", 9}}, {}},
        {"another letter case", {{"Setup.2", 9}, {"setup.3", 9}}, {}},
        {"a folder in the run", {{"setup.2", 9}, {"setup.3", 0}, {"setup.4", 9}}, {"setup.2"}},
        {"a user's files past the run",
         {{"setup.2", 9}, {"setup.3", 9}, {"setup.7", 9}, {"setup.2024", 9}, {"setup.02", 9}},
         {"setup.2", "setup.3"}},
        {"no segments", {{"setup.exe", 9}, {"setup.db", 9}}, {}},
    };
    for (const Row& row : rows) {
        CTempFolder tmp;
        for (const auto& [name, size] : row.files)
            size == 0 ? (void)tmp.MakeFolder(name) : (void)tmp.Write(name, std::string(size_t(size), 'x'));
        // The result is compared unsorted, so the run must come back as bare names in number
        // order.
        EXPECT_EQ(OldSegmentRun(tmp.Path(), "setup.exe"), row.run) << row.why;
    }
}

// A user's file named like a segment but outside the old run (past a gap in the numbers) is kept
// by a build of the setup with segments and by one without, and is never said to go.
TEST(SetupArchive, AUsersFileBesideTheOldRunIsKept) {
    struct Row {
        int oldSegments;
        const char* users;
    };
    // The numbers leave a gap after each old set: 100 is missing before ".120" and ".2024", and 5
    // before ".7". The new sets have at most three files, so they never need the user's name.
    const Row rows[] = {{99, "sample_setup.2024"}, {99, "sample_setup.120"}, {4, "sample_setup.7"}};
    for (const Row& row : rows)
        for (const int files : {1, 3}) {
            SCOPED_TRACE(std::string(row.users) + " beside segments up to " + std::to_string(row.oldSegments) +
                         ", rebuilt as " + std::to_string(files) + " files");
            ArchiveRun run;
            const std::string out = run.folder.MakeFolder("out");
            ASSERT_EQ(BuildOldSet(out, "sample_setup.exe", row.oldSegments).files.size(), size_t(row.oldSegments));
            run.folder.Write("out/" + std::string(row.users), "the user's");

            run.Head(60);
            run.AddStored("data", files == 1 ? 30 : size_t(60 * (files - 1) - 30));
            ASSERT_EQ(run.archive.AddFiles(out, "sample_setup.exe", files == 1 ? 0 : 60), 0);
            ASSERT_TRUE(run.archive.CommitOutputFiles()) << run.builder.LastLine();

            std::vector<std::string> expected = {row.users, "sample_setup.exe"};
            for (int n = 2; n <= files; ++n)
                expected.push_back(SegmentFileName("sample_setup.exe", n));
            std::vector<std::string> names = run.OutputNames();
            std::sort(names.begin(), names.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names, expected);
            EXPECT_EQ(ReadFileText(out + "/" + row.users), "the user's");
            EXPECT_FALSE(run.builder.HasLine("> Deleting existing archive segment: " + out + "/" + row.users));
            // The count includes the setup itself, so it is also the number of the last old
            // segment. Its line shows that the old run was followed to its end.
            EXPECT_TRUE(run.builder.HasLine("> Deleting existing archive segment: " + out + "/" +
                                            SegmentFileName("sample_setup.exe", row.oldSegments)));
        }
}

// A new set that needs the name of a user's file past the old run is refused by that name: the
// user's file and the whole old set stay.
TEST(SetupArchive, ANewSegmentNeverTakesTheNameOfAUsersFile) {
    ArchiveRun run;
    const std::string out = run.folder.MakeFolder("out");
    ASSERT_EQ(BuildOldSet(out, "sample_setup.exe", 4).files.size(), 4u);
    // The bytes are kept because a list of names alone would not show an overwritten setup.
    const std::vector<uint8_t> oldSetup = ReadFileBytes(out + "/sample_setup.exe");
    run.folder.Write("out/sample_setup.7", "the user's");
    std::vector<std::string> before = run.OutputNames();
    std::sort(before.begin(), before.end());

    run.Head(60);
    // 330 bytes of data after a head of 60 make 390, which is six files of 60 and one of 30. The
    // seventh file is the one that needs the user's name.
    run.AddStored("data", 60 * 6 - 30);
    // AddFiles still succeeds here; the clash is reported only by the commit.
    ASSERT_EQ(run.archive.AddFiles(out, "sample_setup.exe", 60), 0);
    EXPECT_FALSE(run.archive.CommitOutputFiles());
    EXPECT_TRUE(run.builder.LastLine().starts_with("Error 3020: Error adding file to archive: " + out +
                                                   "/sample_setup.7 ("))
        << run.builder.LastLine();
    EXPECT_TRUE(run.builder.LastLine().ends_with(
        "(a file that is not part of the old setup stands at this name and is kept; move it away and build again)"));
    // The folder is compared only after the discard, when it must hold the same names as before
    // the build.
    run.archive.DiscardOutputFiles();
    std::vector<std::string> after = run.OutputNames();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadFileText(out + "/sample_setup.7"), "the user's");
    EXPECT_TRUE(ReadFileBytes(out + "/sample_setup.exe") == oldSetup);
}
