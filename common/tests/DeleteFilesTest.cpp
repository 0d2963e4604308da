/*
 * Runs CQNDeleteFiles over a small tree on disk and checks the return code, the status texts, the
 * failed paths and what is left in the tree. A test sets the source and the options first and then
 * calls DeleteFiles, which gives 0 for success, 1 for a source it refuses and 2 for a run that was
 * cancelled or could not delete a file. A recording subclass hooks the status texts, so a test can
 * change the disk in the middle of a run.
 */
#include "common/QNDeleteFiles.h"
#include "platform/ShellFolders.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Records the commentary and can run a step when a given text comes by.
class CRecordingDelete : public CQNDeleteFiles {
public:
    std::vector<std::string> texts;
    std::string trigger;
    std::function<void()> onTrigger;

protected:
    void OnStatusText(const std::string& text) override {
        texts.push_back(text);
        // The whole text must match, and the step runs inside the status call, so the deletion
        // goes on only after the step returns.
        if (onTrigger && text == trigger)
            onTrigger();
    }
};

// Compares whole texts, so part of a message does not count as said.
bool Said(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// GoogleTest builds a new fixture for each test, so the tree is whole again whatever the last test
// deleted.
class DeleteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp.Write("T/1.txt", "1");
        m_temp.Write("T/2.txt", "2");
        m_temp.Write("T/.hidden", "h");
        m_temp.Write("T/sub/deep/3.txt", "3");
        m_temp.Write("T/sub/4.txt", "4");
    }
    std::string T(const std::string& rest) const { return m_temp / ("T/" + rest); }

    CTempFolder m_temp;
};

} // namespace

TEST_F(DeleteFiles, RecursiveWildcardEmptiesTheTreeButKeepsTheSourceFolder) {
    CQNDeleteFiles del;
    del.m_strSource = T("*.*");
    del.m_bRecurse = true;
    std::string status;
    // Each text overwrites the one before, so the check at the end is on the last text of the run.
    del.m_status = [&](const std::string& text) { status = text; };
    EXPECT_EQ(del.DeleteFiles(false), 0);
    EXPECT_TRUE(fs::is_directory(m_temp / "T"));
    // Empty means that .hidden went too: hidden files are included unless m_bIncludeHiddenSystem
    // is turned off.
    EXPECT_TRUE(fs::is_empty(m_temp / "T"));
    EXPECT_EQ(status, "Done");
}

TEST_F(DeleteFiles, SourceChecks) {
    struct Case {
        std::string source, detail;
    };
    const Case cases[] = {
        {"", "Source was empty"},
        {"/ab", "Source was less than 4 characters"},
        {T("sub/"), "Source ends with a slash"},
        {"relative/", "Source ends with a slash"}, // the final separator is checked first
        {"relative/x.txt", "Source did not have drive specifier"},
        {T("a<b"), "Source contains invalid character"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the texts and failed paths of one source out of the
        // next.
        CRecordingDelete del;
        del.m_strSource = c.source;
        EXPECT_EQ(del.DeleteFiles(false), 1) << c.source;
        EXPECT_TRUE(Said(del.texts, c.detail)) << c.source;
        EXPECT_TRUE(Said(del.texts, "Invalid source")) << c.source;
        EXPECT_EQ(del.GetFailedPaths(), c.source);
    }
    EXPECT_TRUE(fs::exists(T("1.txt")));
}

TEST_F(DeleteFiles, ReadOnlyFileIsDeleted) {
    // This replaces the whole mode, so the owner's write permission is gone as well.
    fs::permissions(T("1.txt"), fs::perms::owner_read | fs::perms::group_read);
    CQNDeleteFiles del;
    del.m_strSource = T("1.txt");
    EXPECT_EQ(del.DeleteFiles(false), 0);
    EXPECT_FALSE(fs::exists(T("1.txt")));
}

TEST_F(DeleteFiles, FailedDeletionStopsTheRunUnlessToldToContinue) {
    for (bool goOn : {false, true}) {
        // Written again on each pass, because the pass before has taken 1.txt away.
        m_temp.Write("T/1.txt", "1");
        m_temp.Write("T/2.txt", "2");
        CRecordingDelete del;
        del.m_strSource = T("*.txt");
        del.m_bContinueAfterFailure = goOn;
        // 1.txt turns into a folder just before its deletion: a file deletion cannot remove it.
        del.trigger = T("1.txt");
        del.onTrigger = [&] {
            fs::remove(T("1.txt"));
            fs::create_directory(T("1.txt"));
        };
        EXPECT_EQ(del.DeleteFiles(false), 2);
        EXPECT_TRUE(Said(del.texts, "Delete failed"));
        EXPECT_TRUE(Said(del.texts, "Failed to delete one or more files"));
        EXPECT_EQ(del.GetFailedPaths(), T("1.txt"));
        // This relies on 1.txt coming up before 2.txt: the run that stops never reaches 2.txt, the
        // other one deletes it.
        EXPECT_EQ(fs::exists(T("2.txt")), !goOn);
        // Removes the folder that took the file's place, so that the next pass can write 1.txt as
        // a file.
        fs::remove(T("1.txt"));
    }
}

TEST_F(DeleteFiles, FileGoneBeforeItsTurnStopsEvenWhenContinuing) {
    CRecordingDelete del;
    del.m_strSource = T("*.txt");
    del.m_bContinueAfterFailure = true;
    del.trigger = T("1.txt");
    del.onTrigger = [&] { fs::remove(T("1.txt")); };
    EXPECT_EQ(del.DeleteFiles(false), 2);
    EXPECT_TRUE(fs::exists(T("2.txt")));
    // A file that vanished is not listed as failed, so an empty list does not mean success; the
    // return code must be checked.
    EXPECT_EQ(del.GetFailedPaths(), "");
}

TEST_F(DeleteFiles, HiddenFilesStayAndProgressStillEnds) {
    CQNDeleteFiles del;
    del.m_strSource = T("*.*");
    del.m_bIncludeHiddenSystem = false;
    // A run that reports no progress leaves -1 here.
    int last = -1;
    del.m_progress = [&](int percent) { last = percent; };
    EXPECT_EQ(del.DeleteFiles(true), 0);
    EXPECT_TRUE(fs::exists(T(".hidden")));
    EXPECT_FALSE(fs::exists(T("1.txt")));
    EXPECT_TRUE(fs::exists(T("sub/4.txt"))) << "no recursion asked";
    EXPECT_EQ(last, 100);
}

TEST_F(DeleteFiles, MissingSingleFileIsNoFailure) {
    CQNDeleteFiles del;
    del.m_strSource = T("nothere.txt");
    // A missing file named outright gives 0, while one that a wildcard found and that then
    // vanished gives 2.
    EXPECT_EQ(del.DeleteFiles(false), 0);
}

TEST_F(DeleteFiles, CancelStopsBeforeTheNextFile) {
    // Set before the run starts, so not even the first file is deleted.
    std::atomic<int32_t> cancel{1};
    CQNDeleteFiles del;
    del.m_strSource = T("*.txt");
    del.m_pCancel = &cancel;
    EXPECT_EQ(del.DeleteFiles(false), 2);
    EXPECT_TRUE(fs::exists(T("1.txt")));
    EXPECT_TRUE(fs::exists(T("2.txt")));
}

TEST_F(DeleteFiles, RecycleBinMovesTheFileToTheUsersTrash) {
    CTestRoots roots;
    CQNDeleteFiles del;
    del.m_strSource = T("sub/4.txt");
    del.m_bUseRecycleBin = true;
    EXPECT_EQ(del.DeleteFiles(false), 0);
    // The trash is looked up under the test's own data folder, which CTestRoots puts in place.
    const std::string trash = GetPlatformRoots().dataHome + "/Trash";
    EXPECT_FALSE(fs::exists(T("sub/4.txt")));
    EXPECT_TRUE(fs::exists(trash + "/files/4.txt"));
    // The trash keeps a file and its record apart, and both take the bare name without the sub
    // folder.
    EXPECT_TRUE(fs::exists(trash + "/info/4.txt.trashinfo"));
}
