// Which files beside a setup a build of it takes for the old set: only what the old setup reads,
// as its own head says (whether it has segments, how long they are, how much data it carries).
// A user's file of a segment's name outside that set is kept; a segment of the set deleted by
// hand leaves the later ones the setup's; files the build cannot prove its own are refused at
// once, by name.
#include "builder/SetupHeadLayout.h"
#include "builder/tests/ArchiveFixture.h"

#include "platform/ByteOrder.h"
#include "platform/RemoveFile.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const std::string kSetup = "sample_setup.exe";

std::string Segment(int number) {
    return SegmentFileName(kSetup, number);
}

// A head as the writer makes it for the archive files RUN holds: the launcher, the flags, an
// empty engine and script library, and the configuration that gives the data region's files.
void WriteRealHead(ArchiveRun& run, bool segmented) {
    const std::string configuration = run.folder / "build/qnsetup.dat";
    ASSERT_EQ(run.builder.CSetupBuilderBase::WriteConfigFile(configuration), 0);
    const std::string compressed = run.folder / "build/qnsetup.lzma";
    ASSERT_EQ(run.archive.CompressFile(configuration, compressed,
                                       CCompressionType(CCompressionType::LZMA_LOW)),
              0);
    std::vector<uint8_t> head = ReadFileBytes(std::string(VRK_RUNTIME_FOLDER) + "/x64/w32wiz.da1");
    head.insert(head.end(), SetupHead::kDataMarker.begin(), SetupHead::kDataMarker.end());
    head.push_back(segmented ? 1 : 0);
    head.push_back(CCompressionType::LZMA_LOW);
    uint8_t field[8] = {};
    for (int sizes = 0; sizes < 3; ++sizes) // setup size, engine size, script library size
        head.insert(head.end(), field, field + 8);
    WriteLE<uint32_t>(field, 1);
    head.insert(head.end(), field, field + 4);
    std::array<uint8_t, SetupHead::kEntryHeadSize> entry{};
    const std::vector<uint8_t> stored = ReadFileBytes(compressed);
    ASSERT_TRUE(SetupHead::EncodeEntryHead(
        {SetupHead::kConfigurationEntry, stored.size(), run.archive.m_dwCRC}, entry));
    head.insert(head.end(), entry.begin(), entry.end());
    head.insert(head.end(), stored.begin(), stored.end());
    WriteFileBytes(run.archive.m_strSetupFilePath, head);
}

// The old setup in OUT, built as a build of this writer builds it: a head that says so, then
// IN_FIRST bytes of data in the first file, and the bytes PAST gives for the segment size past
// it (segments of that size, the last one shorter or not). The head's length depends a little
// on the data's, so the segment size is settled by building until they agree.
struct OldSetup {
    std::vector<std::string> files;
    uint64_t segment = 0; // 0: one file
};
OldSetup BuildOldSetup(const std::string& out, uint64_t inFirst,
                       const std::function<uint64_t(uint64_t)>& past, bool segmented) {
    for (uint64_t head = 0;;) {
        ArchiveRun run;
        const uint64_t segment = segmented ? head + inFirst : 0;
        run.AddStored("data", size_t(inFirst + (segmented ? past(segment) : 0)));
        WriteRealHead(run, segmented);
        const uint64_t written = ReadFileBytes(run.archive.m_strSetupFilePath).size();
        if (segmented && written != head) {
            head = written;
            continue;
        }
        EXPECT_EQ(run.archive.AddFiles(out, kSetup, segment), 0) << run.builder.LastLine();
        EXPECT_TRUE(run.archive.CommitOutputFiles()) << run.builder.LastLine();
        return {run.builder.GetCreatedSetupFiles(), segment};
    }
}

// A new build into OUT of FILES files (segments of 60 bytes over a head of 60): whether it
// committed, and its builder's last line.
std::pair<bool, std::string> Rebuild(const std::string& out, int files) {
    ArchiveRun run;
    run.Head(60);
    run.AddStored("data", files == 1 ? 30 : size_t(60 * (files - 1) - 30));
    if (run.archive.AddFiles(out, kSetup, files == 1 ? 0 : 60) != 0)
        return {false, run.builder.LastLine()};
    const bool committed = run.archive.CommitOutputFiles();
    run.archive.DiscardOutputFiles();
    return {committed, run.builder.LastLine()};
}

std::vector<std::string> NewSetNames(int files) {
    std::vector<std::string> names = {kSetup};
    for (int n = 2; n <= files; ++n)
        names.push_back(Segment(n));
    return names;
}

} // namespace

// A user's file of a segment's name that the old setup does not read is kept by a build with one
// file and by one with three, whatever its size: with no old setup, beside a one-file setup,
// after a short only segment, after a full-sized last segment.
TEST(SetupArchiveOldSet, AUsersFileTheOldSetupDoesNotReadIsKept) {
    using Past = std::function<uint64_t(uint64_t)>;
    struct Row {
        const char* why;
        bool oldSetup, segmented;
        uint64_t inFirst;
        Past past;
        size_t oldFiles;
        // Segment number of each user's file, and its size (0: the old set's segment size).
        std::vector<std::pair<int, uint64_t>> users;
    };
    const Row rows[] = {
        {"no old setup", false, false, 0, nullptr, 0, {{2, 50}, {3, 500}}},
        {"beside a one-file setup", true, false, 400, nullptr, 1, {{2, 50}, {3, 700}}},
        {"after a short only segment",
         true,
         true,
         100,
         [](uint64_t) { return uint64_t(50); },
         2,
         {{3, 40}}},
        {"after a full-sized fourth segment ending the old set",
         true,
         true,
         100,
         [](uint64_t segment) { return 3 * segment; },
         4,
         {{5, 0}}},
    };
    for (const Row& row : rows)
        for (const int files : {1, 3}) {
            SCOPED_TRACE(std::string(row.why) + ", rebuilt as " + std::to_string(files) + " files");
            CTempFolder folder;
            const std::string out = folder.MakeFolder("out");
            OldSetup old;
            if (row.oldSetup)
                old = BuildOldSetup(out, row.inFirst, row.past, row.segmented);
            ASSERT_EQ(old.files.size(), row.oldFiles);
            std::vector<std::string> users, texts;
            for (const auto& [number, size] : row.users) {
                users.push_back(Segment(number));
                texts.push_back(std::string(size_t(size ? size : old.segment), 'u'));
                folder.Write("out/" + users.back(), texts.back());
            }
            const bool needsAUsersName =
                std::any_of(row.users.begin(), row.users.end(),
                            [&](const auto& user) { return user.first <= files; });
            const auto [committed, line] = Rebuild(out, files);
            if (needsAUsersName) {
                // The new set needs the user's names: refused once, naming each of them.
                EXPECT_FALSE(committed);
                for (const auto& [number, size] : row.users)
                    if (number <= files)
                        EXPECT_NE(line.find(out + "/" + Segment(number)), std::string::npos)
                            << line;
            } else {
                EXPECT_TRUE(committed) << line;
                std::vector<std::string> expected = NewSetNames(files);
                expected.insert(expected.end(), users.begin(), users.end());
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(FolderNames(out), expected);
            }
            for (size_t i = 0; i < users.size(); ++i)
                EXPECT_EQ(ReadFileText(out + "/" + users[i]), texts[i]);
        }
}

// An old set of 64 files whose ".3" the user deleted by hand is rebuilt as 1, 10 and 100 files:
// the later segments are still the old setup's, and nothing of the old set is left.
TEST(SetupArchiveOldSet, ASegmentDeletedByHandLeavesTheLaterOnesTheSetups) {
    for (const int files : {1, 10, 100}) {
        SCOPED_TRACE("rebuilt as " + std::to_string(files) + " files");
        CTempFolder folder;
        const std::string out = folder.MakeFolder("out");
        const OldSetup old = BuildOldSetup(
            out, 10, [](uint64_t segment) { return 62 * segment + segment / 2; }, true);
        ASSERT_EQ(old.files.size(), 64u);
        ASSERT_TRUE(RemoveFile(out + "/" + Segment(3)));
        const auto [committed, line] = Rebuild(out, files);
        EXPECT_TRUE(committed) << line;
        std::vector<std::string> expected = NewSetNames(files);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(out), expected);
    }
}

// Segments with no setup beside them are no old set's: a build whose new set needs their names
// is refused once, naming every one of them, and keeps them all.
TEST(SetupArchiveOldSet, AnOrphanedSetIsRefusedOnceNamingEveryFile) {
    CTempFolder folder;
    const std::string out = folder.MakeFolder("out");
    for (int n = 2; n <= 7; ++n)
        folder.Write("out/" + Segment(n), "an orphaned segment " + std::to_string(n));
    const auto [committed, line] = Rebuild(out, 5);
    EXPECT_FALSE(committed);
    std::string names;
    for (int n = 2; n <= 5; ++n)
        names += (n == 2 ? "" : ", ") + out + "/" + Segment(n);
    EXPECT_EQ(line, "Error 3020: Error adding file to archive: " + names +
                        " (files that are not part of the old setup stand at these names and are "
                        "kept; move them "
                        "away and build again)");
    std::vector<std::string> expected;
    for (int n = 2; n <= 7; ++n)
        expected.push_back(Segment(n));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(out), expected);
    for (int n = 2; n <= 7; ++n)
        EXPECT_EQ(ReadFileText(out + "/" + Segment(n)), "an orphaned segment " + std::to_string(n));
}
