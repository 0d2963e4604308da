/*
 * Makes and checks folders through stat, mkdir and lstat, converting each path to UTF-8 first.
 */
#include "platform/MakeFolder.h"

#include "platform/HostPath.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool MakeFolder(const std::string& path) {
    const CHostPath host(path);
    struct stat st {};
    // stat follows links, so a link to a folder counts as one.
    if (stat(host.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Another process may make it between the look and the making.
    return mkdir(host.c_str(), 0777) == 0 || (errno == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

int MakeNewFolder(const std::string& path, unsigned mode) {
    // errno is read in the same expression, before the temporary CHostPath is destroyed.
    return ::mkdir(CHostPath(path).c_str(), mode_t(mode)) == 0 ? 0 : errno;
}

bool IsOwnFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(CHostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}
