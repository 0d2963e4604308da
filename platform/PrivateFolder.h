// A folder of one process's own in a folder that every user of the machine may write to (the
// temporary folder, or a folder a user chose for it). Anyone may have made a folder or a link
// there first, at any name the program would use; so the folder is made in one step with mode
// 0700 that fails when anything stands at its name, and never taken over: nothing is read,
// written or deleted through what someone else left there. Every file a run keeps in such a
// folder lies in one of these. A parent that others could rearrange under the folder (rename
// it, or a folder or link above it, and put a link in its place) is refused, and every such
// folder carries an owner mark (OwnedFolder.h) so that the one a killed process left is removed
// by the next one made there.
#pragma once

#include "platform/OwnedFolder.h"

#include <sys/types.h>

#include <string>

// Why the folder PARENT (program text) is no place for a folder of one's own, as a phrase for a
// message: anyone who may rename what is in it or in a folder above it, or who owns one of them
// or a link on the way, could swap a folder made there for a link of her own. The whole path is
// judged (TrustedFolderPath.h); a fault at PARENT itself reads "other users may write to it and
// it has no sticky bit", "other members of its group may write to it and it has no sticky bit",
// "it belongs to another user" or "it is a link of another user", one on the way names the folder
// or link at fault: "the folder /srv/team on the way to it may be written by other users and has
// no sticky bit", "the link /tmp/work on the way to it belongs to another user". Empty when it is
// fine, and when it cannot be looked at (making the folder then says why). The superuser's
// folders, such as the system's sticky temporary folder, are fine.
std::string SharedFolderFault(const std::string& parent);

// What stopped a private folder from being made in PARENT, for a message: the fault above, or
// else the system's text for ERROR.
std::string PrivateFolderError(const std::string& parent, int error);

// A folder "PARENT/STEM_n" (or "STEM_<random>") of this process's own, removed with everything
// in it when the object goes, or should a signal end the process first.
class CPrivateFolder {
public:
    CPrivateFolder() = default;
    ~CPrivateFolder() { Remove(); }
    CPrivateFolder(const CPrivateFolder&) = delete;
    CPrivateFolder& operator=(const CPrivateFolder&) = delete;

    // Makes a new folder (any earlier one is removed first): the first "STEM_n" in PARENT at
    // which nothing stands, else an unguessable "STEM_<random>" (CreateUniqueSubfolder with mode
    // 0700), marked as this process's.
    // The user's own folders of STEM there that a killed process left (their owner mark held by
    // no one) are removed first; anything else at those names is left alone. 0, or the errno of
    // the failure (EACCES when SharedFolderFault refuses PARENT).
    int Make(const std::string& parent, const std::string& stem);
    // Empty until Make succeeded.
    const std::string& Path() const { return m_path; }
    // Whether the very folder Make made still stands at its name: not a link, not someone
    // else's, and not another folder of the same user's made at the name since.
    bool Stands() const;
    // Removes the folder with everything in it: only while it stands.
    void Remove();
    // Removes the folder only when nothing but its owner mark is in it; true when it went.
    bool RemoveIfEmpty();

private:
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    COwnedFolder m_owner;
};

// This run's folder of STEM in PARENT: made by a CPrivateFolder at the first call, the same one
// after that for as long as it stands. It lives until RemoveRunFolders is called for its stem or
// the process ends (normally or by a signal), and goes with everything in it then. Empty, with
// errno, when no folder can be made.
std::string GetRunFolder(const std::string& parent, const std::string& stem);
// Removes every folder of STEM that GetRunFolder made in this run, in whichever parent.
void RemoveRunFolders(const std::string& stem);
