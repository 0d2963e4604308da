// Looking a function of a loaded library up by its name.
#pragma once

// The function NAME of LIBRARY (a handle from OpenSharedLibrary, or RTLD_DEFAULT), or null
// (dlerror says why). The one door to dlsym: tools/check-host-calls.py judges the names each
// object hands to it, so a function that takes a file name cannot be reached around the check.
void* FindLibraryFunction(void* library, const char* name);
