#include "platform/FileFind.h"

#include "platform/FileFaults.h"
#include "platform/HostPath.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "*" and "?" without regard to case; iterative, so a hostile pattern costs at most
// name length times pattern length steps and no stack.
bool MatchesFindPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*")
        return true;
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// One entry of a folder: its name as program text, or, when the text cannot hold it, as a
// message names it (<U+XXXX>) with the first character it cannot hold.
struct ListedName {
    std::string name;
    char32_t unheld = 0;
    std::string hostName; // only for a name the text cannot hold
};

std::vector<ListedName> ListNames(const std::string& folder) {
    std::vector<std::pair<std::string, ListedName>> keyed; // upper-cased name, entry
    if (vrk::FileFault(vrk::EFileStep::Open, folder))
        return {};
    DIR* dir = opendir(folder.empty() ? "." : CHostPath(folder).c_str());
    if (!dir)
        return {};
    while (const dirent* e = readdir(dir)) {
        const std::string_view hostName = e->d_name;
        if (hostName == "." || hostName == "..")
            continue;
        ListedName entry;
        CTextConversionFault fault;
        if (!HostNameToText(hostName, entry.name, &fault)) {
            entry.name = HostNameForMessage(hostName);
            entry.unheld = fault.character;
            entry.hostName = hostName;
        }
        keyed.emplace_back(AsciiUpperCase(entry.name), std::move(entry));
    }
    closedir(dir);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    std::vector<ListedName> names;
    names.reserve(keyed.size());
    for (auto& [key, entry] : keyed)
        names.push_back(std::move(entry));
    return names;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry at HOST_PATH, relative to the folder open as FOLDER_FD (AT_FDCWD: the current one).
bool FillFromHostPathAt(int folderFd, const char* hostPath, std::string_view name, CFindData& data) {
    struct statx sx {};
    if (statx(folderFd, hostPath, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0 &&
        statx(folderFd, hostPath, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    data.name.assign(name);
    uint32_t attributes = S_ISDIR(sx.stx_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!S_ISDIR(sx.stx_mode) && !S_ISREG(sx.stx_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    if (!(sx.stx_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.')
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    data.attributes = attributes;
    data.size = S_ISDIR(sx.stx_mode) ? 0 : uint64_t(sx.stx_size);
    data.volume = (uint64_t(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    data.fileIndex = sx.stx_ino;
    data.lastWriteTime = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    data.lastAccessTime = UnixTimeToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    data.creationTime = (sx.stx_mask & STATX_BTIME)
                            ? UnixTimeToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                            : data.lastWriteTime;
    return true;
}

bool FillFromHostPath(const char* hostPath, std::string_view name, CFindData& data) {
    return FillFromHostPathAt(AT_FDCWD, hostPath, name, data);
}

bool FillFromPath(const std::string& path, std::string_view name, CFindData& data) {
    return FillFromHostPath(CHostPath(path).c_str(), name, data);
}

// A path in normal form needs no walk when it exists as written.
bool InNormalForm(const std::string& path) {
    return !path.empty() && path.find('\\') == std::string::npos && path.find("//") == std::string::npos;
}

// A path already in normal form whose every part exists as written needs no walk: one lstat
// answers for all its parts, where the walk costs one per part.
bool ExistsAsWritten(const std::string& path) {
    struct stat st {};
    return InNormalForm(path) && lstat(CHostPath(path).c_str(), &st) == 0;
}

// The vitals of a path whose letter case is settled, under the name after its last separator.
bool FillFromResolved(const std::string& resolved, CFindData& data) {
    // A list of many files asks for each: a path without a trailing separator is used as it is.
    const bool trailing = resolved.size() > 1 && IsPathSeparator(resolved.back());
    const std::string trimmed = trailing ? WithoutTrailingSeparators(resolved) : std::string();
    const std::string& real = trailing ? trimmed : resolved;
    const size_t cut = real.rfind('/');
    return FillFromPath(real, cut == std::string::npos ? std::string_view(real) : std::string_view(real).substr(cut + 1),
                        data);
}

} // namespace

uint64_t UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds) {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
    if (seconds < -kSecondsFrom1601To1970)
        return 0;
    return uint64_t(seconds + kSecondsFrom1601To1970) * 10000000u + uint64_t(nanoseconds / 100);
}

std::string ResolveCase(const std::string& path) {
    if (ExistsAsWritten(path))
        return path;
    const bool absolute = !path.empty() && IsPathSeparator(path[0]);
    std::string result(absolute ? 1 : 0, '/');
    size_t i = 0;
    while (absolute && i < path.size() && IsPathSeparator(path[i]))
        ++i;
    bool resolving = true;
    while (i < path.size()) {
        size_t end = i;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        std::string part = path.substr(i, end - i);
        std::string folder = result;
        if (resolving && part != "." && part != "..") {
            struct stat st {};
            if (lstat(CHostPath(JoinPath(folder, part)).c_str(), &st) != 0) {
                resolving = false;
                for (const ListedName& entry : ListNames(folder)) {
                    if (entry.unheld == 0 && AsciiEqualNoCase(entry.name, part)) {
                        part = entry.name;
                        resolving = true;
                        break;
                    }
                }
            }
        }
        result = JoinPath(folder, part);
        i = end;
        if (i < path.size()) {
            while (i < path.size() && IsPathSeparator(path[i]))
                ++i;
            if (i == path.size())
                result += "/";
        }
    }
    return result;
}

std::vector<CFindData> FindFiles(const std::string& spec) {
    std::vector<CFindData> found;
    size_t cut = spec.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? std::string() : spec.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? spec : spec.substr(cut + 1);
    if (pattern.empty())
        return found;
    std::string real = ResolveCase(folder);
    // A name without wildcards that exists as written is the one match: names are unique
    // without regard to case where setups run, and listing a large folder for each file of a
    // project costs more than the whole build's bookkeeping.
    if (pattern.find_first_of("*?") == std::string::npos && pattern != "." && pattern != "..") {
        CFindData data;
        if (FillFromPath(JoinPath(real, pattern), pattern, data))
            return {data};
    }
    for (const ListedName& entry : ListNames(real)) {
        if (!MatchesFindPattern(entry.name, pattern))
            continue;
        CFindData data;
        if (entry.unheld != 0) {
            // Listed for the caller to refuse by name: its vitals are read under the file
            // system's own name, and nothing else ever reaches it.
            if (FillFromHostPath(JoinPath(CHostPath(real).str(), entry.hostName).c_str(), entry.name, data)) {
                data.unheldCharacter = entry.unheld;
                found.push_back(data);
            }
        } else if (FillFromPath(JoinPath(real, entry.name), entry.name, data)) {
            found.push_back(data);
        }
    }
    return found;
}

std::string NonRegularFileKind(const std::string& path) {
    const CHostPath host(ResolveCase(path));
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) {
        if (errno == ELOOP)
            return "a symbolic link loop (too many levels of symbolic links)";
        struct stat link {};
        const bool dangling = errno == ENOENT && lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        return dangling ? "a symbolic link to nothing" : std::string();
    }
    if (S_ISREG(st.st_mode))
        return std::string();
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISFIFO(st.st_mode))
        return "a named pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    return "no regular file";
}

bool CanListFolder(const std::string& folder) {
    const std::string path = WithForwardSlashes(folder);
    if (const int err = vrk::FileFault(vrk::EFileStep::Open, path)) {
        errno = err;
        return false;
    }
    DIR* dir = opendir(path.empty() ? "." : CHostPath(path).c_str());
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

bool GetFindData(const std::string& path, CFindData& data) {
    // A path that exists as written is read with one call: a list of many files asks for each.
    if (InNormalForm(path) && FillFromResolved(path, data))
        return true;
    return FillFromResolved(ResolveCase(path), data);
}

CFolderEntryReader::~CFolderEntryReader() {
    if (m_folderFd >= 0)
        close(m_folderFd);
}

bool CFolderEntryReader::Read(const std::string& path, CFindData& data) {
    // Only a path that GetFindData reads as written, in one call, is read relative to its
    // folder; any other, and one not found so, is read as GetFindData reads it.
    const size_t cut = path.rfind('/');
    if (!InNormalForm(path) || path[0] != '/' || cut == 0 || cut + 1 >= path.size())
        return GetFindData(path, data);
    const std::string_view folder(path.data(), cut);
    if (folder != m_folder) {
        if (m_folderFd >= 0)
            close(m_folderFd);
        m_folderFd = -1;
        m_folder.assign(folder);
        m_filesInFolder = 0;
    }
    // A folder is opened at its second file in a row: for a file alone in its folder, opening
    // and closing the folder would cost two calls more than reading the file by its path.
    if (++m_filesInFolder == 2)
        m_folderFd = open(CHostPath(m_folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string_view name = std::string_view(path).substr(cut + 1);
    if (m_folderFd >= 0 && FillFromHostPathAt(m_folderFd, CHostPath(std::string(name)).c_str(), name, data))
        return true;
    return GetFindData(path, data);
}

uint32_t GetFileAttributes(const std::string& path) {
    CFindData data;
    return GetFindData(path, data) ? data.attributes : INVALID_FILE_ATTRIBUTES;
}

bool PathExists(const std::string& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

bool FolderExists(const std::string& path) {
    const uint32_t attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    const uint32_t attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
