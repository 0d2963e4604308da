#include "common/UniqueSubfolder.h"

#include "common/DirectoryManager.h"
#include "platform/FileFind.h"

std::string CreateUniqueSubfolder(const std::string& parent, const std::string& stem) {
    std::string base = parent;
    while (base.size() > 1 && IsPathSeparator(base.back()))
        base.pop_back();
    for (unsigned n = 0;; ++n) {
        const std::string path = base + "/" + stem + "_" + std::to_string(n);
        if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES)
            continue;
        return CreateFolderPath(path) ? path : std::string();
    }
}
