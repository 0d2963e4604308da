#include "platform/FileLocked.h"
#include "testsupport/NameForms.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

// Only a lock that another process holds counts, in a folder of plain letters as in one named
// with letters above 127 (program text "\xE9", the host's UTF-8 beside it).
TEST(IsFileLockedTest, OnlyALockThatAnotherProcessHoldsCounts) {
    CTempFolder t;
    struct Row {
        std::string file, hostFile;
    } rows[] = {
        {t / "setup.exe", t / "setup.exe"},
        {t / (std::string(kAccentedName.text) + ".exe"), t / (std::string(kAccentedName.host) + ".exe")},
    };
    for (const Row& r : rows) {
        std::ofstream(r.hostFile) << "MZ";
        EXPECT_FALSE(IsFileLocked(r.file)) << r.file;
        EXPECT_FALSE(IsFileLocked(t / "missing.exe"));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int fd = open(r.hostFile.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            fcntl(fd, F_SETLK, &lock);
            (void)!write(ready[1], "x", 1);
            pause();
            _exit(0);
        }
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        EXPECT_TRUE(IsFileLocked(r.file)) << r.file;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ready[0]);
        close(ready[1]);
        EXPECT_FALSE(IsFileLocked(r.file)) << r.file;
    }
}
