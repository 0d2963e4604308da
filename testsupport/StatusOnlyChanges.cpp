/*
 * Offers named file operations that leave the bytes alone, each a lambda that hands its step to
 * one shared retry loop. That loop compares stat results, so a step has to bear being repeated. A
 * separate function alters the bytes instead, under restored times.
 */
#include "testsupport/StatusOnlyChanges.h"

#include "testsupport/KeptTimesRewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {

struct stat StatOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("stat failed for " + path);
    return st;
}

// Repeats STEP until the change time of PATH differs from the one it had.
void UntilChangeTimeMoves(const std::string& path, const std::function<void()>& step) {
    // Taken once, before the first step, so the moves of all repeats count together.
    const struct stat before = StatOf(path);
    for (;;) {
        step();
        const struct stat after = StatOf(path);
        // Both parts matter: 5 s 0 ns and 6 s 0 ns differ only in the seconds.
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            return;
        // Waits a millisecond so that the file system clock can tick.
        usleep(1000);
    }
}

} // namespace

const std::vector<CStatusOnlyChange>& StatusOnlyChanges() {
    static const std::vector<CStatusOnlyChange> changes = {
        {"a chmod to the mode it has",
         [](const std::string& path) {
             // The mask drops the file type bits: 0100644 becomes 0644.
             UntilChangeTimeMoves(path, [&] { chmod(path.c_str(), StatOf(path).st_mode & 07777); });
         }},
        {"chmod -R g+r",
         [](const std::string& path) {
             // A file of mode 0600 gets 0640.
             UntilChangeTimeMoves(path, [&] { chmod(path.c_str(), (StatOf(path).st_mode & 07777) | S_IRGRP); });
         }},
        {"a hard link",
         [](const std::string& path) {
             int n = 0;
             UntilChangeTimeMoves(path, [&] {
                 // Counts up before use, giving ".link1", then ".link2": link fails on a name that
                 // exists.
                 const std::string name = path + ".link" + std::to_string(++n);
                 if (link(path.c_str(), name.c_str()) != 0)
                     throw std::runtime_error("link failed for " + name);
             });
         }},
        {"touch -a",
         [](const std::string& path) {
             UntilChangeTimeMoves(path, [&] {
                 // Access time becomes now, modification time stays.
                 const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
                 utimensat(AT_FDCWD, path.c_str(), times, 0);
             });
         }},
    };
    return changes;
}

void RewriteKeepingTimesThenChmod(const std::string& path, const std::string& bytes) {
    RewriteKeepingTimes(path, bytes);
    if (chmod(path.c_str(), 0600) != 0)
        throw std::runtime_error("chmod failed for " + path);
}
