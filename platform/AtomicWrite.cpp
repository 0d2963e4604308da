#include "platform/AtomicWrite.h"

#include "platform/FileFaults.h"
#include "platform/HostPath.h"
#include "platform/SaveTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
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

// The word before the six letters a save picks marks the file as a save's: a file of the
// user's own named "<name>.backup" never looks like one.
constexpr std::string_view kTempSuffix = ".saving-XXXXXX";
constexpr size_t kRandomLetters = 6;

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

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

// Whether NAME is what a save makes of PATTERN's name: its X's replaced by letters and digits.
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

// For the name NAME in the open folder FOLDER (AT_FDCWD: NAME is a whole path).
SavedIdentity IdentityFor(int folder, const std::string& name) {
    // Read from the name itself: a link planted there after the save began hands nothing on,
    // and the rename replaces the link, not what it leads to.
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode))
        return {mode_t(st.st_mode & 07777), true, st.st_uid, st.st_gid};
    const mode_t mask = umask(0);
    umask(mask);
    return {mode_t(0666 & ~mask), false, geteuid(), getegid()};
}

// The mode a save gives its file once it has the owner OWNER and the group GROUP: the replaced
// file's, except that a file whose owner was not kept keeps neither set-ID bit, and one whose
// group was not kept no set-group-ID bit (as cp and install do: the saver never hands out a
// program that runs as someone else). OWNERWRITABLE adds the owner's write permission.
mode_t GivenMode(const SavedIdentity& saved, uid_t owner, gid_t group, bool ownerWritable) {
    mode_t mode = saved.mode;
    if (saved.replaces && owner != saved.uid)
        mode &= mode_t(~(S_ISUID | S_ISGID));
    else if (saved.replaces && group != saved.gid)
        mode &= mode_t(~S_ISGID);
    return ownerWritable ? mode | S_IWUSR : mode;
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
    const auto givenMode = [&](bool ownerWritable) {
        return GivenMode(saved, held.st_uid, held.st_gid, ownerWritable);
    };
    // A save locks its file before it writes: an empty one may be a save being set up.
    const bool abandoned =
        fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        (held.st_uid == geteuid() || (geteuid() == 0 && held.st_uid == saved.uid)) &&
        ((held.st_mode & 07777) == 0600 || (held.st_mode & 07777) == givenMode(false) ||
         (held.st_mode & 07777) == givenMode(true)) &&
        held.st_size > 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (abandoned)
        unlink(path.c_str());
    close(fd);
}

// Makes the temporary file NAME (TempPattern's name) in the open folder FOLDER, its X's replaced
// by letters and digits that no file there has, as mkstemp does, but in the folder the save
// holds open whatever its name leads to by now: its descriptor, or -1 with errno.
int MakeTempIn(int folder, std::string& name) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kRandomLetters];
        if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            return -1;
        for (size_t i = 0; i < kRandomLetters; ++i)
            name[name.size() - kRandomLetters + i] = kLetters[random[i] % kLetters.size()];
        const int fd = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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

int WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* why, const CSavedFile* expected,
                    CSavedFile* written) {
    CAtomicFile file;
    int err = file.Open(path, expected);
    if (!err)
        err = file.Write(bytes);
    if (!err)
        err = file.Commit();
    if (err && why)
        *why = file.Refusal().empty() ? std::string(std::strerror(err)) : file.Refusal();
    if (!err && written)
        *written = file.Written();
    return err;
}

namespace {

// The same as RemoveAbandonedSaves for a target named as the file system names it.
void RemoveAbandonedSavesOf(const std::string& hostTarget) {
    const std::string pattern = TempPattern(hostTarget);
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : HostFolderOf(pattern);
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
    const SavedIdentity saved = IdentityFor(AT_FDCWD, hostTarget);
    for (const std::string& name : found)
        RemoveIfAbandoned(folder == "/" ? "/" + name : folder + "/" + name, saved);
}

} // namespace

void RemoveAbandonedSaves(const std::string& path) {
    int err = 0;
    std::string refusal;
    const std::string target = SaveTargetOf(CHostPath(path).str(), err, refusal);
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
    if (!m_tempName.empty()) {
        unlinkat(m_folder, m_tempName.c_str(), 0);
        m_tempName.clear();
    }
    if (m_folder >= 0) {
        close(m_folder);
        m_folder = -1;
    }
}

int CAtomicFile::FolderStepFailed(int err) {
    if (err == EACCES || err == EPERM) {
        const std::string folder = HostFolderOf(m_target);
        m_refusingFolder = folder.empty() ? std::string(".") : HostNameForMessage(folder);
    }
    return err;
}

int CAtomicFile::Refuse(std::string sentence) {
    m_refusal = std::move(sentence);
    return ESTALE;
}

int CAtomicFile::Open(const std::string& path, const CSavedFile* expected) {
    Discard();
    m_error = 0;
    m_refusingFolder.clear();
    m_refusedLink.clear();
    m_refusal.clear();
    m_expected.reset();
    if (expected)
        m_expected = *expected;
    m_digest = CContentDigest();
    // From here on the names are the file system's own (UTF-8), as the links it holds are.
    m_target = SaveTargetOf(CHostPath(path).str(), m_error, m_refusedLink);
    m_refusal = m_refusedLink;
    if (m_error)
        return m_error;
    if ((m_error = FileFault(EFileStep::Open, m_target)))
        return FolderStepFailed(m_error);
    // The folder is held open from here to the rename: the temporary file is made, and the old
    // file replaced, in the folder judged now, whatever its name leads to later.
    const std::string folder = HostFolderOf(m_target);
    m_folder = open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return m_error = FolderStepFailed(errno);
    if (m_expected) {
        const std::optional<CFileStamp> held = FileStampOfOpenFile(m_folder);
        if (!held || held->device != m_expected->folderDevice || held->inode != m_expected->folderInode) {
            m_error = Refuse(HostNameForMessage(folder.empty() ? std::string(".") : folder) +
                             " is no longer the folder the file was opened from or last saved to: it "
                             "was moved, or another folder or a link to one was put at its name. "
                             "Nothing was saved; the files there are kept.");
            Discard();
            return m_error;
        }
    }
    RemoveAbandonedSavesOf(m_target);
    m_targetName = NameOf(m_target);
    std::string temp = NameOf(TempPattern(m_target));
    m_fd = MakeTempIn(m_folder, temp);
    if (m_fd < 0) {
        m_error = FolderStepFailed(errno);
        Discard();
        return m_error;
    }
    m_tempName = std::move(temp);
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
    else
        m_digest.Add(bytes);
    return m_error;
}

bool CAtomicFile::StandsAsExpected() const {
    struct stat status {};
    CSavedFile standing = *m_expected;
    SetSavedFileStatus(standing,
                       fstatat(m_folder, m_targetName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? &status : nullptr);
    return IsSameVersion(*m_expected, standing);
}

int CAtomicFile::Commit() {
    if (!m_error && m_fd < 0)
        m_error = EBADF;
    if (!m_error)
        m_error = FileFault(EFileStep::Fsync, m_target);
    if (!m_error && fsync(m_fd) != 0)
        m_error = errno;
    // The file this save was told to replace, as it was, or none where none was: anything else
    // put at the name since (or written there) is kept.
    if (!m_error && m_expected && !StandsAsExpected())
        m_error = Refuse(HostNameForMessage(m_target) +
                         " is no longer the file this save replaces: another program changed, "
                         "replaced or removed it, or put one at its name, since. Nothing was saved; "
                         "what stands there is kept.");
    // The final owner and mode only once the bytes are on the disk, at the last moment before the
    // rename, the owner first (a change of owner clears the set-id bits): a save killed while it
    // syncs leaves a file of mode 0600, one killed after this step a file of the target's owner
    // and mode, and the cleanup knows both. Set through the open file, never through a name.
    const SavedIdentity saved = IdentityFor(m_folder, m_targetName);
    if (!m_error)
        m_error = KeepOwner(m_fd, saved);
    struct stat held {};
    if (!m_error && fstat(m_fd, &held) != 0)
        m_error = errno;
    if (!m_error && fchmod(m_fd, GivenMode(saved, held.st_uid, held.st_gid, m_ownerWritable)) != 0)
        m_error = errno;
    // Renamed while still open and locked, so that no cleanup takes it for abandoned; the
    // bytes are on the disk already, so the close after it has nothing left to report.
    if (!m_error)
        m_error = FolderStepFailed(FileFault(EFileStep::Rename, m_target));
    if (!m_error && renameat(m_folder, m_tempName.c_str(), m_folder, m_targetName.c_str()) != 0)
        m_error = FolderStepFailed(errno);
    if (m_error) {
        Discard();
        return m_error;
    }
    m_tempName.clear();
    // What was written, as the descriptors know it once the rename is done (a rename changes the
    // file's change time): the next save of the document replaces this file and no other.
    const std::optional<CFileStamp> folder = FileStampOfOpenFile(m_folder);
    m_written = CSavedFile{};
    m_written.folderDevice = folder ? folder->device : 0;
    m_written.folderInode = folder ? folder->inode : 0;
    struct stat written {};
    SetSavedFileStatus(m_written, fstat(m_fd, &written) == 0 ? &written : nullptr);
    m_written.digest = m_digest.Finish();
    Discard();
    return 0;
}

} // namespace vrk
