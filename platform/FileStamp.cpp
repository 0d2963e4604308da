/*
 * Turns what the system tells about a file into a stamp. The path form and the descriptor form
 * differ only in the call they make and share one conversion.
 */
#include "platform/FileStamp.h"

#include "platform/HostPath.h"

#include <sys/stat.h>

CFileStamp FileStampOfStatus(const struct stat& st) {
    CFileStamp stamp;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    // Whole seconds and the rest are joined: 2 s and 5 ns give 2000000005.
    stamp.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

std::optional<CFileStamp> FileStampOf(const std::string& path) {
    struct stat st {};
    if (stat(CHostPath(path).c_str(), &st) != 0)
        return std::nullopt;
    return FileStampOfStatus(st);
}

std::optional<CFileStamp> FileStampOfOpenFile(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return std::nullopt;
    return FileStampOfStatus(st);
}
