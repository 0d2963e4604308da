/*
 * Keeps one descriptor, or -1 when no folder is held, and hands it with a name to the system's
 * "at" calls. Open, OpenIn and MakeIn first let go of the folder held before, so an object can be
 * used again, and after a failure it holds nothing. The methods that work on names inside the
 * folder need one of these to have succeeded.
 */
#include "platform/HeldFolder.h"

#include "platform/FileDescriptor.h"
#include "platform/HostPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Callers put the system call inside the argument, so errno is read before their CHostPath
// temporaries are destroyed.
int ErrorOf(int result) {
    return result == 0 ? 0 : errno;
}

} // namespace

CHeldFolder::~CHeldFolder() {
    Close();
}

void CHeldFolder::Close() {
    // The member is back at -1 at once, so the destructor after an explicit Close does not close a
    // number that may by then belong to another file.
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

int CHeldFolder::Open(const std::string& path) {
    Close();
    m_fd = ::open(CHostPath(path).c_str(), kFolderFlags);
    return m_fd < 0 ? errno : 0;
}

int CHeldFolder::OpenIn(const CHeldFolder& parent, const std::string& name) {
    // PARENT has to be another object: closing this one first would take away the descriptor that
    // openat needs.
    Close();
    m_fd = ::openat(parent.m_fd, CHostPath(name).c_str(), kFolderFlags | O_NOFOLLOW);
    return m_fd < 0 ? errno : 0;
}

int CHeldFolder::MakeIn(const CHeldFolder& parent, const std::string& name, unsigned mode) {
    Close();
    if (::mkdirat(parent.m_fd, CHostPath(name).c_str(), mode_t(mode)) != 0)
        return errno;
    if (const int error = OpenIn(parent, name))
        return error;
    // Between the two steps another user may have put a folder of hers, or one of this user's
    // that holds files, at the name: only an empty folder of this user's is the one made.
    std::vector<std::string> names;
    // A folder that cannot be listed is refused like one that is not empty, so the caller gets
    // EEXIST and not this error.
    int error = 0;
    if (!IsOwn() || !Names(names, error) || !names.empty()) {
        Close();
        return EEXIST;
    }
    return 0;
}

bool CHeldFolder::IsOwn() const {
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool CHeldFolder::IsAt(const CHeldFolder& parent, const std::string& name) const {
    struct stat named {
    }, held{};
    // Device and inode together name the folder. While the descriptor is open its inode is not
    // given out again, so a folder removed and made anew at NAME does not match.
    return m_fd >= 0 &&
           ::fstatat(parent.m_fd, CHostPath(name).c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(m_fd, &held) == 0 && S_ISDIR(named.st_mode) && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

std::optional<CFileStamp> CHeldFolder::StampOf(const std::string& name, bool* regular,
                                               bool* folder) const {
    struct stat st {};
    if (::fstatat(m_fd, CHostPath(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (regular)
        *regular = S_ISREG(st.st_mode);
    if (folder)
        *folder = S_ISDIR(st.st_mode);
    return FileStampOfStatus(st);
}

bool CHeldFolder::IsOwnFileOrLink(const std::string& name) const {
    struct stat st {};
    return ::fstatat(m_fd, CHostPath(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && st.st_uid == ::geteuid();
}

bool CHeldFolder::Names(std::vector<std::string>& names, int& error) const {
    names.clear();
    // The listing takes a descriptor of its own, read from the folder's start.
    const int fd = ::openat(m_fd, ".", kFolderFlags);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        // Saved before close, which may set errno itself.
        error = errno;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call, since the work on the last name may have set it. After an error
    // NAMES still holds what was read so far.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view hostName = entry->d_name;
        std::string name;
        if (hostName != "." && hostName != ".." && HostNameToText(hostName, name))
            names.push_back(name);
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return error == 0;
}

int CHeldFolder::WriteNewFile(const std::string& name, const std::string& bytes) const {
    const FdCloser out(::openat(m_fd, CHostPath(name).c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0 ||
        !WriteFull(out.fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return errno;
    // A write error may show only when the data goes to the disk, so a failed fsync counts as a
    // failed write. The file is left in place then.
    return ::fsync(out.fd) == 0 ? 0 : errno;
}

int CHeldFolder::OpenRegularFile(const std::string& name) const {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer. The type is checked on the
    // open descriptor, so it is that of the very thing opened, whatever stands at the name by
    // then.
    const int fd =
        ::openat(m_fd, CHostPath(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        // Set after close, which could otherwise replace it; ReadFile turns this value into its
        // own wording.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool CHeldFolder::ReadFile(const std::string& name, std::string& bytes, std::string& reason) const {
    const FdCloser in(OpenRegularFile(name));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        reason = errno == EINVAL ? "Not a regular file" : std::strerror(errno);
        return false;
    }
    // The size seen here is the most that is read: bytes added later are left out, and a shorter
    // read is trimmed below.
    std::string text(size_t(st.st_size), '\0');
    const ssize_t got = ReadFull(in.fd, reinterpret_cast<uint8_t*>(text.data()), text.size());
    if (got < 0) {
        reason = std::strerror(errno);
        return false;
    }
    text.resize(size_t(got));
    // BYTES changes only after a read that succeeded, so a failure leaves the caller's content
    // alone.
    bytes = std::move(text);
    return true;
}

int CHeldFolder::RemoveFile(const std::string& name) const {
    return ErrorOf(::unlinkat(m_fd, CHostPath(name).c_str(), 0));
}

int CHeldFolder::RemoveEmptyFolder(const std::string& name) const {
    return ErrorOf(::unlinkat(m_fd, CHostPath(name).c_str(), AT_REMOVEDIR));
}

int CHeldFolder::LinkInto(const std::string& name, const CHeldFolder& to,
                          const std::string& toName) const {
    return ErrorOf(::linkat(m_fd, CHostPath(name).c_str(), to.m_fd, CHostPath(toName).c_str(), 0));
}

int CHeldFolder::MoveInto(const std::string& name, const CHeldFolder& to,
                          const std::string& toName) const {
    // Both folders must be on one file system; otherwise this gives EXDEV and moves nothing, and
    // LinkInto is bound in the same way.
    return ErrorOf(::renameat(m_fd, CHostPath(name).c_str(), to.m_fd, CHostPath(toName).c_str()));
}
