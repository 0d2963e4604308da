#include "platform/AtomicWrite.h"
#include "platform/FileStamp.h"
#include "testsupport/FileContents.h"
#include "testsupport/KeptTimesRewrite.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

// What other programs do to a file that was looked at: each leaves another stamp, and only a
// replacement makes it another file. The rewrite of the same size with the old write time put
// back is what a copy that keeps times does; only the change time tells it.
TEST(FileStamp, EveryWriteOfAnotherProgramGivesAnotherStamp) {
    CTempFolder t;
    const struct {
        const char* why;
        void (*write)(const std::string& path);
        bool sameFile;
    } rows[] = {
        {"same size in place, old write time put back",
         [](const std::string& path) { RewriteKeepingTimes(path, "a = 2\r\n"); }, true},
        {"longer, in place", [](const std::string& path) { WriteFileBytes(path, {'a', '=', '3'}); }, true},
        {"replaced by a file renamed over it",
         [](const std::string& path) {
             WriteFileBytes(path + ".new", {'a', ' ', '=', ' ', '4', '\r', '\n'});
             std::filesystem::rename(path + ".new", path);
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const std::string path = t.Write("a.lua", "a = 1\r\n");
        const std::optional<CFileStamp> seen = FileStampOf(path);
        ASSERT_TRUE(seen);
        row.write(path);
        const std::optional<CFileStamp> now = FileStampOf(path);
        ASSERT_TRUE(now);
        EXPECT_NE(*now, *seen);
        EXPECT_EQ(now->IsSameFile(*seen), row.sameFile);
        std::filesystem::remove(path);
    }
    EXPECT_FALSE(FileStampOf(t / "missing.lua"));
}

// The program's own save ends with a mode change and a rename, which move the change time: the
// stamp taken after it stays the file's until someone writes again, and reading does not move it.
TEST(FileStamp, AStampTakenAfterASaveHoldsUntilTheNextWrite) {
    CTempFolder t;
    const std::string path = t.Write("a.lua", "a = 1\r\n");
    ASSERT_EQ(vrk::WriteFileAtomic(path, "a = 2\r\n"), 0);
    const std::optional<CFileStamp> saved = FileStampOf(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ReadFileText(path), "a = 2\r\n");
    EXPECT_EQ(FileStampOf(path), saved);
    std::filesystem::create_hard_link(path, t / "b.lua");
    EXPECT_TRUE(FileStampOf(t / "b.lua")->IsSameFile(*saved)) << "one file by two names";
}
