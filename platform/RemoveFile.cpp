/*
 * Deletes one name through unlink, which fails on a folder.
 */
#include "platform/RemoveFile.h"

#include "platform/HostPath.h"

#include <unistd.h>

bool RemoveFile(const std::string& path) { return unlink(CHostPath(path).c_str()) == 0; }
