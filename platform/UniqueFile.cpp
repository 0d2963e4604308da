#include "platform/UniqueFile.h"

#include "platform/HostPath.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

int CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path, unsigned mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random)
            return -1;
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", random);
        const std::string name = prefix + digits + suffix;
        const int fd = ::open(CHostPath(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
        if (fd >= 0) {
            path = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}
