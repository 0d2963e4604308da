#include "platform/OwnedFolder.h"

#include "platform/HostPath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

bool COwnedFolder::Claim(const std::string& folder) {
    Release();
    const std::string path = folder + "/" + kOwnerFileName;
    const int fd = ::open(CHostPath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Locked first, then filled: an empty owner file is one being set up, never abandoned.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::write(fd, id.data(), id.size()) != ssize_t(id.size())) {
        ::close(fd);
        ::unlink(CHostPath(path).c_str());
        return false;
    }
    m_fd = fd;
    m_ownerFile = path;
    return true;
}

namespace {

// Whether the name PATH itself (a link not followed) is the open file FD.
bool IsOpenFile(const std::string& path, int fd) {
    struct stat named {}, held {};
    return ::lstat(CHostPath(path).c_str(), &named) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(named.st_mode) &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

} // namespace

void COwnedFolder::Release() {
    if (m_fd < 0)
        return;
    if (IsOpenFile(m_ownerFile, m_fd))
        ::unlink(CHostPath(m_ownerFile).c_str());
    ::close(m_fd);
    m_fd = -1;
    m_ownerFile.clear();
}

bool COwnedFolder::Holds(const std::string& folder) const {
    // The held file cannot be removed and its number given to another while it is open.
    return m_fd >= 0 && IsOpenFile(folder + "/" + kOwnerFileName, m_fd);
}

bool COwnedFolder::IsAbandoned(const std::string& folder) {
    const std::string path = folder + "/" + kOwnerFileName;
    const int fd = ::open(CHostPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool abandoned = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return abandoned;
}
