#include "platform/AtomicWrite.h"

#include "platform/FileFaults.h"
#include "platform/HostPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vrk {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinkSteps = 40;
// The word before the six letters mkstemp picks marks the file as a save's: a file of the
// user's own named "<name>.backup" never looks like one.
constexpr std::string_view kTempSuffix = ".saving-XXXXXX";
constexpr size_t kRandomLetters = 6;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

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

// The file that the path names once every symbolic link on its last step is followed (a
// relative link counts from the link's own folder). A link whose target does not exist yet
// names the file that the save creates. Only a link of this user's or of root's is followed:
// another user who may write the folder could plant one that leads the save onto any file this
// user may write (the kernel's rule for links in sticky folders, fs.protected_symlinks, made
// the rule of every save). Empty, with the errno in err, when a link cannot be read, the links
// go round or a link is another user's (EACCES, the sentence that says so in refusal).
std::string FollowLinks(const std::string& path, int& err, std::string& refusal) {
    std::string current = path;
    for (int step = 0; step < kMaxLinkSteps; ++step) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (st.st_uid != geteuid() && st.st_uid != 0) {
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
        const std::string folder = FolderOf(current);
        if (next.empty() || next.front() == '/' || folder.empty())
            current = next;
        else
            current = (folder == "/" ? folder : folder + "/") + next;
    }
    err = ELOOP;
    return std::string();
}

// "<folder>/<name>.saving-XXXXXX", the name shortened (never inside a UTF-8 sequence) so that the
// temporary name stays within the file-name limit.
std::string TempPattern(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(nameStart);
    const size_t room = NAME_MAX - kTempSuffix.size();
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return path.substr(0, nameStart) + name + std::string(kTempSuffix);
}

// Whether NAME is what mkstemp makes of PATTERN's name: its X's replaced by letters and digits.
bool MadeFromPattern(const std::string& name, const std::string& pattern) {
    const size_t fixed = pattern.size() - kRandomLetters;
    if (name.size() != pattern.size() || name.compare(0, fixed, pattern, 0, fixed) != 0)
        return false;
    for (size_t i = fixed; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// What a save gives its file just before the rename: the mode, owner and group of the file it
// replaces, or for a new file 0666 less the umask and the saver's own owner and group.
struct SavedIdentity {
    mode_t mode;
    bool replaces;
    uid_t uid;
    gid_t gid;
};

SavedIdentity IdentityFor(const std::string& path) {
    // Read from the name itself: a link planted there after the save began hands nothing on,
    // and the rename replaces the link, not what it leads to.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        return {mode_t(st.st_mode & 07777), true, st.st_uid, st.st_gid};
    const mode_t mask = umask(0);
    umask(mask);
    return {mode_t(0666 & ~mask), false, geteuid(), getegid()};
}

// Gives the open file FD the owner and group of the file it replaces, as far as the saver may, as
// editors do: root always can (so root's save never takes a user's file over); another user
// keeps at least the group when a member of it, and otherwise the file becomes the saver's,
// which is no error.
int KeepOwner(int fd, const SavedIdentity& saved) {
    if (!saved.replaces || fchown(fd, saved.uid, saved.gid) == 0)
        return 0;
    const int err = errno;
    if (err != EPERM || geteuid() == 0)
        return err;
    if (fchown(fd, uid_t(-1), saved.gid) == 0 || errno == EPERM)
        return 0;
    return errno;
}

// Removes the file when it is an abandoned save: see RemoveAbandonedSaves. SAVED is what a save
// of the target gives its file just before it is put in place: a save by root killed then
// leaves a file of the target's owner (only root's save gives its file another owner).
void RemoveIfAbandoned(const std::string& path, const SavedIdentity& saved) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat held {
    }, named{};
    // A save locks its file before it writes: an empty one may be a save being set up.
    const bool abandoned =
        fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        (held.st_uid == geteuid() || (geteuid() == 0 && held.st_uid == saved.uid)) &&
        ((held.st_mode & 07777) == 0600 || (held.st_mode & 07777) == saved.mode) &&
        held.st_size > 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (abandoned)
        unlink(path.c_str());
    close(fd);
}

int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += size_t(n);
    }
    return 0;
}

} // namespace

int WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* why) {
    CAtomicFile file;
    int err = file.Open(path);
    if (!err)
        err = file.Write(bytes);
    if (!err)
        err = file.Commit();
    if (err && why)
        *why = file.RefusedLink().empty() ? std::string(std::strerror(err)) : file.RefusedLink();
    return err;
}

namespace {

// The same as RemoveAbandonedSaves for a target named as the file system names it.
void RemoveAbandonedSavesOf(const std::string& hostTarget) {
    const std::string pattern = TempPattern(hostTarget);
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : FolderOf(pattern);
    const std::string patternName =
        slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> found;
    while (const dirent* entry = readdir(listing))
        if (MadeFromPattern(entry->d_name, patternName))
            found.emplace_back(entry->d_name);
    closedir(listing);
    const SavedIdentity saved = IdentityFor(hostTarget);
    for (const std::string& name : found)
        RemoveIfAbandoned(folder == "/" ? "/" + name : folder + "/" + name, saved);
}

} // namespace

void RemoveAbandonedSaves(const std::string& path) {
    int err = 0;
    std::string refusal;
    const std::string target = FollowLinks(CHostPath(path).str(), err, refusal);
    if (!err && !target.empty())
        RemoveAbandonedSavesOf(target);
}

CAtomicFile::~CAtomicFile() {
    Discard();
}

void CAtomicFile::Discard() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

int CAtomicFile::FolderStepFailed(int err) {
    if (err == EACCES || err == EPERM) {
        const std::string folder = FolderOf(m_target);
        m_refusingFolder = folder.empty() ? std::string(".") : HostNameForMessage(folder);
    }
    return err;
}

int CAtomicFile::Open(const std::string& path) {
    Discard();
    m_error = 0;
    m_refusingFolder.clear();
    m_refusedLink.clear();
    // From here on the names are the file system's own (UTF-8), as the links it holds are.
    m_target = FollowLinks(CHostPath(path).str(), m_error, m_refusedLink);
    if (m_error)
        return m_error;
    if ((m_error = FileFault(EFileStep::Open, m_target)))
        return FolderStepFailed(m_error);
    RemoveAbandonedSavesOf(m_target);
    std::string temp = TempPattern(m_target);
    m_fd = mkstemp(temp.data());
    if (m_fd < 0)
        return m_error = FolderStepFailed(errno);
    m_temp = std::move(temp);
    // Locked before a byte is written, until the file is in place: a locked or empty temporary
    // file is never taken for an abandoned one.
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_error = errno;
        Discard();
    }
    return m_error;
}

int CAtomicFile::Write(std::string_view bytes) {
    if (!m_error && m_fd < 0)
        m_error = EBADF;
    if (!m_error)
        m_error = FileFault(EFileStep::Write, m_target);
    if (!m_error)
        m_error = WriteAll(m_fd, bytes);
    if (m_error)
        Discard();
    return m_error;
}

int CAtomicFile::Commit() {
    if (!m_error && m_fd < 0)
        m_error = EBADF;
    if (!m_error)
        m_error = FileFault(EFileStep::Fsync, m_target);
    if (!m_error && fsync(m_fd) != 0)
        m_error = errno;
    // The final owner and mode only once the bytes are on the disk, at the last moment before the
    // rename, the owner first (a change of owner clears the set-id bits): a save killed while it
    // syncs leaves a file of mode 0600, one killed after this step a file of the target's owner
    // and mode, and the cleanup knows both. Set through the open file, never through a name.
    const SavedIdentity saved = IdentityFor(m_target);
    if (!m_error)
        m_error = KeepOwner(m_fd, saved);
    if (!m_error && fchmod(m_fd, saved.mode) != 0)
        m_error = errno;
    // Renamed while still open and locked, so that no cleanup takes it for abandoned; the
    // bytes are on the disk already, so the close after it has nothing left to report.
    if (!m_error)
        m_error = FolderStepFailed(FileFault(EFileStep::Rename, m_target));
    if (!m_error && rename(m_temp.c_str(), m_target.c_str()) != 0)
        m_error = FolderStepFailed(errno);
    if (m_error) {
        Discard();
        return m_error;
    }
    close(m_fd);
    m_fd = -1;
    m_temp.clear();
    return 0;
}

} // namespace vrk
