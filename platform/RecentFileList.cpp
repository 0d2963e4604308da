/*
 * Keeps the recent-file list in numbered profile values. AddToRecentFiles reads the list, changes
 * it in memory and writes it back whole.
 */
#include "platform/RecentFileList.h"

#include "platform/AppProfile.h"
#include "platform/PathSeparators.h"

#include <algorithm>

namespace {

const char* const kRecentSection = "Recent File List";

std::string RecentEntry(int index) {
    return "File" + std::to_string(index + 1);
}

// A name relative to some folder would open a file of whatever folder the program runs in.
bool IsFullName(const std::string& path) {
    return !path.empty() && IsPathSeparator(path[0]);
}

} // namespace

std::vector<std::string> ReadRecentFiles() {
    std::vector<std::string> files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string path = GetProfileString(kRecentSection, RecentEntry(i));
        if (path.empty())
            break;
        // A relative name is only skipped, so the full names after it are still read, whereas an
        // empty value ends the list.
        if (IsFullName(path))
            files.push_back(path);
    }
    return files;
}

void WriteRecentFiles(const std::vector<std::string>& files) {
    // Goes through every slot, since a leftover value behind a shorter list would be read back as
    // part of it.
    for (int i = 0; i < kRecentFileCount; ++i)
        WriteProfileString(kRecentSection, RecentEntry(i),
                           size_t(i) < files.size() ? files[size_t(i)] : "");
}

void AddToRecentFiles(const std::string& path) {
    if (!IsFullName(path))
        return;
    std::vector<std::string> files = ReadRecentFiles();
    // Erasing first lets a listed path move to the front without a duplicate; only a new path can
    // push a full list to seventeen.
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > size_t(kRecentFileCount))
        files.resize(size_t(kRecentFileCount));
    WriteRecentFiles(files);
}
