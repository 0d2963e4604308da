#include "platform/OutputLock.h"

#include "platform/HostPath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder part of a path, without its last separator ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : path.substr(0, cut);
}

// Whether this user may make files in the folder of PATH.
bool FolderWritable(const std::string& path) {
    return ::access(CHostPath(FolderOf(path)).c_str(), W_OK) == 0;
}

} // namespace

std::string COutputLock::OutputFolderRefusal(const std::string& folder, int error) {
    if (error == EROFS)
        return "the output folder " + folder + " is read-only";
    return "the output folder " + folder + " is read-only to this user (" + std::strerror(error) + ")";
}

std::string COutputLock::LockFileOf(const std::string& outputPath) {
    const size_t cut = outputPath.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : outputPath.substr(0, cut + 1);
    return folder + "." + outputPath.substr(cut == std::string::npos ? 0 : cut + 1) + ".vrklock";
}

int COutputLock::Acquire(const std::string& outputPath) {
    Release();
    m_refusal.clear();
    const std::string path = LockFileOf(outputPath);
    auto refuse = [&](int error, const std::string& why) {
        m_refusal = "the lock file " + path + " " + why;
        return error;
    };
    // A folder nothing can be written to is what the user must change, not the lock file in it.
    auto refuseFolder = [&](int error) {
        m_refusal = OutputFolderRefusal(FolderOf(path), error);
        return error;
    };
    // A holder that lets go removes the file: a lock taken on a file that is no longer the one
    // under the name is no claim, and the name is tried again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(CHostPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            const int error = errno;
            if (error == EROFS || (error == EACCES && !FolderWritable(path)))
                return refuseFolder(error);
            return refuse(error, error == ELOOP ? "is a symbolic link"
                                                : "cannot be opened (" + std::string(std::strerror(error)) + ")");
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
            const bool regular = S_ISREG(held.st_mode);
            ::close(fd);
            return refuse(EACCES, regular ? "belongs to another user" : "is not a regular file");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return EWOULDBLOCK;
            return refuse(error, "cannot be locked (" + std::string(std::strerror(error)) + ")");
        }
        struct stat named {};
        if (::stat(CHostPath(path).c_str(), &named) == 0 && SameFile(named, held)) {
            m_fd = fd;
            m_path = path;
            return 0;
        }
        ::close(fd);
    }
    return refuse(EAGAIN, "keeps changing under its name");
}

void COutputLock::Release() {
    if (m_fd < 0)
        return;
    // Removed while still locked, so that a process waiting on this file sees that it is gone.
    struct stat held {}, named {};
    if (::fstat(m_fd, &held) == 0 && ::stat(CHostPath(m_path).c_str(), &named) == 0 && SameFile(held, named))
        ::unlink(CHostPath(m_path).c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}
