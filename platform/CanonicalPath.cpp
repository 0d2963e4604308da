/*
 * Turns program text into a host name, resolves that with errors returned as codes, then converts
 * it back.
 */
#include "platform/CanonicalPath.h"

#include "platform/HostPath.h"

#include <filesystem>

bool CanonicalPath(const std::string& path, std::string& canonical) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(CHostPath(path).str(), error);
    return !error && HostNameToText(resolved.string(), canonical);
}
