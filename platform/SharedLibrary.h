// Loading a shared library (an action plug-in) into this process.
#pragma once

#include <string>

// Loads the library at PATH, program text, with its symbols resolved now and kept to itself:
// its handle for dlsym and dlclose, or null (dlerror says why) when it cannot be loaded. A name
// without a slash ("libcurl.so.4") is looked for where the loader looks.
void* OpenSharedLibrary(const std::string& path);
