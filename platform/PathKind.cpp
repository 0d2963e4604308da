/*
 * Each function answers from one stat call: PathKind uses lstat and so sees a link itself, the
 * other two use stat and follow it.
 */
#include "platform/PathKind.h"

#include "platform/HostPath.h"

#include <cerrno>
#include <sys/stat.h>

EPathKind PathKind(const std::string& path) {
    struct stat st {};
    // Any failure counts as Nothing, a folder that may not be searched included.
    if (lstat(CHostPath(path).c_str(), &st) != 0)
        return EPathKind::Nothing;
    if (S_ISREG(st.st_mode))
        return EPathKind::RegularFile;
    if (S_ISDIR(st.st_mode))
        return EPathKind::Folder;
    return S_ISLNK(st.st_mode) ? EPathKind::Link : EPathKind::Other;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(CHostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RegularFileSize(const std::string& path, uint64_t& size) {
    struct stat st {};
    if (stat(CHostPath(path).c_str(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        // The stat succeeded and set no errno, so a folder, say, needs one given here.
        errno = EINVAL;
        return false;
    }
    size = uint64_t(st.st_size);
    return true;
}
