// A link planted where the program changes a file's mode or times (an old copy it is about to
// delete, a file it made) hands nothing on to what it leads to: a private file of the user's
// keeps its mode and its times. A plain file still takes the change.
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/PathMode.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// A file time of September 2001.
constexpr uint64_t kIn2001 = 126444736000000000ull;

struct stat Status(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

} // namespace

TEST(ChangesThroughLinks, NoModeOrTimeChangeReachesWhatALinkLeadsTo) {
    CTempFolder temp;
    const std::string open = temp.Write("open.txt", "open");
    ASSERT_EQ(::chmod(open.c_str(), 0644), 0);
    const struct {
        const char* name;
        std::function<bool(const std::string&)> change;
        unsigned plainMode; // what a plain 0600 file has afterwards
    } rows[] = {
        {"SetPathMode", [](const std::string& p) { return SetPathMode(p, 0644); }, 0644},
        {"SetFileAttributes read-only",
         [](const std::string& p) { return SetFileAttributes(p, FILE_ATTRIBUTE_READONLY); }, 0400},
        {"CopyPathMode", [&](const std::string& p) { return CopyPathMode(open, p); }, 0644},
        {"SetFileTimes", [](const std::string& p) { return SetFileTimes(p, kIn2001, kIn2001); }, 0600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string secret = temp.Write(std::string("own/") + row.name, "private");
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        const struct stat before = Status(secret);
        const std::string link = temp / (std::string("link ") + row.name);
        fs::create_symlink(secret, link);

        row.change(link);
        const struct stat after = Status(secret);
        EXPECT_EQ(after.st_mode & 07777, 0600u);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
        EXPECT_TRUE(fs::is_symlink(link));

        const std::string plain = temp.Write(std::string("plain ") + row.name, "x");
        ASSERT_EQ(::chmod(plain.c_str(), 0600), 0);
        EXPECT_TRUE(row.change(plain));
        EXPECT_EQ(Status(plain).st_mode & 07777, row.plainMode);
    }
}

TEST(ChangesThroughLinks, DeletingRemovesALinkItselfAndRefusesAFolderWithItsReason) {
    CTempFolder temp;
    const std::string secret = temp.Write("own/letter.txt", "private");
    const std::string link = temp / "link";
    fs::create_symlink(secret, link);
    EXPECT_TRUE(DeleteFileAnyCase(link));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_regular_file(secret));

    const std::string folder = temp.MakeFolder("folder");
    errno = 0;
    EXPECT_FALSE(DeleteFileAnyCase(folder));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(fs::is_directory(folder));
}
