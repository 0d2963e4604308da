/*
 * Runs CQNCopyFiles on a small real folder tree. Each test sets the source, the destination and
 * the options as fields, calls CopyFiles and then checks the returned code, the files on disk and,
 * where a recording subclass is used, the commentary. Code 0 is success, 1 and 2 are a bad source
 * or destination path, 3 is a source that matches nothing, 4 is a missing destination folder and 5
 * is a copy that failed or was cancelled. The last test covers the path helpers, which need no
 * files.
 */
#include "common/QNCopyFiles.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Records the commentary.
class CRecordingCopy : public CQNCopyFiles {
public:
    std::vector<std::string> texts;

protected:
    // Keeps the texts in the order they arrive, so a test can look for one sentence among the
    // whole commentary.
    void OnStatusText(const std::string& text) override { texts.push_back(text); }
};

bool Said(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Files below a folder, relative to it, sorted.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    // Folders are listed as well as files, which is why a copied subfolder shows up as "x" beside
    // "x/y.txt".
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order, so the comparisons need the names sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// A source tree A with files at the top, a subfolder x and a hidden file, and an empty B.
class CopyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp.Write("A/a.txt", "alpha");
        m_temp.Write("A/b.log", "bravo");
        m_temp.Write("A/.hidden.txt", "secret");
        m_temp.Write("A/x/y.txt", "yankee");
        m_temp.MakeFolder("B");
    }
    std::string A(const std::string& rest) const { return m_temp / ("A/" + rest); }
    // B() has no slash at its end and B("g.txt") puts one in between; tests that want the slash
    // after the folder add it themselves.
    std::string B(const std::string& rest = "") const { return m_temp / ("B" + (rest.empty() ? "" : "/" + rest)); }

    CTempFolder m_temp;
};

} // namespace

TEST_F(CopyFiles, ChecksRefuseBadPathsBeforeTouchingAnything) {
    struct Case {
        std::string source, destination;
        int code;
        std::string detail;
    };
    // The slash at the end marks this as a folder, hence code 4. Without it the last part would be
    // taken as the name of a file to create.
    const std::string missing = m_temp / "Missing/";
    const Case cases[] = {
        {"", B(), 1, "Source was empty"},
        {"/ab", B(), 1, "Source was less than 4 characters"},
        {"A/a.txt", B(), 1, "Source did not have drive specifier"},
        {A("x/"), B(), 1, "Source ends with a slash"},
        {A("x\\"), B(), 1, "Source ends with a slash"},
        {A("a|b.txt"), B(), 1, "Source contains invalid character"},
        {A("a.txt"), missing, 4, "The destination directory doesn't exist"},
        {A("a.txt"), "", 4, "The destination directory doesn't exist"},
        {A("a.txt"), "/", 2, "Destination was less than 2 characters"},
        {A("a.txt"), "relative.txt", 2, "Destination did not have drive specifier"},
        {A("a.txt"), B("g<.txt"), 2, "Destination contains invalid character"},
        {A("*.txt"), B("g.txt"), 2, "Source includes wildcards but destination has a file name at the end"},
        {A("*.zzz"), B(), 3, "The source file(s) doesn't exist"},
        {A("nothere.txt"), B(), 3, "The source file(s) doesn't exist"},
    };
    for (const Case& c : cases) {
        CRecordingCopy copy;
        copy.m_strSource = c.source;
        copy.m_strDestination = c.destination;
        EXPECT_EQ(copy.CopyFiles(), c.code) << c.source << " -> " << c.destination;
        EXPECT_TRUE(Said(copy.texts, c.detail)) << c.source << " -> " << c.destination;
        // Only a missing destination folder names the destination as the failed path. The other
        // codes, even 2 for a malformed destination, name the source.
        EXPECT_EQ(copy.GetFailedPaths(), c.code == 4 ? c.destination : c.source);
        EXPECT_TRUE(fs::is_empty(B())) << c.source;
    }
}

TEST_F(CopyFiles, WildcardIntoFolderRebuildsSubfoldersOnlyWhenRecursing) {
    CQNCopyFiles flat;
    flat.m_strSource = A("*.txt");
    flat.m_strDestination = B();
    EXPECT_EQ(flat.CopyFiles(), 0);
    // The hidden file is there because hidden files are included by default, and y.txt is absent
    // because the run does not look into x.
    EXPECT_EQ(Listing(B()), (std::vector<std::string>{".hidden.txt", "a.txt"}));

    fs::remove_all(B());
    // The destination folder has to exist before a run, or the copy would stop with code 4.
    fs::create_directory(B());
    CQNCopyFiles deep;
    deep.m_strSource = A("*.*");
    deep.m_strDestination = B() + "/";
    deep.m_bRecurse = true;
    EXPECT_EQ(deep.CopyFiles(), 0);
    EXPECT_EQ(Listing(B()), (std::vector<std::string>{".hidden.txt", "a.txt", "b.log", "x", "x/y.txt"}));
    EXPECT_EQ(ReadFileText(B("x/y.txt")), "yankee");
}

TEST_F(CopyFiles, SingleFileGoesToTheNamedFileEvenWhenTheNameIsNotThereYet) {
    CRecordingCopy copy;
    copy.m_strSource = A("a.txt");
    copy.m_strDestination = B("g.txt");
    EXPECT_EQ(copy.CopyFiles(), 0);
    EXPECT_EQ(ReadFileText(B("g.txt")), "alpha");
    EXPECT_TRUE(Said(copy.texts, "Copying \"" + A("a.txt") + "\""));
    EXPECT_TRUE(Said(copy.texts, "Copy successful"));
    // A folder name that does not exist (no final separator) is a file name too; backslashes
    // separate like slashes.
    CQNCopyFiles again;
    // The file is stored under x/y.txt, so finding it shows that the backslash is taken as a
    // separator.
    again.m_strSource = A("x\\y.txt");
    again.m_strDestination = B("newname");
    EXPECT_EQ(again.CopyFiles(), 0);
    EXPECT_TRUE(fs::is_regular_file(B("newname")));
    EXPECT_EQ(ReadFileText(B("newname")), "yankee");
}

TEST_F(CopyFiles, ExistingDestinationIsKeptUnlessOverwriteAndOnlyCopiedFilesAreStamped) {
    m_temp.Write("B/a.txt", "old");
    const uint64_t longAgo = UnixTimeToFileTime(946684800); // 2000-01-01
    SetFileTimes(B("a.txt"), longAgo, longAgo);
    // The source is made old too, so a copy that merely kept its source's time would fail the
    // later check for a newer one.
    SetFileTimes(A("b.log"), longAgo, longAgo);

    CQNCopyFiles keep;
    keep.m_strSource = A("*.*");
    keep.m_strDestination = B();
    keep.m_bStampCurrentTime = true;
    // A file that is already there and may not be overwritten is passed over and does not count as
    // a failure.
    EXPECT_EQ(keep.CopyFiles(), 0);
    EXPECT_EQ(ReadFileText(B("a.txt")), "old");
    CFindData kept, copied;
    ASSERT_TRUE(GetFindData(B("a.txt"), kept));
    ASSERT_TRUE(GetFindData(B("b.log"), copied));
    EXPECT_EQ(kept.lastWriteTime, longAgo) << "a file left alone keeps its time";
    EXPECT_GT(copied.lastWriteTime, longAgo) << "a copied file takes the run's time";

    CQNCopyFiles replace;
    replace.m_strSource = A("a.txt");
    replace.m_strDestination = B();
    replace.m_bOverwrite = true;
    // Takes away write permission, so the overwrite must also get past a read-only destination.
    fs::permissions(B("a.txt"), fs::perms::owner_read);
    EXPECT_EQ(replace.CopyFiles(), 0);
    EXPECT_EQ(ReadFileText(B("a.txt")), "alpha");
}

TEST_F(CopyFiles, CopyToAFileNameKeepsTheSourceTimes) {
    const uint64_t longAgo = UnixTimeToFileTime(946684800);
    SetFileTimes(A("a.txt"), longAgo, longAgo);
    CQNCopyFiles copy;
    copy.m_strSource = A("a.txt");
    copy.m_strDestination = B("g.txt");
    // The stamp is asked for, yet has no effect when the destination names a file. In the test
    // above, where the destination is a folder, the same option does change the time.
    copy.m_bStampCurrentTime = true;
    EXPECT_EQ(copy.CopyFiles(), 0);
    CFindData found;
    ASSERT_TRUE(GetFindData(B("g.txt"), found));
    EXPECT_EQ(found.lastWriteTime, longAgo);
}

TEST_F(CopyFiles, CancelledCopyLeavesTheOldDestinationAndNoPartialFile) {
    // Large enough that progress passes 10 percent before the copy is done, which gives the
    // callback a moment to cancel.
    m_temp.Write("A/big.bin", std::string(100000, 'n'));
    m_temp.Write("B/big.bin", "the old one");
    // The copy gets only a pointer to this, so it has to outlive the run. The progress callback
    // sets it while CopyFiles is still working.
    std::atomic<int32_t> cancel{0};
    std::vector<int> positions;
    CQNCopyFiles copy;
    copy.m_strSource = A("big.bin");
    copy.m_strDestination = B();
    copy.m_bOverwrite = true;
    copy.m_pCancel = &cancel;
    copy.m_progress = [&](int percent) {
        positions.push_back(percent);
        if (percent > 10)
            cancel = 1;
    };
    EXPECT_EQ(copy.CopyFiles(), 5);
    EXPECT_EQ(ReadFileText(B("big.bin")), "the old one");
    EXPECT_EQ(Listing(B()), std::vector<std::string>{"big.bin"}) << "no temporary file is left";
    EXPECT_EQ(copy.GetFailedPaths(), A("big.bin"));
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions.front(), 0);
    // Progress ends at 100 even for a cancelled run, so the last position says nothing about
    // success; the returned code does.
    EXPECT_EQ(positions.back(), 100);
}

TEST_F(CopyFiles, FailedFileStopsTheRunUnlessToldToContinue) {
    // A folder where a file should go cannot be replaced by the file.
    m_temp.MakeFolder("B/a.txt");
    for (bool goOn : {false, true}) {
        // Starts each round without b.log, so whether it exists afterwards depends on this round
        // alone.
        fs::remove(B("b.log"));
        CRecordingCopy copy;
        copy.m_strSource = A("*.*");
        copy.m_strDestination = B();
        copy.m_bOverwrite = true;
        copy.m_bContinueAfterFailure = goOn;
        // Leaves only a.txt and b.log to copy. The failure comes at a.txt, so b.log shows whether
        // the run went on.
        copy.m_bIncludeHiddenSystem = false;
        // Continuing does not hide the failure: the code is 5 in both rounds, even when b.log was
        // copied.
        EXPECT_EQ(copy.CopyFiles(), 5);
        EXPECT_TRUE(Said(copy.texts, "Copy failed"));
        EXPECT_EQ(copy.GetFailedPaths(), A("a.txt"));
        EXPECT_EQ(fs::exists(B("b.log")), goOn);
    }
}

TEST_F(CopyFiles, MoveRemovesEmptiedSubfoldersButNeverTheSourceFolder) {
    // With the top files gone, x/y.txt is the only file to move. Afterwards both x and A are
    // empty, but only x may be removed.
    fs::remove(A("a.txt"));
    fs::remove(A("b.log"));
    fs::remove(A(".hidden.txt"));
    CQNCopyFiles move;
    move.m_strSource = A("*.txt");
    move.m_strDestination = B();
    move.m_bRecurse = true;
    move.m_bMove = true;
    EXPECT_EQ(move.CopyFiles(), 0);
    EXPECT_EQ(ReadFileText(B("x/y.txt")), "yankee");
    EXPECT_FALSE(fs::exists(A("x")));
    EXPECT_TRUE(fs::is_directory(m_temp / "A"));
}

TEST_F(CopyFiles, MovingAFileOntoItselfKeepsIt) {
    CQNCopyFiles move;
    move.m_strSource = A("a.txt");
    // Differs from the source folder A only in case, and the run accepts it as that folder. Source
    // and target are then one file, and deleting the source after a copy would lose the only one.
    move.m_strDestination = m_temp / "a/";
    move.m_bMove = true;
    move.m_bOverwrite = true;
    EXPECT_EQ(move.CopyFiles(), 0);
    EXPECT_EQ(ReadFileText(A("a.txt")), "alpha");
}

TEST_F(CopyFiles, HiddenFilesAndExclusionsAreLeftOut) {
    CQNCopyFiles copy;
    copy.m_strSource = A("*.*");
    copy.m_strDestination = B();
    copy.m_bRecurse = true;
    copy.m_bIncludeHiddenSystem = false;
    // An exclusion may be a name pattern or a full path. The path is written in another case than
    // x/y.txt and still matches. With its only file left out, x is not created in B either.
    copy.SetExclusions({"*.log", A("X/Y.TXT")});
    EXPECT_EQ(copy.CopyFiles(), 0);
    EXPECT_EQ(Listing(B()), std::vector<std::string>{"a.txt"});
}

TEST(CopyFilePaths, SplitAndRelativePaths) {
    struct Split {
        std::string path, folder, name;
    };
    // Both kinds of slash separate. A slash at the end gives an empty name, and a path without any
    // separator gives two empty strings.
    const Split splits[] = {
        {"/a/b/c.txt", "/a/b", "c.txt"}, {"C:\\x\\y", "C:\\x", "y"}, {"/a/", "/a", ""},
        {"name", "", ""},                {"", "", ""},
    };
    for (const Split& s : splits) {
        std::string folder, name;
        SplitFolderAndName(s.path, folder, name);
        EXPECT_EQ(folder, s.folder) << s.path;
        EXPECT_EQ(name, s.name) << s.path;
    }
    // The base is compared without regard to case, and the rest keeps its own spelling and loses
    // the leading slash. A path outside the base comes back unchanged.
    EXPECT_EQ(GetRelativePath("/Data/Sub/f.txt", "/data"), "Sub/f.txt");
    EXPECT_EQ(GetRelativePath("/other/f.txt", "/data"), "/other/f.txt");
}
