#include "platform/UniqueSubfolder.h"

#include "platform/MakeFolder.h"
#include "platform/PathSeparators.h"

#include <cerrno>

std::string CreateUniqueSubfolder(const std::string& parent, const std::string& stem, unsigned mode) {
    const std::string base = WithoutTrailingSeparators(parent);
    for (unsigned n = 0; n < kUniqueSubfolderTries; ++n) {
        const std::string path = base + "/" + stem + "_" + std::to_string(n);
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
