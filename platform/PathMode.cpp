#include "platform/PathMode.h"

#include "platform/FileFind.h"
#include "platform/HostPath.h"

#include <sys/stat.h>

bool SetPathMode(const std::string& path, unsigned mode) { return chmod(CHostPath(path).c_str(), mode_t(mode)) == 0; }

bool CopyPathMode(const std::string& from, const std::string& to) {
    struct stat st {};
    return stat(CHostPath(ResolveCase(from)).c_str(), &st) == 0 && SetPathMode(to, st.st_mode & 07777);
}
