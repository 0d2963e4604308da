/*
 * Probes numbered names one by one and makes the folder at the first gap, so a number freed by a
 * deletion is used again.
 */
#include "common/UniqueSubfolder.h"

#include "common/DirectoryManager.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"

std::string CreateUniqueSubfolder(const std::string& parent, const std::string& stem) {
    const std::string base = WithoutTrailingSeparators(parent);
    for (unsigned n = 0;; ++n) {
        const std::string path = base + "/" + stem + "_" + std::to_string(n);
        if (PathExists(path))
            continue;
        return CreateFolderPath(path) ? path : std::string();
    }
}
