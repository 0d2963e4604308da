#include "platform/PathMode.h"

#include "platform/FileFind.h"
#include "platform/HostPath.h"

#include <fcntl.h>
#include <sys/stat.h>

bool SetPathMode(const std::string& path, unsigned mode) {
    // The mode goes to what stands at the name itself: a link planted there would otherwise hand
    // the change to whatever it leads to, a file of the user's that was meant to stay private.
    return fchmodat(AT_FDCWD, CHostPath(path).c_str(), mode_t(mode), AT_SYMLINK_NOFOLLOW) == 0;
}

bool GetPathMode(const std::string& path, unsigned& mode) {
    struct stat st {};
    if (stat(CHostPath(path).c_str(), &st) != 0)
        return false;
    mode = st.st_mode & 07777;
    return true;
}

bool CopyPathMode(const std::string& from, const std::string& to) {
    unsigned mode = 0;
    return GetPathMode(ResolveCase(from), mode) && SetPathMode(to, mode);
}
