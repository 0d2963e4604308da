// Saving a whole file so that a crash or a full disk never leaves a truncated file under
// its real name: the bytes go to a temporary file beside it, which then replaces it.
#pragma once

#include <string>
#include <string_view>

namespace vrk {

// Writes the bytes to a temporary file in the destination's folder, flushes it and renames
// it over the destination. Returns 0 on success, otherwise the errno of the failing step (the
// destination is then untouched and the temporary file removed).
//
// The saved file keeps the identity of the one it replaces:
// - it takes the old file's permission bits (a new file gets 0666 less the umask);
// - it keeps the old file's owner and group where the saver may set them (root always can;
//   another user keeps the group when a member of it, else the file becomes the saver's);
// - a destination that is a symbolic link of this user's or of root's stays one: the file the
//   link names is replaced. A link of another user (planted in a folder both may write) is
//   never followed: the save fails with EACCES and leaves the link and its target as they were;
// - the temporary name never exceeds the file-name limit, so a name of up to 255 bytes saves.
// A write past the file-size limit fails with EFBIG when the process ignores SIGXFSZ (the
// programs and the tests do); otherwise the signal ends the process. When WHY is given, a
// failure puts its cause there as a sentence for the user: the refused link's (RefusedLink)
// or the system's text of the errno.
int WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* why = nullptr);

// Removes the temporary files that saves of the file at PATH left behind when they were killed
// while they wrote or synced ("<name>.saving-XXXXXX" beside it). Only a regular file of exactly
// that name, of this user (for root, also of the owner of the file a save replaces, which
// root's save gives its file), with the temporary file's mode 0600 or the mode a save gives
// the file (the one it replaces has), not empty and not locked is removed: a save
// locks its temporary file before it writes a byte and holds the lock until the file is in
// place, so another process's save in flight is never touched. Every save does this first; a
// project's open does it too.
void RemoveAbandonedSaves(const std::string& path);

// The same save for a file written piece by piece, so that a large text never has to be held
// whole: Open creates the temporary file, Write appends to it, Commit flushes it and renames it
// over the destination. Each returns 0 or the errno of the first failing step; after a failure
// the later calls return that errno again. Destroyed without a successful Commit, it removes
// the temporary file and leaves the destination untouched.
class CAtomicFile {
public:
    CAtomicFile() = default;
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;
    ~CAtomicFile();

    int Open(const std::string& path);
    int Write(std::string_view bytes);
    int Commit();

    // After a failure: the folder, when it was the folder that refused the new file or the
    // replacement of the old one (EACCES or EPERM: a folder without write permission for us,
    // a sticky folder holding another owner's file); empty when the failure was another.
    const std::string& RefusingFolder() const { return m_refusingFolder; }
    // After a failure: when a link of another user at the name (or on the way from it) was not
    // followed, the sentence that says so, naming the link and its owner; empty otherwise.
    const std::string& RefusedLink() const { return m_refusedLink; }

private:
    void Discard();
    // ERR, noting the folder when the folder step failed with a refusal.
    int FolderStepFailed(int err);

    std::string m_target, m_temp, m_refusingFolder, m_refusedLink;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace vrk
