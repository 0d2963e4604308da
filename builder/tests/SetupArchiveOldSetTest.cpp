// Which files beside a setup a build of it takes for the old set: only what the old setup reads,
// as its own head says (whether it has segments, how long they are, how much data it carries).
// A user's file of a segment's name outside that set is kept; a segment of the set deleted by
// hand leaves the later ones the setup's; files the build cannot prove its own are refused at
// once, by name.
#include "builder/tests/OldSetupFixture.h"

#include "platform/RemoveFile.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const std::string kSetup = "sample_setup.exe";

std::string Segment(int number) {
    return SegmentFileName(kSetup, number);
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
// after a short only segment, after a full-sized last segment; and beside a file at the setup's
// name that cannot read it: another project's segmented setup renamed to that name (the user's
// files are not of its segment size), a text or another program (no segments at all).
TEST(SetupArchiveOldSet, AUsersFileTheOldSetupDoesNotReadIsKept) {
    using Past = std::function<uint64_t(uint64_t)>;
    // What stands at the setup's name: nothing, an old setup of this project, another project's
    // setup renamed to it (without its segments), a text, or another program.
    enum class Old { none, own, renamed, text, program };
    struct Row {
        const char* why;
        Old old;
        bool segmented;
        uint64_t inFirst;
        Past past;
        size_t oldFiles;
        // Segment number of each user's file, and its size (0: the old set's segment size).
        std::vector<std::pair<int, uint64_t>> users;
    };
    const std::vector<std::pair<int, uint64_t>> smallTwoToFive = {{2, 12}, {3, 12}, {4, 12}, {5, 12}};
    const Row rows[] = {
        {"no old setup", Old::none, false, 0, nullptr, 0, {{2, 50}, {3, 500}}},
        {"beside a one-file setup", Old::own, false, 400, nullptr, 1, {{2, 50}, {3, 700}}},
        {"after a short only segment",
         Old::own,
         true,
         100,
         [](uint64_t) { return uint64_t(50); },
         2,
         {{3, 40}}},
        {"after a full-sized fourth segment ending the old set",
         Old::own,
         true,
         100,
         [](uint64_t segment) { return 3 * segment; },
         4,
         {{5, 0}}},
        {"beside another project's setup of ten files renamed to the setup's name",
         Old::renamed,
         true,
         100,
         [](uint64_t segment) { return 8 * segment + segment / 2; },
         10,
         smallTwoToFive},
        {"beside a text at the setup's name", Old::text, false, 0, nullptr, 0, smallTwoToFive},
        {"beside another program at the setup's name", Old::program, false, 0, nullptr, 0, smallTwoToFive},
    };
    for (const Row& row : rows)
        for (const int files : {1, 3}) {
            SCOPED_TRACE(std::string(row.why) + ", rebuilt as " + std::to_string(files) + " files");
            CTempFolder folder;
            const std::string out = folder.MakeFolder("out");
            OldSetup old;
            if (row.old == Old::own)
                old = BuildOldSetup(out, kSetup, row.inFirst, row.past, row.segmented);
            if (row.old == Old::renamed) {
                old = BuildOldSetup(folder.MakeFolder("other"), "other_setup.exe", row.inFirst, row.past,
                                    row.segmented);
                ASSERT_EQ(std::rename((folder / "other/other_setup.exe").c_str(), (out + "/" + kSetup).c_str()), 0);
            }
            if (row.old == Old::text)
                folder.Write("out/" + kSetup, "Notes for the release.\n");
            if (row.old == Old::program)
                WriteFileBytes(out + "/" + kSetup, ReadFileBytes(std::string(VRK_RUNTIME_FOLDER) + "/x64/w32wiz.da1"));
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
                for (const auto& [number, size] : row.users) {
                    if (number <= files) {
                        EXPECT_NE(line.find(out + "/" + Segment(number)), std::string::npos) << line;
                    }
                }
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
            out, kSetup, 10, [](uint64_t segment) { return 62 * segment + segment / 2; }, true);
        ASSERT_EQ(old.files.size(), 64u);
        ASSERT_TRUE(RemoveFile(out + "/" + Segment(3)));
        const auto [committed, line] = Rebuild(out, files);
        EXPECT_TRUE(committed) << line;
        std::vector<std::string> expected = NewSetNames(files);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(out), expected);
    }
}

// Segments with no setup beside them are no old set's. A build whose new set needs their names
// asks its builder once, naming every file of the run; kept, the build is refused once, naming
// them all and saying what they look like and what to do, and they all stay; agreed to, they all
// go and the new set stands alone.
TEST(SetupArchiveOldSet, SegmentsLeftWithoutTheirSetupGoOnlyWhenTheBuilderAgrees) {
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "removed" : "kept");
        CTempFolder folder;
        const std::string out = folder.MakeFolder("out");
        std::vector<std::string> left;
        for (int n = 2; n <= 7; ++n) {
            folder.Write("out/" + Segment(n), "an orphaned segment " + std::to_string(n));
            left.push_back(out + "/" + Segment(n));
        }
        ArchiveRun run;
        std::vector<std::vector<std::string>> asked;
        run.builder.m_mayRemoveLeftSegments = [&](const std::string& setup, const std::vector<std::string>& paths) {
            EXPECT_EQ(setup, out + "/" + kSetup);
            asked.push_back(paths);
            return agree;
        };
        run.Head(60);
        run.AddStored("data", 60 * 4 - 30);
        ASSERT_EQ(run.archive.AddFiles(out, kSetup, 60), 0);
        const bool committed = run.archive.CommitOutputFiles();
        run.archive.DiscardOutputFiles();
        EXPECT_EQ(asked, std::vector<std::vector<std::string>>{left});
        if (agree) {
            EXPECT_TRUE(committed) << run.builder.LastLine();
            std::vector<std::string> expected = NewSetNames(5);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(FolderNames(out), expected);
            continue;
        }
        EXPECT_FALSE(committed);
        std::string names;
        for (const std::string& path : left)
            names += (names.empty() ? "" : ", ") + path;
        EXPECT_EQ(run.builder.LastLine(),
                  "Error 3020: Error adding file to archive: " + names + " (there is no setup at " + out + "/" +
                      kSetup +
                      ", so these files look like the segments of an earlier setup of that name; they are kept: "
                      "delete them, or move them out of " +
                      out + ", and build again)");
        std::vector<std::string> expected;
        for (int n = 2; n <= 7; ++n)
            expected.push_back(Segment(n));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(out), expected);
        for (int n = 2; n <= 7; ++n)
            EXPECT_EQ(ReadFileText(out + "/" + Segment(n)), "an orphaned segment " + std::to_string(n));
    }
}
