/*
 * Asks statvfs about the path and multiplies its block counts by the fragment size; on failure
 * both outputs keep their values.
 */
#include "platform/DiskSpace.h"

#include "platform/HostPath.h"

#include <sys/statvfs.h>

bool GetDiskSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes) {
    struct statvfs fs {};
    if (statvfs(CHostPath(path).c_str(), &fs) != 0)
        return false;
    freeBytes = uint64_t(fs.f_bfree) * fs.f_frsize;
    totalBytes = uint64_t(fs.f_blocks) * fs.f_frsize;
    return true;
}
