/*
 * Changes files on disk under Windows-style calls: attributes, times, deletion and a move to the
 * trash. Each path given goes through ResolveCase and then CHostPath before a system call sees it,
 * so letter case need not match. Of the attribute bits only read-only has an effect, through the
 * write permissions. Failure comes back as false.
 */
#include "platform/FileOperations.h"

#include "platform/FileFind.h"
#include "platform/HostPath.h"
#include "platform/ShellFolders.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// File times count 100 ns from 1601; Unix times seconds from 1970.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

// Times up to 1970 all become 0. Above that, 116444736010000005 leaves 10000005 units, which gives
// 1 second and 5 * 100 = 500 nanoseconds.
timespec FileTimeToTimespec(uint64_t fileTime) {
    timespec ts{};
    if (fileTime <= kUnixEpochAsFileTime)
        return ts;
    const uint64_t since1970 = fileTime - kUnixEpochAsFileTime;
    ts.tv_sec = time_t(since1970 / 10000000ull);
    ts.tv_nsec = long(since1970 % 10000000ull) * 100;
    return ts;
}

// Percent-encodes a path for the trash information file.
std::string EncodeTrashPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 shifts to an index within the 16 digits: 0xC3 becomes
    // "%C3", a space "%20".
    for (unsigned char c : path) {
        if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

bool SetFileAttributes(const std::string& path, uint32_t attributes) {
    const CHostPath real(ResolveCase(path));
    struct stat st {};
    if (lstat(real.c_str(), &st) != 0)
        return false;
    // A link passes on no change to what it leads to.
    if (S_ISLNK(st.st_mode)) {
        errno = EOPNOTSUPP;
        return false;
    }
    mode_t mode = st.st_mode & 07777;
    // Read-only takes write permission from everyone, but clearing it gives it back to the owner
    // alone: 0664 becomes 0444, then 0644.
    if (attributes != FILE_ATTRIBUTE_NORMAL && (attributes & FILE_ATTRIBUTE_READONLY))
        mode &= mode_t(~0222);
    else
        mode |= S_IWUSR;
    // When the bits already fit, no chmod is tried, so this succeeds even on a file the caller may
    // not change.
    return mode == (st.st_mode & 07777) || fchmodat(AT_FDCWD, real.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SetFileTimes(const std::string& path, uint64_t lastAccessTime, uint64_t lastWriteTime) {
    const CHostPath real(ResolveCase(path));
    // utimensat takes the access time first. Both times are always set: a 0 means 1970, not "leave
    // as it is".
    const timespec times[2] = {FileTimeToTimespec(lastAccessTime), FileTimeToTimespec(lastWriteTime)};
    return utimensat(AT_FDCWD, real.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

uint64_t GetCurrentFileTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return UnixTimeToFileTime(ns / 1000000000, ns % 1000000000);
}

bool DeleteFileAnyCase(const std::string& path) {
    const CHostPath real(ResolveCase(path));
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder is removed like a file and the folder
    // stays.
    if (lstat(real.c_str(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return unlink(real.c_str()) == 0;
}

bool RemoveDirectory(const std::string& path) {
    const CHostPath real(ResolveCase(path));
    // rmdir takes only an empty folder; one with entries stays and gives false.
    return !real.str().empty() && rmdir(real.c_str()) == 0;
}

bool MoveFileToTrash(const std::string& path) {
    const std::string real = ResolveCase(path);
    const CHostPath hostReal(real);
    struct stat st {};
    if (lstat(hostReal.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    const std::string trash = GetPlatformRoots().dataHome + "/Trash";
    // Errors here are not looked at: if the info folder could not be made, the open below fails
    // and the file stays where it is.
    std::error_code ec;
    std::filesystem::create_directories(CHostPath(trash + "/files").str(), ec);
    std::filesystem::create_directories(CHostPath(trash + "/info").str(), ec);

    const std::string name = real.substr(real.find_last_of('/') + 1);
    // The information file is made exclusively first: it reserves the name in the trash.
    for (int n = 0; n < 10000; ++n) {
        // A second "a.txt" is kept as "a.txt.1", the next as "a.txt.2". Only a taken name moves on
        // to the next number; any other error ends the attempt.
        const std::string trashName = n == 0 ? name : name + "." + std::to_string(n);
        const std::string info = trash + "/info/" + trashName + ".trashinfo";
        const int fd = open(CHostPath(info).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        char when[32];
        const time_t now = time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
        const std::string text =
            "[Trash Info]\nPath=" + EncodeTrashPath(hostReal.str()) + "\nDeletionDate=" + when + "\n";
        const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        // The information is written before the file moves. rename cannot cross file systems, so a
        // file on another one than the trash stays in place and gives false.
        if (written && rename(hostReal.c_str(), CHostPath(trash + "/files/" + trashName).c_str()) == 0)
            return true;
        // Gives the reserved name back, so that no information file is left for a file that never
        // reached the trash.
        unlink(CHostPath(info).c_str());
        return false;
    }
    return false;
}
