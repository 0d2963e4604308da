/*
 * Makes a folder with a single mkdir and checks ownership with lstat against the effective user.
 */
#include "platform/NewFolder.h"

#include "platform/HostPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int MakeNewFolder(const std::string& path, unsigned mode) {
    return ::mkdir(CHostPath(path).c_str(), mode_t(mode)) == 0 ? 0 : errno;
}

bool IsOwnFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(CHostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}
