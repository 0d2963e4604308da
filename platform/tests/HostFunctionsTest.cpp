// The file, disk and program functions of this layer take program text (code page 1252) and
// reach the host's UTF-8 names: each one works on a folder and files named with letters above
// 127, as a project under "/home/josé" or "~/Données" has them.
#include "platform/AppendFile.h"
#include "platform/CanonicalPath.h"
#include "platform/CopyFile.h"
#include "platform/DiskSpace.h"
#include "platform/FileDescriptor.h"
#include "platform/MakeFolder.h"
#include "platform/OpenFile.h"
#include "platform/PathKind.h"
#include "platform/PathMode.h"
#include "platform/PrivateFile.h"
#include "platform/ProgramSpawn.h"
#include "platform/RemoveFile.h"
#include "platform/RemoveFolderTree.h"
#include "platform/RenameFile.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class HostFunctions : public ::testing::Test {
protected:
    CTempFolder m_temp;
    // The folder as the program names it and as the host does.
    const std::string m_folder = m_temp.Path() + "/Donn\351es \xFC \xDF \x80";
    const std::string m_hostFolder = m_temp.Path() + "/Donn\xC3\251es \xC3\xBC \xC3\x9F \xE2\x82\xAC";
};

} // namespace

TEST_F(HostFunctions, FilesAndFoldersNamedWithLettersAbove127) {
    ASSERT_TRUE(MakeFolder(m_folder));
    EXPECT_TRUE(fs::is_directory(m_hostFolder));
    EXPECT_TRUE(MakeFolder(m_folder)) << "a folder already there";
    EXPECT_EQ(PathKind(m_folder), EPathKind::Folder);

    const std::string log = m_folder + "/journal \xE9t\xE9.txt";
    const std::string hostLog = m_hostFolder + "/journal \xC3\xA9t\xC3\xA9.txt";
    ASSERT_EQ(AppendToFile(log, "a\n"), 0);
    ASSERT_EQ(AppendToFile(log, "b\n"), 0);
    EXPECT_EQ(ReadFileText(hostLog), "a\nb\n");
    EXPECT_TRUE(IsRegularFile(log));
    uint64_t size = 0;
    ASSERT_TRUE(RegularFileSize(log, size));
    EXPECT_EQ(size, 4u);

    {
        const FdCloser file(OpenFile(log, EOpenFor::Replacing));
        ASSERT_GE(file.fd, 0);
        EXPECT_TRUE(WriteFull(file.fd, reinterpret_cast<const uint8_t*>("new"), 3));
    }
    EXPECT_EQ(ReadFileText(hostLog), "new");
    EXPECT_LT(OpenFile(log, EOpenFor::CreatingNew), 0) << "a file is there";

    ASSERT_TRUE(SetPathMode(log, 0600));
    EXPECT_EQ(fs::status(hostLog).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string copy = m_folder + "/copie \x80.txt";
    ASSERT_EQ(CopyFileReplacing(log, copy), 0);
    ASSERT_TRUE(CopyPathMode(log, copy));
    EXPECT_EQ(ReadFileText(m_hostFolder + "/copie \xE2\x82\xAC.txt"), "new");
    EXPECT_EQ(fs::status(m_hostFolder + "/copie \xE2\x82\xAC.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const std::string moved = m_folder + "/d\xE9plac\xE9.txt";
    ASSERT_EQ(RenameFile(copy, moved), 0);
    EXPECT_TRUE(fs::exists(m_hostFolder + "/d\xC3\xA9plac\xC3\xA9.txt"));
    EXPECT_EQ(PathKind(copy), EPathKind::Nothing);
    ASSERT_TRUE(RemoveFile(moved));
    EXPECT_FALSE(fs::exists(m_hostFolder + "/d\xC3\xA9plac\xC3\xA9.txt"));
    EXPECT_FALSE(RemoveFile(moved));

    std::string canonical;
    ASSERT_TRUE(CanonicalPath(m_folder + "/../Donn\351es \xFC \xDF \x80/./journal \xE9t\xE9.txt", canonical));
    EXPECT_EQ(canonical, fs::canonical(m_temp.Path()).string() + "/Donn\351es \xFC \xDF \x80/journal \xE9t\xE9.txt");

    uint64_t free = 0, total = 0;
    ASSERT_TRUE(GetDiskSpace(m_folder, free, total));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);

    ASSERT_TRUE(RemoveFolderTree(m_folder));
    EXPECT_FALSE(fs::exists(m_hostFolder));
}

// A program, its arguments and its working folder named with letters above 127 reach the
// program in the host's form.
TEST_F(HostFunctions, ProgramsStartedFromAFolderNamedWithLettersAbove127) {
    ASSERT_TRUE(MakeFolder(m_folder));
    EXPECT_TRUE(IsStartFolder(m_folder));
    EXPECT_FALSE(IsStartFolder(m_folder + "/missing"));
    std::ofstream(m_hostFolder + "/\xC3\251crit.sh") << "#!/bin/sh\npwd > \"$1\"\n";
    fs::permissions(m_hostFolder + "/\xC3\251crit.sh", fs::perms::owner_all);
    pid_t pid = 0;
    ASSERT_EQ(SpawnProgram(m_folder + "/\351crit.sh", {"sortie \xE9.txt"}, m_folder, -1, -1, pid), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFileText(m_hostFolder + "/sortie \xC3\xA9.txt"), fs::canonical(m_hostFolder).string() + "\n");
}

// A secret handed to another program lies, for its run only, in a file of mode 0600 in a folder
// named with letters above 127; a folder that is not there gives its cause and leaves nothing.
TEST_F(HostFunctions, APrivateFileInAFolderNamedWithLettersAbove127) {
    ASSERT_TRUE(MakeFolder(m_folder));
    std::string hostFile;
    {
        CPrivateFile secret;
        ASSERT_EQ(secret.Create(m_folder + "/", "mot-é-", "pa$$"), 0);
        ASSERT_EQ(secret.Path().rfind(m_folder + "/mot-é-", 0), 0u) << secret.Path();
        hostFile = m_hostFolder + "/mot-Ã©-" + secret.Path().substr(secret.Path().size() - 8);
        EXPECT_EQ(ReadFileText(hostFile), "pa$$");
        EXPECT_EQ(fs::status(hostFile).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_FALSE(fs::exists(hostFile)) << "removed when the run is over";

    CPrivateFile missing;
    EXPECT_EQ(missing.Create(m_folder + "/missing", "x-", "pa$$"), ENOENT);
    EXPECT_EQ(missing.Path(), "");
    EXPECT_TRUE(fs::is_empty(m_hostFolder));
}
