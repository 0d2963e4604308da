#include "platform/UniqueSubfolder.h"

#include "platform/MakeFolder.h"
#include "platform/PathSeparators.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

// How many unguessable names are tried: one is taken only by chance.
constexpr unsigned kRandomTries = 100;

// 64 random bits in hex digits: a name no one can plant ahead. False, with errno, when the
// system gives no random bits.
bool RandomDigits(std::string& digits) {
    uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
        return false;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random));
    digits = text;
    return true;
}

} // namespace

std::string CreateUniqueSubfolder(const std::string& parent, const std::string& stem, unsigned mode) {
    const std::string base = WithoutTrailingSeparators(parent) + "/" + stem + "_";
    for (unsigned n = 0; n < kUniqueSubfolderTries + kRandomTries; ++n) {
        std::string name = std::to_string(n);
        if (n >= kUniqueSubfolderTries && !RandomDigits(name))
            return std::string();
        const std::string path = base + name;
        const int err = MakeNewFolder(path, mode);
        if (err == 0)
            return path;
        if (err != EEXIST) {
            errno = err;
            return std::string();
        }
    }
    errno = EEXIST;
    return std::string();
}
