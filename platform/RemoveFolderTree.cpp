/*
 * Deletes recursively, taking filesystem failures through an error code instead of an exception.
 */
#include "platform/RemoveFolderTree.h"

#include "platform/HostPath.h"

#include <filesystem>

bool RemoveFolderTree(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(CHostPath(folder).str(), error);
    return !error;
}
