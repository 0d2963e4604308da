#include "platform/PathMode.h"

#include "platform/HostPath.h"

#include <sys/stat.h>

bool SetPathMode(const std::string& path, unsigned mode) { return chmod(CHostPath(path).c_str(), mode_t(mode)) == 0; }
