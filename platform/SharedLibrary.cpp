/*
 * Wraps dlopen; RTLD_NOW makes an unresolved symbol fail here, not at first call.
 */
#include "platform/SharedLibrary.h"

#include "platform/HostPath.h"

#include <dlfcn.h>

void* OpenSharedLibrary(const std::string& path) { return dlopen(CHostPath(path).c_str(), RTLD_NOW | RTLD_LOCAL); }
