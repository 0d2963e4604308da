// Version numbers and texts from the version resource of an executable file.
#pragma once

#include <string>

class CQNGetFileVersionInfo {
public:
    virtual ~CQNGetFileVersionInfo() = default;

    // The fixed file version as "a.b.c.d"; empty when the file does not exist or has no
    // version resource.
    std::string GetFileVersion(const std::string& path);
    // The "ProductVersion" text of the first translation; the fixed product version "a.b.c.d"
    // when that text is missing or empty; empty when the file has no translation list.
    std::string GetProductVersion(const std::string& path);
    // The "PrivateBuild" text of the first translation, else empty.
    std::string GetPrivateBuild(const std::string& path);
    // The text NAME ("ProductName", "FileDescription"...) of the first translation, else empty.
    std::string GetVersionString(const std::string& path, const std::string& name);
};
