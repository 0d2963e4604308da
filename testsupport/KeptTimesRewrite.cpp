/*
 * Rewrites a file in place and restores its times, looping until the change time has moved. A step
 * that fails throws a runtime_error naming the step and the path.
 */
#include "testsupport/KeptTimesRewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " failed for " + path);
}

} // namespace

void RewriteKeepingTimes(const std::string& path, const std::string& bytes) {
    struct stat before {};
    if (stat(path.c_str(), &before) != 0)
        Fail("stat", path);
    for (;;) {
        // Neither O_CREAT nor O_TRUNC: the file must already exist, and ftruncate cuts off the old
        // tail after a shorter text is written.
        const int fd = open(path.c_str(), O_WRONLY);
        if (fd < 0)
            Fail("open", path);
        const bool written = pwrite(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()) &&
                             ftruncate(fd, off_t(bytes.size())) == 0;
        // Restored after the write, because writing itself moves the write time.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        const bool timesBack = futimens(fd, times) == 0;
        close(fd);
        if (!written || !timesBack)
            Fail("write", path);
        struct stat after {};
        if (stat(path.c_str(), &after) != 0)
            Fail("stat", path);
        // futimens cannot set the change time, so it is the one trace of the rewrite; if it is
        // still equal, the whole write is repeated.
        if (!SameTime(after.st_ctim, before.st_ctim))
            return;
    }
}
