#include "platform/NewFolder.h"

#include "platform/HostPath.h"
#include "platform/PathSeparators.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

int MakeNewFolder(const std::string& path, unsigned mode) {
    return ::mkdir(CHostPath(path).c_str(), mode_t(mode)) == 0 ? 0 : errno;
}

std::string MakePrivateFolder(const std::string& parent, const std::string& stem) {
    const std::string pattern = WithoutTrailingSeparators(parent) + "/" + stem + "_XXXXXX";
    std::string host = CHostPath(pattern).str();
    if (!::mkdtemp(host.data()))
        return std::string();
    // Only the six letters changed, and they are ASCII: the pattern spelt in the program's text.
    return pattern.substr(0, pattern.size() - 6) + host.substr(host.size() - 6);
}

bool IsOwnFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(CHostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}
