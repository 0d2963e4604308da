// Turns a path written in a configuration file into the full path of something that exists.
#pragma once

#include <string>

class CRelativePathHandler {
public:
    // The full path of an existing file or folder: the path as given (absolute, or relative to
    // the current folder), else the path taken relative to BASE. Empty when neither exists.
    // The current folder is never changed, so other code reading relative paths meanwhile is
    // not disturbed.
    static std::string MakeAbsolute(const std::string& base, const std::string& path);
};
