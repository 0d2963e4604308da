#include "platform/OutputLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a: a stable name for a path, the same in every process and run.
uint64_t PathHash(const std::string& path) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The output's full path with its folder's links resolved, so that two spellings of one
// output share one claim.
std::string CanonicalOutputPath(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string(".") : cut == 0 ? "/" : path.substr(0, cut);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved))
        return path;
    const std::string base(resolved);
    return (base == "/" ? base : base + "/") + name;
}

} // namespace

std::string COutputLock::LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/vrkdesign-locks";
    const char* temp = std::getenv("TMPDIR");
    return std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/vrkdesign-locks-" + std::to_string(getuid());
}

int COutputLock::Acquire(const std::string& outputPath) {
    Release();
    const std::string folder = LockFolder();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    // A folder of the temporary folder that another user made first is not ours to trust.
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return EACCES;
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.lock", static_cast<unsigned long long>(PathHash(CanonicalOutputPath(outputPath))));
    const int fd = ::open((folder + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
        ::close(fd);
        return error;
    }
    m_fd = fd;
    return 0;
}

void COutputLock::Release() {
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
