/*
 * Renames in one expression, so errno is read before the path temporaries are destroyed.
 */
#include "platform/RenameFile.h"

#include "platform/HostPath.h"

#include <cerrno>
#include <cstdio>

int RenameFile(const std::string& from, const std::string& to) {
    return std::rename(CHostPath(from).c_str(), CHostPath(to).c_str()) == 0 ? 0 : errno;
}
