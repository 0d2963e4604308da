/*
 * Checks that temporary files, folders and helper programs do not outlive the process that made
 * them. For signals that can be handled, a forked child registers its leftovers, tells the parent
 * it is ready through a file, and is then signalled while the parent inspects what remains. For a
 * process killed outright, where no cleanup can run, COwnedFolder instead leaves an owner file and
 * a lock by which others can tell that the folder is abandoned.
 */
#include "platform/OwnedFolder.h"
#include "platform/SignalCleanup.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A file that cannot be opened gives an empty text; Running relies on this for a process that has
// no /proc entry any more.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Running, not merely waiting to be reaped by whoever adopted it.
bool Running(pid_t pid) {
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the program name in parentheses, and that name may itself hold a
    // ')', so the last one is sought. In "12 (sleep) S 1" it is at index 9 and the state at 11.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

} // namespace

// A child process registers what it leaves, starts a program in a group of its own, and is
// ended by each of the signals: what it registered is gone, what it let go of stays, the
// program is ended, and the signal still ends the process.
TEST(SignalCleanup, ASignalRemovesWhatWasRegisteredAndEndsTheGroups) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        CTempFolder temp;
        const std::string folder = temp.MakeFolder("build/deep/er");
        temp.Write("build/a.dat", "a");
        temp.Write("build/deep/er/b.dat", "b");
        const std::string part = temp.Write("out/setup.exe.vrkpart", "half");
        const std::string kept = temp.Write("out/setup.2.vrkpart", "committed");
        const std::string secret = temp.Write("pw", "hunter2");
        const std::string ready = temp / "ready";

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const pid_t program = fork();
            if (program == 0) {
                // Both the program and its parent set the group, because either may run first
                // after the fork; the group must exist before it is registered below.
                setpgid(0, 0);
                execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
                // _exit leaves without running the exit handlers and stream flushes copied from
                // the test process.
                _exit(127);
            }
            setpgid(program, program);
            vrk::RemoveFolderOnSignal(temp / "build");
            vrk::RemoveFileOnSignal(part);
            vrk::RemoveFileOnSignal(kept);
            vrk::KeepOnSignal(kept);
            vrk::RemoveFileOnSignal(secret);
            vrk::EndGroupOnSignal(program);
            const std::string pid = std::to_string(program);
            // Written only after all registrations, so the parent cannot signal too early. The
            // text is the program's process id, which the parent needs later.
            const int fd = open(ready.c_str(), O_WRONLY | O_CREAT, 0600);
            if (fd < 0 || write(fd, pid.data(), pid.size()) != ssize_t(pid.size()))
                _exit(2);
            close(fd);
            for (;;)
                pause();
        }
        // Waits up to 2000 times 5 ms, about 10 seconds. The size is checked too, since the file
        // exists, empty, between the child's open and write.
        for (int i = 0; i < 2000 && (!Exists(ready) || std::filesystem::file_size(ready) == 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(ReadText(ready).empty()) << "the child never got ready";
        const pid_t program = std::stoi(ReadText(ready));
        ASSERT_EQ(kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The process has to die of the signal itself; an ordinary exit after the cleanup would
        // hide the cause from whoever waits for it.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(Exists(temp / "build"));
        EXPECT_FALSE(Exists(part));
        EXPECT_FALSE(Exists(secret));
        EXPECT_TRUE(Exists(kept)) << "no longer registered";
        // The program is a grandchild and cannot be waited for here, so its state is polled for
        // about a second.
        for (int i = 0; i < 200 && Running(program); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(Running(program));
    }
}

TEST(OwnedFolder, AFolderIsAbandonedOnlyWhenItsOwnerIsGone) {
    CTempFolder temp;
    const std::string mine = temp.MakeFolder("mine");
    const std::string plain = temp.MakeFolder("plain");
    COwnedFolder owner;
    ASSERT_TRUE(owner.Claim(mine));
    EXPECT_FALSE(COwnedFolder::IsAbandoned(mine)) << "its owner lives";
    EXPECT_FALSE(COwnedFolder::IsAbandoned(plain)) << "no owner file: not ours to remove";

    // An owner killed outright: the lock went with it, the owner file stayed.
    const std::string killed = temp.MakeFolder("killed");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        COwnedFolder other;
        if (!other.Claim(killed))
            _exit(1);
        // SIGKILL cannot be caught, so neither the destructor of other nor any handler gets to
        // remove the owner file.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(Exists(killed + "/" + COwnedFolder::kOwnerFileName));
    EXPECT_TRUE(COwnedFolder::IsAbandoned(killed));

    // An owner file not yet filled is one being set up.
    const std::string starting = temp.MakeFolder("starting");
    temp.Write(std::string("starting/") + COwnedFolder::kOwnerFileName, "");
    EXPECT_FALSE(COwnedFolder::IsAbandoned(starting));

    owner.Release();
    EXPECT_FALSE(Exists(mine + "/" + COwnedFolder::kOwnerFileName));
    EXPECT_FALSE(COwnedFolder::IsAbandoned(mine)) << "let go of, not abandoned";
}
