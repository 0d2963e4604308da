#include "platform/AtomicWrite.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrk {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinkSteps = 40;
constexpr std::string_view kTempSuffix = ".XXXXXX";

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file that the path names once every symbolic link on its last step is followed (a
// relative link counts from the link's own folder). A link whose target does not exist yet
// names the file that the save creates. Empty, with the errno in err, when a link cannot be
// read or the links go round.
std::string FollowLinks(const std::string& path, int& err) {
    std::string current = path;
    for (int step = 0; step < kMaxLinkSteps; ++step) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), target, sizeof target);
        if (n < 0) {
            err = errno;
            return std::string();
        }
        if (size_t(n) >= sizeof target) {
            err = ENAMETOOLONG;
            return std::string();
        }
        const std::string next(target, size_t(n));
        const std::string folder = FolderOf(current);
        if (next.empty() || next.front() == '/' || folder.empty())
            current = next;
        else
            current = (folder == "/" ? folder : folder + "/") + next;
    }
    err = ELOOP;
    return std::string();
}

// "<folder>/<name>.XXXXXX", the name shortened (never inside a UTF-8 sequence) so that the
// temporary name stays within the file-name limit.
std::string TempPattern(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(nameStart);
    const size_t room = NAME_MAX - kTempSuffix.size();
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return path.substr(0, nameStart) + name + std::string(kTempSuffix);
}

mode_t ModeFor(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += size_t(n);
    }
    return 0;
}

} // namespace

int WriteFileAtomic(const std::string& path, std::string_view bytes) {
    int err = 0;
    const std::string target = FollowLinks(path, err);
    if (err)
        return err;
    std::string temp = TempPattern(target);
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return errno;
    err = WriteAll(fd, bytes);
    if (!err && fchmod(fd, ModeFor(target)) != 0)
        err = errno;
    if (!err && fsync(fd) != 0)
        err = errno;
    if (close(fd) != 0 && !err)
        err = errno;
    if (!err && rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err)
        unlink(temp.c_str());
    return err;
}

} // namespace vrk
