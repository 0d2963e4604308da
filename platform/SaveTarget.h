// What a save of a name replaces, and whether that is still the file a document was opened from
// or last saved to. A document keeps the identity and times of its file and of the folder it lies
// in; before a save writes over the name, what stands there now is compared with them, so that
// another window's save since, a file removed or put in its place, or the folder moved away and
// another folder (or a link to one) put at its name is seen before anything is written.
#pragma once

#include "platform/ContentDigest.h"
#include "platform/FileStamp.h"

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace vrk {

// The folder part of a path in the file system's bytes: "" for a bare name, "/" for a name in the
// root.
std::string HostFolderOf(const std::string& hostPath);

// The file that a save of HOSTPATH (the file system's bytes) replaces once every symbolic link on
// its last step is followed (a relative link counts from the link's own folder). A link whose
// target does not exist yet names the file that the save creates. Only a link of this user's or
// of root's is followed: another user who may write the folder could plant one that leads the
// save onto any file this user may write (the kernel's rule for links in sticky folders,
// fs.protected_symlinks, made the rule of every save). Empty, with the errno in err, when a link
// cannot be read, the links go round or a link is another user's (EACCES, the sentence that says
// so in refusal).
std::string SaveTargetOf(const std::string& hostPath, int& err, std::string& refusal);

// The file of a document as the file system knows it.
struct CSavedFile {
    // The folder the file lies in, every link on the way followed.
    uint64_t folderDevice = 0;
    uint64_t folderInode = 0;
    // What stands at the name (a link not followed), none when nothing does (a document whose
    // file is not made yet).
    std::optional<CFileStamp> file;
    // Its permission bits, owner and group, when it stands (a save gives its file what it finds).
    uint32_t mode = 0;
    uint32_t owner = 0;
    uint32_t group = 0;
    // The digest of the bytes last read or written, when known: where the times or the device
    // moved (a chmod, a hard link, a read, a remount move them, and change no byte), the same
    // bytes are the same version.
    std::optional<CContentDigestValue> digest;

    // The same file as the file system tells it; the digest is what was read or written.
    bool operator==(const CSavedFile& other) const {
        return folderDevice == other.folderDevice && folderInode == other.folderInode && file == other.file &&
               mode == other.mode && owner == other.owner && group == other.group;
    }
};

enum class ESavedFileChange {
    None,        // the very file, as it was
    Changed,     // the same file, other bytes than were read or written here
    Replaced,    // another file (or a link, a folder) stands at the name, or one where none stood
    Gone,        // nothing stands at the name any more, or its folder cannot be reached
    FolderMoved, // the name's folder is another folder now: it was moved, or a link put at its name
};

// Sets the file of SAVED from STATUS, a stat of what stands at its name (a link not followed);
// null when nothing stands there.
void SetSavedFileStatus(CSavedFile& saved, const struct stat* status);
// Whether NOW's file is exactly the stat KEPT's file was: nothing where nothing was, or the same
// file of the same size, write time and change time (a program that writes the file and puts the
// old write time back still moves the change time, and no program can set it back). Bytes are
// not compared.
bool IsSameVersion(const CSavedFile& kept, const CSavedFile& now);

// What stands at PATH (program text) now, the name followed as a save follows it; none when its
// folder cannot be reached. With DIGEST, the digest of its bytes too, read through one open of
// the very file the stat tells of.
std::optional<CSavedFile> SavedFileAt(const std::string& path, bool digest = true);
// How what stands at PATH now (given in NOW) differs from KEPT. Where the file's stat differs
// from KEPT's but the file is the same one (the same inode, on a device that may have been
// remounted under a new number), KEPT's digest decides: the same bytes are no change, and NOW
// then carries that digest.
ESavedFileChange SavedFileChange(const CSavedFile& kept, const std::string& path, std::optional<CSavedFile>& now);

} // namespace vrk
