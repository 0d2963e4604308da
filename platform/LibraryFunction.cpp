/*
 * Passes the lookup straight to dlsym, adding no check or cache.
 */
#include "platform/LibraryFunction.h"

#include <dlfcn.h>

void* FindLibraryFunction(void* library, const char* name) { return dlsym(library, name); }
