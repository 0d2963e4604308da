#include "platform/OutputLock.h"
#include "platform/UniqueFile.h"
#include "testsupport/OtherUser.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// One claim per output, whoever asks: a second holder is refused until the first lets go, and
// a claim let go leaves nothing in the output's folder. A lock file that a killed build left
// behind is no claim.
TEST(OutputLock, OneHolderAtATimeAndNothingLeftBehind) {
    CTempFolder temp;
    const std::string out = temp.MakeFolder("out");
    EXPECT_EQ(COutputLock::LockFileOf(out + "/setup.exe"), out + "/.setup.exe.vrklock");
    COutputLock first, second, other;
    ASSERT_EQ(first.Acquire(out + "/setup.exe"), 0);
    EXPECT_EQ(second.Acquire(out + "//setup.exe"), EWOULDBLOCK) << "another spelling of the same output";
    EXPECT_EQ(other.Acquire(out + "/other.exe"), 0) << "another setup of the folder";
    other.Release();
    first.Release();
    EXPECT_TRUE(std::filesystem::is_empty(out));
    ASSERT_EQ(second.Acquire(out + "/setup.exe"), 0);
    second.Release();

    temp.Write("out/.setup.exe.vrklock", "left by a build that was killed");
    EXPECT_EQ(first.Acquire(out + "/setup.exe"), 0);
}

// A name planted where the claim goes is never followed, written or taken over: the claim is
// refused, naming the file and what is wrong with it, and the planted thing is left as it was.
TEST(OutputLock, APlantedLockFileIsRefusedAndLeftAlone) {
    CTempFolder temp;
    const std::string out = temp.MakeFolder("out");
    const std::string lock = out + "/.setup.exe.vrklock";
    const std::string target = temp.Write("target.txt", "keep");
    struct Case {
        std::function<void()> plant;
        std::string refusal;
    };
    const Case cases[] = {
        {[&] { std::filesystem::create_symlink(target, lock); }, "the lock file " + lock + " is a symbolic link"},
        {[&] { std::filesystem::create_directory(lock); }, "the lock file " + lock + " cannot be opened (Is a directory)"},
        {[&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }, "the lock file " + lock + " is not a regular file"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(lock);
        c.plant();
        COutputLock claim;
        EXPECT_NE(claim.Acquire(out + "/setup.exe"), 0);
        EXPECT_FALSE(claim.IsHeld());
        EXPECT_EQ(claim.Refusal(), c.refusal);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(lock))) << c.refusal;
    }
    EXPECT_EQ(ReadText(target), "keep");
}

// A folder nothing can be made in is named as what the user must change: a read-only file
// system says "read-only", a folder this user may not write to says so with the system's
// reason, and nothing is left in it.
TEST(OutputLock, AFolderThatCannotBeWrittenIsNamedNotItsLockFile) {
    EXPECT_EQ(COutputLock::OutputFolderRefusal("/media/disc/out", EROFS), "the output folder /media/disc/out is read-only");
    EXPECT_EQ(COutputLock::OutputFolderRefusal("/srv/out", EACCES),
              "the output folder /srv/out is read-only to this user (Permission denied)");

    CTempFolder temp;
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    const std::string out = temp.MakeFolder("out");
    ASSERT_EQ(chmod(out.c_str(), 0555), 0);
    // The superuser writes to any folder: run as root, the claim is asked for by another user,
    // in a child that sends back the error and the refusal.
    int error = 0;
    std::string refusal;
    if (geteuid() == 0) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            if (!BecomeOtherUser())
                _exit(1);
            COutputLock claim;
            const std::string said = std::to_string(claim.Acquire(out + "/setup.exe")) + "\n" + claim.Refusal();
            _exit(write(pipeEnds[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 2);
        }
        close(pipeEnds[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, size_t(n));
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become another user";
        const size_t newline = said.find('\n');
        ASSERT_NE(newline, std::string::npos) << said;
        error = std::stoi(said.substr(0, newline));
        refusal = said.substr(newline + 1);
    } else {
        COutputLock claim;
        error = claim.Acquire(out + "/setup.exe");
        refusal = claim.Refusal();
    }
    ASSERT_EQ(chmod(out.c_str(), 0755), 0);
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(refusal, "the output folder " + out + " is read-only to this user (Permission denied)");
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

// Each writer gets a file of its own, new and empty, with the mode a new file gets, and never
// one that was there.
TEST(UniqueFile, EachCallMakesANewFileOfItsOwn) {
    CTempFolder temp;
    const std::string prefix = temp / "setup.exe.";
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string path;
        const int fd = CreateUniqueFile(prefix, ".part", path);
        ASSERT_GE(fd, 0);
        close(fd);
        EXPECT_EQ(path.size(), prefix.size() + 8 + 5) << path;
        EXPECT_TRUE(path.starts_with(prefix) && path.ends_with(".part")) << path;
        EXPECT_EQ(UniqueFilePrefix(path, ".part"), prefix) << "the name reads back to what made it";
        names.insert(path);
    }
    // Only the shape the maker gives reads back: eight lower-case hex digits before the suffix.
    EXPECT_EQ(UniqueFilePrefix("setup.exe.0123abcd.part", ".part"), "setup.exe.");
    for (const char* other : {"setup.exe.0123ABCD.part", "setup.exe.0123abcd.pard", "0123abc.part", ".part"})
        EXPECT_EQ(UniqueFilePrefix(other, ".part"), std::nullopt) << other;
    EXPECT_EQ(names.size(), 20u);
    std::string path;
    const int secret = CreateUniqueFile(temp / "key-", "", path, 0600);
    ASSERT_GE(secret, 0);
    close(secret);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600)) << "the mode asked for";
    EXPECT_EQ(CreateUniqueFile(temp / "no/such/", ".part", path), -1);
    EXPECT_EQ(errno, ENOENT);
}
