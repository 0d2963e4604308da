/*
 * Draws random names until an exclusive open succeeds, and takes such names apart again; both
 * functions rely on the same digit count and lower-case hex, so these must change together.
 */
#include "platform/UniqueFile.h"

#include "platform/HostPath.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

// The random part of a name: this many lower-case hex digits.
constexpr size_t kRandomDigits = 8;

} // namespace

int CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path, unsigned mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random)
            return -1;
        char digits[kRandomDigits + 1];
        // Zero padding keeps the length fixed: 0x1f becomes "0000001f".
        std::snprintf(digits, sizeof digits, "%08x", random);
        const std::string name = prefix + digits + suffix;
        const int fd = ::open(CHostPath(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
        if (fd >= 0) {
            path = name;
            return fd;
        }
        // Only a taken name leads to another draw; any other failure ends the search.
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

std::optional<std::string> UniqueFilePrefix(std::string_view name, std::string_view suffix) {
    if (name.size() < kRandomDigits + suffix.size() || !name.ends_with(suffix))
        return std::nullopt;
    // The size test above keeps this from wrapping below zero. "a.1234abcd.tmp" with ".tmp" gives
    // 14 - 4 - 8 = 2, so the prefix is "a.".
    const size_t digitsAt = name.size() - suffix.size() - kRandomDigits;
    if (name.substr(digitsAt, kRandomDigits).find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    return std::string(name.substr(0, digitsAt));
}
