// Loading a shared library (an action plug-in) into this process.
#pragma once

#include <string>

// Loads the library at PATH, program text, with its symbols resolved now and kept to itself:
// its handle for dlsym and dlclose, or null when it cannot be loaded.
void* OpenSharedLibrary(const std::string& path);
