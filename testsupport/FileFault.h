// A step of file work that fails with a chosen error for the scope of a test, for the superuser
// too (see platform/FileFaults.h): how a test proves what a failed open, write, flush or rename
// leaves behind without relying on permissions.
#pragma once

#include "platform/FileFaults.h"

#include <string>

class ScopedFileFault {
public:
    ScopedFileFault(vrk::EFileStep step, const std::string& pathPrefix, int err) {
        vrk::SetFileFault(step, pathPrefix, err);
    }
    ~ScopedFileFault() { vrk::ClearFileFaults(); }
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};
