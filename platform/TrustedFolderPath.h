// Whether a folder can be trusted to stay what it is while a program works in it: no one but the
// user (and root) may rename, remove or replace anything on the way to it. Judging only the last
// folder is not enough: whoever may rename a folder higher up, or re-point a link on the way, can
// move the whole path from under the program and put a link of her own in its place. So every
// folder from the root down and every link met on the way, with the folders it leads through,
// must belong to the user or root and be open to writing by no one else, unless it has the
// sticky bit (then others may remove only what is theirs). A folder its group may write to is
// fine only when the group is the user's own private one, with no other member (as Debian gives
// each user). This is the judgement careful programs make before they trust a folder with their
// files (OpenSSH's StrictModes is the known example).
#pragma once

#include "platform/PathKind.h"

#include <sys/types.h>

#include <string>
#include <vector>

// What stands at one path, as the file system tells it without following a link.
struct CPathEntry {
    EPathKind kind = EPathKind::Nothing;
    uid_t owner = 0;
    gid_t group = 0;
    // The permission bits and the sticky bit.
    mode_t mode = 0;
    // What a link says, as written in it.
    std::string target;
};

// Where the judgement learns about the file system and its users: the host's, or a table.
class CPathLookup {
public:
    virtual ~CPathLookup() = default;
    // What stands at the absolute path PATH (the file system's bytes); Nothing when nothing
    // does or it cannot be looked at.
    virtual CPathEntry Entry(const std::string& path) const = 0;
    // Every user in group GID: its listed members and each user whose own group it is. A
    // member that is no known user counts as (uid_t)-1, another user; an unknown group has none.
    virtual std::vector<uid_t> GroupUsers(gid_t gid) const = 0;
};

enum class EPathFault { None, OthersMayWrite, GroupMayWrite, AnotherUsers };

// Whether USER may trust a folder or link of OWNER not to be changed under it: one of the user's
// own or of root's. Whoever owns a link may point it elsewhere at any time, so a link of anyone
// else is never followed where it matters (a save, a temporary folder).
bool IsTrustedOwner(uid_t owner, uid_t user);

// Why a path is not to be trusted, and at which folder or link.
struct CPathJudgement {
    EPathFault fault = EPathFault::None;
    // The folder or link at fault, as reached (a folder behind a link under its own path).
    std::string path;
    bool link = false;
    // Whether the fault is at the last name of the path judged, not somewhere on the way.
    bool last = false;
};

// Judges every folder and link on the way to the absolute path PATH (the file system's bytes) for
// USER: the first one at fault, or None when all are fine. A link is followed as the system
// follows it (a relative one from the folder it lies in, ".." from the folder reached), up to 40
// links. Where the walk cannot go on (nothing there, a file, a folder that cannot be looked at,
// links without end) it ends with None: making anything there fails and says why.
CPathJudgement JudgeFolderPath(const std::string& path, uid_t user, const CPathLookup& lookup);

// Judges FOLDER (program text, relative to the current folder unless absolute) for this process's
// user on this machine's file system and user database; the path at fault is in the file
// system's bytes.
CPathJudgement JudgeHostFolderPath(const std::string& folder);
