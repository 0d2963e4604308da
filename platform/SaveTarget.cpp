#include "platform/SaveTarget.h"

#include "platform/HostPath.h"
#include "platform/TrustedFolderPath.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace vrk {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinkSteps = 40;

// The name of the user UID for a message: "alice (uid 1000)", or "uid 1000" for a number that
// names no user.
std::string UserForMessage(uid_t uid) {
    const std::string number = "uid " + std::to_string(uid);
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name)
        return number;
    return HostNameForMessage(found->pw_name) + " (" + number + ")";
}

} // namespace

std::string HostFolderOf(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

std::string SaveTargetOf(const std::string& hostPath, int& err, std::string& refusal) {
    std::string current = hostPath;
    for (int step = 0; step < kMaxLinkSteps; ++step) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (!IsTrustedOwner(st.st_uid, geteuid())) {
            err = EACCES;
            refusal = HostNameForMessage(current) + " is a symbolic link of another user, " +
                      UserForMessage(st.st_uid) +
                      ": a save follows only a link of its own user or of root. Nothing was "
                      "saved; the link and the file it leads to are kept.";
            return std::string();
        }
        char target[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), target, sizeof target);
        if (n < 0) {
            err = errno;
            return std::string();
        }
        if (size_t(n) >= sizeof target) {
            err = ENAMETOOLONG;
            return std::string();
        }
        const std::string next(target, size_t(n));
        const std::string folder = HostFolderOf(current);
        if (next.empty() || next.front() == '/' || folder.empty())
            current = next;
        else
            current = (folder == "/" ? folder : folder + "/") + next;
    }
    err = ELOOP;
    return std::string();
}

void SetSavedFileStatus(CSavedFile& saved, const struct stat* status) {
    saved.file.reset();
    saved.mode = saved.owner = saved.group = 0;
    if (!status)
        return;
    saved.file = FileStampOfStatus(*status);
    saved.mode = uint32_t(status->st_mode);
    saved.owner = uint32_t(status->st_uid);
    saved.group = uint32_t(status->st_gid);
}

bool IsSameVersion(const CSavedFile& kept, const CSavedFile& now) {
    if (!kept.file || !now.file)
        return !kept.file && !now.file;
    return *kept.file == *now.file;
}

namespace {

// The digest of the regular file NAME in FOLDER, read through one open of it, while that file is
// the one STATUS tells of and stays so while it is read; none otherwise.
std::optional<CContentDigestValue> DigestOfFileIn(int folder, const std::string& name, const struct stat& status) {
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<CContentDigestValue> digest;
    struct stat before {}, after{};
    if (fstat(fd, &before) == 0 && FileStampOfStatus(before) == FileStampOfStatus(status)) {
        digest = DigestOfOpenFile(fd);
        if (fstat(fd, &after) != 0 || !(FileStampOfStatus(after) == FileStampOfStatus(before)))
            digest.reset();
    }
    close(fd);
    return digest;
}

} // namespace

std::optional<CSavedFile> SavedFileAt(const std::string& path, bool digest) {
    const std::string host = CHostPath(path).str();
    int err = 0;
    std::string refusal;
    std::string target = SaveTargetOf(host, err, refusal);
    // A link the save would not follow is itself what stands at the name.
    if (err)
        target = host;
    const std::string folderName = HostFolderOf(target);
    const int folder = open(folderName.empty() ? "." : folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return std::nullopt;
    const std::optional<CFileStamp> folderStamp = FileStampOfOpenFile(folder);
    std::optional<CSavedFile> saved;
    if (folderStamp) {
        saved.emplace();
        saved->folderDevice = folderStamp->device;
        saved->folderInode = folderStamp->inode;
        const std::string name = target.substr(target.rfind('/') + 1);
        struct stat status {};
        const bool stands = fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        SetSavedFileStatus(*saved, stands ? &status : nullptr);
        if (stands && digest)
            saved->digest = DigestOfFileIn(folder, name, status);
    }
    close(folder);
    return saved;
}

ESavedFileChange SavedFileChange(const CSavedFile& kept, const std::string& path, std::optional<CSavedFile>& now) {
    now = SavedFileAt(path, false);
    if (!now)
        return ESavedFileChange::Gone;
    // A folder remounted keeps its inode under a new device number; one moved away and another
    // put at its name has another inode.
    const bool folderRemounted = now->folderDevice != kept.folderDevice;
    if (now->folderInode != kept.folderInode)
        return ESavedFileChange::FolderMoved;
    if (!kept.file)
        return folderRemounted ? ESavedFileChange::FolderMoved
                               : now->file ? ESavedFileChange::Replaced : ESavedFileChange::None;
    if (!now->file)
        return ESavedFileChange::Gone;
    const CFileStamp& was = *kept.file;
    const CFileStamp& is = *now->file;
    if (is.inode != was.inode)
        return folderRemounted ? ESavedFileChange::FolderMoved : ESavedFileChange::Replaced;
    if (!folderRemounted && is == was) {
        now->digest = kept.digest;
        return ESavedFileChange::None;
    }
    // The same inode with other times, or under another device number: the bytes decide.
    if (kept.digest && is.size == was.size) {
        std::optional<CSavedFile> read = SavedFileAt(path, true);
        if (read && read->file && read->file->inode == was.inode && read->digest == kept.digest) {
            now = std::move(read);
            return ESavedFileChange::None;
        }
    }
    return folderRemounted || is.device != was.device ? ESavedFileChange::FolderMoved : ESavedFileChange::Changed;
}

} // namespace vrk
