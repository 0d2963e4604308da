/*
 * Exercises the step that writes the setup: the head, the dependency files and the listed files
 * are joined into one stream and cut at the segment size into setup.exe, setup.2 and so on.
 * AddFiles claims the setup with a lock file and writes under temporary names; CommitOutputFiles
 * then puts the files in place and DiscardOutputFiles drops them, and both give up the claim. The
 * tests check sizes, names and joined bytes, and that a failed or cancelled build leaves the old
 * setup as it was. Some go through BuildSetupExecutable, which checks folder, free space and
 * segment size first.
 */
#include "builder/tests/ArchiveFixture.h"
#include "builder/tests/OldSetupFixture.h"

#include "platform/TextCase.h"
#include "testsupport/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// A missing file gives the largest value instead of 0, so it cannot pass for an empty file or
// match an expected size.
uint64_t FileSize(const std::string& path) {
    CFindData found;
    return GetFindData(path, found) ? found.size : UINT64_MAX;
}

} // namespace

// Each case: the head size, the segment size, the stored files, and the sizes of the output
// files that result (the setup file first).
TEST(SetupArchiveDataRegion, FilesAreSplitExactlyAtTheSegmentSize) {
    struct Case {
        const char* why;
        size_t head;
        uint64_t segment;
        std::vector<size_t> files;
        std::vector<uint64_t> outputs;
    };
    // First case traced: the head leaves 40 of 100 bytes, the 30-byte file leaves 10, and the
    // 70-byte file fills those and puts its other 60 in setup.2. A segment size of 0 means one
    // file: 60 + 30 + 70 + 500 = 660.
    const Case cases[] = {
        {"the second file completes the setup file and goes on in the next", 60, 100, {30, 70}, {100, 60}},
        {"a file that exactly fills the segment opens no new one", 60, 100, {40}, {100}},
        {"twice the segment size beyond the first fills two more and no third", 60, 100, {240}, {100, 100, 100}},
        {"smallest segments: the setup file holds only the head", 60, 60, {30, 70}, {60, 60, 40}},
        {"an empty file adds nothing", 60, 100, {0, 40, 0}, {100}},
        {"no segments", 60, 0, {30, 70, 500}, {660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ArchiveRun run;
        // Collects the expected stream in writing order, the head first and then the files as
        // listed.
        std::vector<std::vector<uint8_t>> parts = {ReadFileBytes(run.Head(c.head))};
        for (size_t i = 0; i < c.files.size(); ++i) {
            const CSetupFileData& entry = run.AddStored("f" + std::to_string(i), c.files[i]);
            parts.push_back(ReadFileBytes(entry.ArchiveSourcePath));
        }
        run.folder.MakeFolder("out");
        ASSERT_EQ(run.archive.AddFiles(run.folder / "out", "setup.exe", c.segment), 0);
        std::vector<std::string> names = {"setup.exe"};
        // Numbering starts at 2 because the setup file counts as the first: three outputs are
        // setup.exe, setup.2 and setup.3.
        for (size_t i = 2; i <= c.outputs.size(); ++i)
            names.push_back("setup." + std::to_string(i));
        EXPECT_EQ(run.builder.GetCreatedSetupFiles(), names);
        // Written under temporary names of the build's own, beside the claim on the setup.
        std::vector<std::string> staged;
        // The lock file is still there because nothing has been committed yet. It is left out, so
        // what remains must be one temporary file per output.
        for (const std::string& name : run.OutputNames())
            if (name != ".setup.exe.vrklock")
                staged.push_back(name);
        ASSERT_EQ(staged.size(), c.outputs.size());
        for (size_t i = 0; i < staged.size(); ++i)
            EXPECT_TRUE(staged[i].ends_with(".vrkpart")) << staged[i];
        // The final name must not exist before the commit, or a half-written setup could be taken
        // for a finished one.
        EXPECT_FALSE(FileExists(run.folder / "out/setup.exe"));
        ASSERT_TRUE(run.archive.CommitOutputFiles());
        std::vector<std::vector<uint8_t>> outputs;
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(FileSize(run.folder / ("out/" + names[i])), c.outputs[i]) << names[i];
            outputs.push_back(ReadFileBytes(run.folder / ("out/" + names[i])));
        }
        std::vector<std::string> sorted = names;
        // Matches the order of OutputNames, which disregards letter case. For three outputs that
        // is setup.2, setup.3, setup.exe.
        std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return Latin1UpperCase(a) < Latin1UpperCase(b);
        });
        // An exact match also shows that the commit removed the lock file and the temporary names.
        EXPECT_EQ(run.OutputNames(), sorted);
        EXPECT_TRUE(Joined(outputs) == Joined(parts)) << "joined, the files are the head and the data region";
    }
}

TEST(SetupArchiveDataRegion, DependencyFilesComeFirst) {
    ArchiveRun run;
    const std::string head = run.Head(10);
    const CSetupFileData& entry = run.AddStored("data.bin", 20);
    const std::string dll = run.folder.Write("dep/helper.dll", "0123456789");
    auto* module = new CSetupDependency;
    auto* file = new CDependencyFile(dll);
    // CompressFiles normally fills in the path and sizes; this test skips that step and sets them
    // by hand.
    file->LocatedPath = dll;
    file->Size = file->StoredSize = 10;
    module->SupportFiles.AddTail(file);
    run.builder.m_ProjectData.DependencyModules.AddTail(module);
    run.folder.MakeFolder("out");
    // The folder is given with a closing separator here and without one in other tests; both forms
    // must work.
    ASSERT_EQ(run.archive.AddFiles(run.folder / "out/", "setup.exe", 0), 0);
    ASSERT_TRUE(run.archive.CommitOutputFiles());
    EXPECT_TRUE(ReadFileBytes(run.folder / "out/setup.exe") ==
                Joined({ReadFileBytes(head), ReadFileBytes(dll), ReadFileBytes(entry.ArchiveSourcePath)}));
    EXPECT_TRUE(run.builder.HasLine("> Adding dependency file: " + dll));
    EXPECT_TRUE(run.builder.HasLine("> Adding file: " + entry.FullName));
}

// The old set is setup.exe and setup.2 to setup.99, while the new one needs two files. The commit
// has to clear the surplus segments without touching files that merely have similar names.
TEST(SetupArchiveDataRegion, CommitReplacesTheOldSetupAndOnlyItsSegments) {
    ArchiveRun run;
    run.Head(60);
    run.AddStored("a", 30);
    run.AddStored("b", 70);
    const std::string out = run.folder.MakeFolder("out");
    ASSERT_EQ(BuildOldSet(out, "setup.exe", 99).files.size(), 99u);
    // Kept to prove below that AddFiles changes neither end of the old set before the commit.
    const std::vector<uint8_t> oldSetup = ReadFileBytes(out + "/setup.exe");
    const std::vector<uint8_t> oldLast = ReadFileBytes(out + "/setup.99");
    // A user's files that only look like segments: past the run of the old set (".100" is
    // missing), in another letter case, or not a number the writer gives.
    run.folder.Write("out/setup.2024", "keep");
    run.folder.Write("out/setup.120", "keep");
    run.folder.Write("out/Setup.2024", "keep");
    run.folder.Write("out/setup.0120", "keep");
    run.folder.Write("out/setup.db", "keep");
    run.folder.Write("out/SETUP.7a", "keep");
    run.folder.Write("out/other.2", "keep");

    ASSERT_EQ(run.archive.AddFiles(out, "setup.exe", 100), 0);
    EXPECT_TRUE(ReadFileBytes(out + "/setup.exe") == oldSetup) << "untouched until the build has succeeded";
    EXPECT_TRUE(ReadFileBytes(out + "/setup.99") == oldLast);
    // 60 + 30 + 70 = 160 bytes at a segment size of 100 make one file of 100 and one of 60.
    EXPECT_EQ(FileSize(run.archive.GetStagedSetupPath()), 100u);

    ASSERT_TRUE(run.archive.CommitOutputFiles());
    // The setup.2 listed here is the new segment, 60 bytes long; setup.3 to setup.99 are gone.
    EXPECT_EQ(run.OutputNames(), (std::vector<std::string>{"other.2", "setup.0120", "setup.120", "setup.2",
                                                           "Setup.2024", "setup.2024", "SETUP.7a", "setup.db",
                                                           "setup.exe"}));
    EXPECT_EQ(FileSize(out + "/setup.exe"), 100u);
    EXPECT_EQ(FileSize(out + "/setup.2"), 60u);
    EXPECT_TRUE(run.builder.HasLine("> Deleting existing archive segment: " + out + "/setup.99"));
    for (const char* kept : {"setup.2024", "setup.120", "Setup.2024"})
        EXPECT_FALSE(run.builder.HasLine("> Deleting existing archive segment: " + out + "/" + kept)) << kept;
    EXPECT_EQ(ReadFileText(out + "/setup.2024"), "keep");
    EXPECT_FALSE(run.builder.HasLine("> Deleting existing archive segment: " + out + "/setup.db"));
}

// Each failure to put the setup in place names the files and says why.
TEST(SetupArchiveDataRegion, AnOutputThatCannotBeWrittenSaysWhy) {
    {
        ArchiveRun run;
        run.Head(60);
        const std::string out = run.folder / "no/such/out";
        // AddFiles does not create the folder, so the claim, its first step on disk, already
        // fails.
        ASSERT_EQ(run.archive.AddFiles(out, "setup.exe", 0), 3012);
        EXPECT_EQ(run.builder.LastLine(), "Error 3012: Failed to claim the setup for this build: " + out +
                                              "/setup.exe: the lock file " + out +
                                              "/.setup.exe.vrklock cannot be opened (No such file or directory)");
    }
    ArchiveRun run;
    run.Head(60);
    run.AddStored("a", 30);
    const std::string out = run.folder.MakeFolder("out");
    // Writing a file below it turns out/setup.exe into a folder. AddFiles still succeeds because
    // it writes under a temporary name; the clash shows when the commit moves the file into place.
    run.folder.Write("out/setup.exe/inside", "a folder holds the setup's name");
    ASSERT_EQ(run.archive.AddFiles(out, "setup.exe", 0), 0);
    // Taken before the commit, since the message is expected to name the temporary file along with
    // the final one.
    const std::string staged = run.archive.GetStagedSetupPath();
    EXPECT_FALSE(run.archive.CommitOutputFiles());
    EXPECT_EQ(run.builder.LastLine(), "Error 3020: Error adding file to archive: " + out + "/setup.exe (" + staged +
                                          ") (21: Is a directory)");
}

TEST(SetupArchiveDataRegion, ADataFileThatChangedSizeFailsAndLeavesNothing) {
    ArchiveRun run;
    run.Head(60);
    run.AddStored("a", 30);
    CSetupFileData& changed = run.AddStored("b", 70);
    // A compressed entry after it, whose numbered data file is still waiting.
    CSetupFileData& later = run.AddStored("c", 10);
    // Set by hand to what a compressed entry looks like after CompressFiles: marked as compressed,
    // with its data under the number of its place in the list, here 2 for the third entry.
    later.Compress = 1;
    later.ArchiveSourcePath = run.archive.TempDataFilePath(2);
    WriteFileBytes(later.ArchiveSourcePath, std::vector<uint8_t>(10, 1));
    // One byte more than the 70 recorded for the entry. A longer file has to fail as well, since
    // its extra byte would shift or cut the data that follows.
    WriteFileBytes(changed.ArchiveSourcePath, std::vector<uint8_t>(71, 2));
    const std::string out = run.folder.MakeFolder("out");
    run.folder.Write("out/setup.exe", "old setup");

    EXPECT_EQ(run.archive.AddFiles(out, "setup.exe", 100), 3039);
    EXPECT_EQ(run.builder.LastLine(), "Error 3039: Failed to read compressed file: " + changed.ArchiveSourcePath);
    EXPECT_EQ(run.OutputNames(), std::vector<std::string>{"setup.exe"}) << "no temporary output is left";
    EXPECT_EQ(ReadFileText(out + "/setup.exe"), "old setup");
    EXPECT_FALSE(FileExists(later.ArchiveSourcePath)) << "data files not yet added are deleted";
}

// The data region reaches the disk in large writes; a write refused there, whether while the
// data goes out or when the last of it is written at the end, fails the build with 3040 and
// leaves the old setup as it was.
TEST(SetupArchiveDataRegion, AFailedWriteIsReportedAndLeavesTheOldSetup) {
    // The small size makes 60 + 3000 + 5000 = 8060 bytes in all, for the write at the end; 3 MB is
    // for the write while data is still being added.
    for (size_t size : {size_t(3000), size_t(3 << 20)}) {
        SCOPED_TRACE(size);
        ArchiveRun run;
        run.Head(60);
        run.AddStored("a", size);
        run.AddStored("b", 5000);
        const std::string out = run.folder.MakeFolder("out");
        run.folder.Write("out/setup.exe", "old setup");

        int result = 0;
        {
            // Set after the old setup and the sources are written, and confined to this block, so
            // that it affects AddFiles alone.
            const FileSizeLimit limit(2000);
            result = run.archive.AddFiles(out, "setup.exe", 0);
        }

        EXPECT_EQ(result, 3040);
        // The message gives the final name of the setup, not the temporary one that was being
        // written.
        EXPECT_EQ(run.builder.LastLine(), "Error 3040: Could not write to archive file: " + out + "/setup.exe (File too large)");
        EXPECT_EQ(run.OutputNames(), std::vector<std::string>{"setup.exe"}) << "no temporary output is left";
        EXPECT_EQ(ReadFileText(out + "/setup.exe"), "old setup");
    }
}

TEST(SetupArchiveDataRegion, ACancelLeavesTheOldSetupUntouched) {
    // Different poll counts stop the build at different points. The stream of 401000 bytes would
    // need three files of at most 150000, so a late cancel may have more than one temporary file
    // to remove.
    for (int polls : {1, 2, 5}) {
        SCOPED_TRACE(polls);
        ArchiveRun run;
        run.Head(1000);
        run.AddStored("a", 200000);
        run.AddStored("b", 200000);
        const std::string out = run.folder.MakeFolder("out");
        run.folder.Write("out/setup.exe", "old setup");
        run.folder.Write("out/setup.2", "old segment");
        run.builder.m_cancelAfterPolls = polls;
        EXPECT_EQ(run.archive.AddFiles(out, "setup.exe", 150000), 1000);
        EXPECT_EQ(run.builder.LastLine(), "Error 1000: Build cancelled by user");
        // The exact list shows that the lock file is gone too, and the old segment stays because
        // surplus segments are deleted at the commit.
        EXPECT_EQ(run.OutputNames(), (std::vector<std::string>{"setup.2", "setup.exe"}));
        EXPECT_EQ(ReadFileText(out + "/setup.exe"), "old setup");
        EXPECT_EQ(ReadFileText(out + "/setup.2"), "old segment");
    }
}

TEST(SetupArchiveDataRegion, OutputFolderChecks) {
    struct Case {
        const char* folder;
        int result;
        const char* line;
    };
    // A network path needs both a server and a share. The first three lack one of them and are
    // refused as malformed; the last is well formed and fails when the folder is to be created.
    // The messages show the folder with its single closing separator added.
    const Case cases[] = {
        {"\\\\server", 3030, "Error 3030: Invalid output folder: \\\\server\\"},
        {"\\\\server\\", 3030, "Error 3030: Invalid output folder: \\\\server\\"},
        {"\\\\\\share", 3030, "Error 3030: Invalid output folder: \\\\\\share\\"},
        {"\\\\server\\share\\setups", 3031, "Error 3031: Failed to create output folder: \\\\server\\share\\setups\\"},
    };
    for (const Case& c : cases) {
        ArchiveRun run;
        run.config.OutputFolder = c.folder;
        // No head file was made for this run: the folder is checked before the head is needed.
        EXPECT_EQ(run.builder.CSetupBuilderBase::BuildSetupExecutable(&run.archive, 10), c.result) << c.folder;
        EXPECT_EQ(run.builder.LastLine(), c.line);
    }
}

TEST(SetupArchiveDataRegion, NotEnoughFreeSpace) {
    ArchiveRun run;
    run.Head(1000);
    // With the head this needs 1000 + 1233567 = 1,234,567 bytes, one more than the query below
    // reports as free.
    run.AddStored("a", 1233567);
    run.config.OutputFolder = run.folder / "out//";
    // Stands in for the system's answer, so the test does not depend on the real disk. A return of
    // 0 means the byte count is valid.
    run.archive.SetFreeSpaceQuery([](const std::string&, uint64_t& bytes) {
        bytes = 1234566;
        return 0;
    });
    EXPECT_EQ(run.builder.CSetupBuilderBase::BuildSetupExecutable(&run.archive, 1000), 3035);
    // The drive is named as the folder asked, without the separator the folder is stored with.
    EXPECT_EQ(run.builder.LastLine(),
              "Error 3035: There is not enough free space on the drive: " +
                  run.folder / "out Required: 1,234,567 bytes - Available: 1,234,566 bytes");
    EXPECT_EQ(run.config.OutputFolder, run.folder / "out\\") << "the folder ends with exactly one separator";
    // The check comes before any output, so not even a lock file is left.
    EXPECT_TRUE(run.OutputNames().empty());

    // A result other than 0 means the free space is unknown, which is an error of its own and not
    // treated as a full disk.
    run.archive.SetFreeSpaceQuery([](const std::string&, uint64_t&) { return 1; });
    EXPECT_EQ(run.builder.CSetupBuilderBase::BuildSetupExecutable(&run.archive, 1000), 3033);
    EXPECT_EQ(run.builder.LastLine(),
              "Error 3033: Could not determine amount of free space on drive: " +
                  run.folder / "out");
}

// The setup file has to hold the whole head, so a segment smaller than that cannot be used. The
// first run has a size that is large enough and must stay as set; the second has one that must be
// raised.
TEST(SetupArchiveDataRegion, ASegmentSizeBelowTheHeadIsRaisedToIt) {
    ArchiveRun run;
    run.Head(120);
    run.AddStored("a", 200);
    run.config.SegmentSizeMode = CBuildConfig::SEGMENTS_CUSTOM;
    run.config.CustomSegSize = 1;
    run.config.CustomSegSizeMode = 1; // 1 KB: more than the head, kept
    ASSERT_EQ(run.builder.CSetupBuilderBase::BuildSetupExecutable(&run.archive, 120), 0);
    EXPECT_EQ(run.config.CustomSegSize, 1u);
    EXPECT_EQ(run.builder.GetWarningCount(), 0);

    ArchiveRun small;
    small.Head(120);
    small.AddStored("a", 200);
    small.config.SegmentSizeMode = CBuildConfig::SEGMENTS_CUSTOM;
    // 100 bytes, as mode 0 counts in bytes, against a head of 120.
    small.config.CustomSegSize = 100;
    small.config.CustomSegSizeMode = 0;
    ASSERT_EQ(small.builder.CSetupBuilderBase::BuildSetupExecutable(&small.archive, 120), 0);
    EXPECT_TRUE(small.builder.HasLine("Warning 7003: Custom output file segment size smaller than space needed for "
                                      "primer file(s) and setup executable. Output file segment size has been "
                                      "increased to: 120 bytes"));
    // The raised size is written back to the settings in bytes, so the configuration agrees with
    // the files produced.
    EXPECT_EQ(small.config.SegmentSizeMode, 5);
    EXPECT_EQ(small.config.CustomSegSize, 120u);
    EXPECT_EQ(small.config.CustomSegSizeMode, 0);
    ASSERT_TRUE(small.archive.CommitOutputFiles());
    // 120 + 200 = 320 bytes at 120 each make 120, 120 and 80. The setup file holds the head and
    // nothing more.
    EXPECT_EQ(small.OutputNames(), (std::vector<std::string>{"setup.2", "setup.3", "setup.exe"}));
    EXPECT_EQ(FileSize(small.folder / "out/setup.exe"), 120u);
    EXPECT_EQ(FileSize(small.folder / "out/setup.3"), 80u);
}

// Two builds of one setup at once: the second is refused while the first writes, names the
// setup, and touches none of the first one's staged files; once the first has committed (or
// discarded) its files, the setup can be built again.
TEST(SetupArchiveDataRegion, ASecondBuildOfTheSameSetupIsRefusedWhileTheFirstWrites) {
    ArchiveRun first;
    first.Head(60);
    first.AddStored("a", 30);
    const std::string out = first.folder.MakeFolder("out");
    // Not committed yet, so the first build keeps its claim through the checks that follow.
    ASSERT_EQ(first.archive.AddFiles(out, "setup.exe", 0), 0);
    const std::string staged = first.archive.GetStagedSetupPath();
    const std::string before = ReadFileText(staged);

    ArchiveRun second;
    second.Head(80);
    second.AddStored("b", 10);
    // The closing separator spells the same folder in another way; it must not get around the
    // claim, and the message shows the path with one separator.
    EXPECT_EQ(second.archive.AddFiles(out + "/", "setup.exe", 0), 3012);
    EXPECT_EQ(second.builder.LastLine(), "Error 3012: Another build is writing this setup: " + out +
                                             "/setup.exe. Build again once it has ended.");
    EXPECT_EQ(ReadFileText(staged), before) << "the first build's staged file is left alone";
    // The claim belongs to the setup's name and not to the folder. This also shows that a refused
    // archive can be used again.
    EXPECT_EQ(second.archive.AddFiles(out, "other.exe", 0), 0) << "another setup of the folder is built at once";
    second.archive.DiscardOutputFiles();

    ASSERT_TRUE(first.archive.CommitOutputFiles());
    // 60 bytes of head and 30 of data, all from the first build.
    EXPECT_EQ(FileSize(out + "/setup.exe"), 90u);
    // Staging files that a killed build left are removed by the next build of their setup;
    // another setup's, and names that are no staging files, stay.
    for (const char* name : {"setup.exe.0123abcd.vrkpart", "setup.2.89abcdef.vrkpart", "other.exe.0123abcd.vrkpart",
                             "setup.exe.notahex!.vrkpart", "setup.exe.vrkpart"})
        first.folder.Write(std::string("out/") + name, "left");
    // Of the five names, two carry eight hex digits and belong to this setup or its segments, so
    // they are removed. "notahex!" has eight characters but they are not hex, and the last name
    // has no such part at all.
    EXPECT_EQ(second.archive.AddFiles(out, "setup.exe", 0), 0) << "the first build has ended";
    second.archive.DiscardOutputFiles();
    // Both builds wrote into the first one's folder, so its fixture lists the result. The
    // setup.exe still there is the one the first build committed.
    std::vector<std::string> left = first.OutputNames();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.exe.0123abcd.vrkpart", "setup.exe", "setup.exe.notahex!.vrkpart",
                                              "setup.exe.vrkpart"}));
    EXPECT_EQ(first.archive.AddFiles(out, "setup.exe", 0), 0) << "a discarded build lets go too";
}

namespace {

// A builder that runs SHORTEN at its first look at the window once FILE is being added.
class CShorteningBuilder : public CArchiveTestBuilder {
public:
    CShorteningBuilder(std::string file, std::function<void()> shorten)
        : m_file(std::move(file)), m_shorten(std::move(shorten)) {}
    void PumpMessages() override {
        // The function is moved out and the member emptied before the call, so later polls find it
        // empty and the file is shortened once.
        if (m_shorten && HasLine("> Adding file: " + m_file))
            std::exchange(m_shorten, nullptr)();
    }

private:
    std::string m_file;
    std::function<void()> m_shorten;
};

} // namespace

// A file of the project stored as it is, shortened by someone after the build read it, or while
// the build copies it into the setup: the error says the file changed, and the old setup stays.
TEST(SetupArchiveDataRegion, AStoredFileShortenedMeanwhileIsNamedAsChanged) {
    for (const bool whileCopying : {false, true}) {
        SCOPED_TRACE(whileCopying ? "while it is copied" : "before it is copied");
        ArchiveRun run;
        run.Head(60);
        // For a stored entry this is also the name in the "> Adding file: " line. The shortening
        // builder waits for that line, so the two have to agree.
        const std::string path = run.AddStored("big", 200000).ArchiveSourcePath;
        const std::string out = run.folder.MakeFolder("out");
        run.folder.Write("out/setup.exe", "old setup");
        // The file is cut from 200000 to 100000 bytes during a poll of the build, after the line
        // about adding it has been written. The failed assertion would leave just the lambda, not
        // the test.
        CShorteningBuilder shortening(path, [&] { ASSERT_EQ(truncate(path.c_str(), 100000), 0); });
        if (whileCopying)
            run.archive.m_pBuilder = &shortening;
        else
            ASSERT_EQ(truncate(path.c_str(), 150000), 0);
        EXPECT_EQ(run.archive.AddFiles(out, "setup.exe", 0), 3039);
        // Messages went to the builder the archive was using, so the last line has to be read from
        // that one.
        const CRecordingBuilder& builder = whileCopying ? static_cast<CRecordingBuilder&>(shortening) : run.builder;
        // While copying, the error compares the present size of 100000 with the position being
        // read, 131072. A file cut earlier is caught against the size recorded for the entry,
        // 150000 against 200000.
        EXPECT_EQ(builder.LastLine(),
                  "Error 3039: Failed to read compressed file: " + path +
                      (whileCopying ? " (the file changed while it was read: it now holds 100000 bytes, and the build "
                                      "was reading it up to byte 131072)"
                                    : " (the file changed since the build read it: it now holds 150000 bytes, and the "
                                      "build took it as 200000)"));
        // Discarding after a failed build is allowed, and the old setup has to survive that as
        // well.
        run.archive.DiscardOutputFiles();
        EXPECT_EQ(run.OutputNames(), std::vector<std::string>{"setup.exe"});
        EXPECT_EQ(ReadFileText(out + "/setup.exe"), "old setup");
    }
}
