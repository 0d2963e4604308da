// Saving a whole file so that a crash or a full disk never leaves a truncated file under
// its real name: the bytes go to a temporary file beside it, which then replaces it.
#pragma once

#include "platform/SaveTarget.h"

#include <optional>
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
//   another user keeps the group when a member of it, else the file becomes the saver's); where
//   the owner is not kept, neither set-ID bit is, and where the group is not, the set-group-ID
//   bit is not (as cp and install do);
// - a destination that is a symbolic link of this user's or of root's stays one: the file the
//   link names is replaced. A link of another user (planted in a folder both may write) is
//   never followed: the save fails with EACCES and leaves the link and its target as they were;
// - the temporary name never exceeds the file-name limit, so a name of up to 255 bytes saves.
// A write past the file-size limit fails with EFBIG when the process ignores SIGXFSZ (the
// programs and the tests do); otherwise the signal ends the process. When WHY is given, a
// failure puts its cause there as a sentence for the user: the refusal's (Refusal) or the
// system's text of the errno.
//
// With EXPECTED, the save of a document's own file: it replaces only the file EXPECTED
// describes, in the folder it describes, or makes one where it says none stands, and otherwise
// writes nothing and fails with ESTALE (see CAtomicFile::Open). Once saved, WRITTEN (when given)
// describes the file written.
int WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* why = nullptr,
                    const CSavedFile* expected = nullptr, CSavedFile* written = nullptr);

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

    // With EXPECTED, the save goes ahead only in the folder it describes (else ESTALE at once)
    // and Commit replaces only the file it describes, unchanged, or makes one where it says none
    // stands (else ESTALE): another window's save, a file put at the name or the folder swapped
    // for a link, between the user's question and the rename, is kept.
    int Open(const std::string& path, const CSavedFile* expected = nullptr);
    int Write(std::string_view bytes);
    int Commit();
    // The owner may write the saved file, whatever the replaced file's mode (a read-only project
    // is the user's to change again once saved). Before Commit.
    void MakeOwnerWritable() { m_ownerWritable = true; }

    // After a Commit: the file written, as its descriptor knows it after the rename, with the
    // digest of its bytes.
    const CSavedFile& Written() const { return m_written; }
    // After a failure: the folder, when it was the folder that refused the new file or the
    // replacement of the old one (EACCES or EPERM: a folder without write permission for us,
    // a sticky folder holding another owner's file); empty when the failure was another.
    const std::string& RefusingFolder() const { return m_refusingFolder; }
    // After a failure: when a link of another user at the name (or on the way from it) was not
    // followed, the sentence that says so, naming the link and its owner; empty otherwise.
    const std::string& RefusedLink() const { return m_refusedLink; }
    // After a failure: the sentence that says why the save refused, naming the link, file or
    // folder at fault (the link's refusal, or ESTALE's); empty otherwise.
    const std::string& Refusal() const { return m_refusal; }

private:
    void Discard();
    // ERR, noting the folder when the folder step failed with a refusal.
    int FolderStepFailed(int err);
    // ESTALE, with SENTENCE as the refusal.
    int Refuse(std::string sentence);
    // Whether the name holds what the save was told to replace.
    bool StandsAsExpected() const;

    // The file replaced (links followed), the file system's bytes, and the names in the folder.
    std::string m_target, m_targetName, m_tempName;
    std::string m_refusingFolder, m_refusedLink, m_refusal;
    std::optional<CSavedFile> m_expected;
    CSavedFile m_written;
    CContentDigest m_digest;
    // The target's folder, held from Open to the rename.
    int m_folder = -1;
    int m_fd = -1;
    int m_error = 0;
    bool m_ownerWritable = false;
};

} // namespace vrk
