// A temporary folder is trusted only when no one but its user (and root) can rearrange anything
// on the way to it: judged over a machine given as a table of owners, groups, modes and links.
#include "platform/TrustedFolderPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace {

// kBob also serves as the number of Bob's own group in the tables below.
constexpr uid_t kAnn = 1000, kBob = 1001;
// Ann's own private group, a group Bob is in too, and a group the machine does not know.
constexpr gid_t kAnnsGroup = 1000, kUsers = 100, kUnknown = 4242;

CPathEntry Folder(uid_t owner, gid_t group, mode_t mode) {
    return {EPathKind::Folder, owner, group, mode, ""};
}

// The owner's number doubles as the group, and the mode is 0777 as Linux reports it for symbolic
// links. Ann's links are expected to pass with that mode, so the write bits of a link must not
// count against it; its owner does.
CPathEntry Link(uid_t owner, const std::string& target) {
    return {EPathKind::Link, owner, owner, 0777, target};
}

// Stands in for the real file system and group database, so the judgement needs no root rights and
// no second user. A path without an entry gives a default CPathEntry, and a group without one
// gives an empty user list. The maps are public so that a test can change the machine before
// judging.
class CTableLookup : public CPathLookup {
public:
    CPathEntry Entry(const std::string& path) const override {
        const auto found = m_entries.find(path);
        return found == m_entries.end() ? CPathEntry() : found->second;
    }
    std::vector<uid_t> GroupUsers(gid_t gid) const override {
        const auto found = m_groups.find(gid);
        return found == m_groups.end() ? std::vector<uid_t>() : found->second;
    }

    // The sticky bit (01000) makes the difference between /tmp and /srv/open: in a sticky folder,
    // users other than the folder's owner cannot rename or remove what belongs to someone else. It
    // is no help against the owner, which is why /srv/bobs is refused although it has the same
    // mode as /tmp.
    std::map<std::string, CPathEntry> m_entries = {
        {"/", Folder(0, 0, 0755)},
        {"/tmp", Folder(0, 0, 01777)},
        {"/run", Folder(0, 0, 0755)},
        {"/run/user", Folder(0, 0, 0755)},
        {"/run/user/1000", Folder(kAnn, kAnnsGroup, 0700)},
        {"/home", Folder(0, 0, 0755)},
        {"/home/ann", Folder(kAnn, kAnnsGroup, 0755)},
        {"/home/ann/tmp", Folder(kAnn, kAnnsGroup, 0775)},
        {"/home/ann/private", Folder(kAnn, kAnnsGroup, 0700)},
        {"/home/ann/team", Folder(kAnn, kUsers, 0775)},
        {"/home/ann/team/tmp", Folder(kAnn, kAnnsGroup, 0700)},
        {"/home/ann/odd", Folder(kAnn, kUnknown, 0770)},
        {"/home/ann/up", Link(kAnn, "../bob/ann")},
        {"/home/ann/here", Link(kAnn, "./private/../tmp")},
        {"/home/ann/file", {EPathKind::RegularFile, kAnn, kAnnsGroup, 0644, ""}},
        {"/home/bob", Folder(kBob, kBob, 0755)},
        {"/home/bob/ann", Folder(kAnn, kAnnsGroup, 0700)},
        {"/tmp/bobs-link", Link(kBob, "/home/ann/private")},
        {"/tmp/anns-link", Link(kAnn, "/home/ann/private")},
        {"/tmp/anns-link-to-bob", Link(kAnn, "/home/bob/ann")},
        {"/tmp/roots-link", Link(0, "/run/user/1000")},
        {"/tmp/loop", Link(kAnn, "/tmp/loop")},
        {"/srv", Folder(0, 0, 0755)},
        {"/srv/open", Folder(0, 0, 0777)},
        {"/srv/open/ann", Folder(kAnn, kAnnsGroup, 0700)},
        {"/srv/shared", Folder(0, kUsers, 01775)},
        {"/srv/shared/ann", Folder(kAnn, kAnnsGroup, 0700)},
        {"/srv/bobs", Folder(kBob, kBob, 01777)},
    };
    // kUnknown is left out on purpose: /home/ann/odd is writable by that group and must be
    // refused, so an empty user list may not be read as a group with nobody in it.
    std::map<gid_t, std::vector<uid_t>> m_groups = {
        {kAnnsGroup, {kAnn}},
        {kUsers, {kAnn, kBob}},
        {kBob, {kBob}},
        {0, {0}},
    };
};

} // namespace

TEST(TrustedFolderPath, EveryFolderAndLinkOnTheWayIsTheUsersOrRootsAndOpenToNoOneElse) {
    const CTableLookup machine;
    // The expected judgement: the first entry at fault with its links resolved, whether that entry
    // is itself a link, and whether it is the final step of the path. Without a fault these stay
    // empty and false.
    struct Row {
        const char* path;
        EPathFault fault;
        const char* at;
        bool link;
        bool last;
    };
    constexpr EPathFault kFine = EPathFault::None;
    // Links are followed before ".." is applied: "//tmp/anns-link/../team" goes to
    // /home/ann/private, up to /home/ann and on to team, which is refused; cutting the text first
    // would give /tmp/team, which does not exist. A relative target starts at the link's own
    // folder, so "../bob/ann" in /home/ann passes through /home/bob. A loop, a missing folder or a
    // plain file on the way is no fault here, as the judgement is about who may change the path
    // and not whether it can be used.
    const Row rows[] = {
        {"/tmp", kFine, "", false, false},
        {"/run/user/1000", kFine, "", false, false},
        {"/home/ann/tmp", kFine, "", false, false},
        {"/home/ann/team/tmp", EPathFault::GroupMayWrite, "/home/ann/team", false, false},
        {"/home/ann/team", EPathFault::GroupMayWrite, "/home/ann/team", false, true},
        {"/home/ann/odd", EPathFault::GroupMayWrite, "/home/ann/odd", false, true},
        {"/srv/shared/ann", kFine, "", false, false},
        {"/srv/open/ann", EPathFault::OthersMayWrite, "/srv/open", false, false},
        {"/home/bob/ann", EPathFault::AnotherUsers, "/home/bob", false, false},
        {"/srv/bobs", EPathFault::AnotherUsers, "/srv/bobs", false, true},
        {"/tmp/bobs-link", EPathFault::AnotherUsers, "/tmp/bobs-link", true, true},
        {"/tmp/bobs-link/sub", EPathFault::AnotherUsers, "/tmp/bobs-link", true, false},
        {"/tmp/anns-link", kFine, "", false, false},
        {"/tmp/roots-link", kFine, "", false, false},
        {"/tmp/anns-link-to-bob", EPathFault::AnotherUsers, "/home/bob", false, false},
        {"/home/ann/up", EPathFault::AnotherUsers, "/home/bob", false, false},
        {"/home/ann/here", kFine, "", false, false},
        {"/home/ann/private/../team/./tmp/", EPathFault::GroupMayWrite, "/home/ann/team", false, false},
        {"//tmp/anns-link/../team", EPathFault::GroupMayWrite, "/home/ann/team", false, true},
        {"/tmp/loop", kFine, "", false, false},
        {"/home/ann/missing/x", kFine, "", false, false},
        {"/home/ann/file/x", kFine, "", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const CPathJudgement judged = JudgeFolderPath(row.path, kAnn, machine);
        EXPECT_EQ(judged.fault, row.fault);
        EXPECT_EQ(judged.path, row.at);
        EXPECT_EQ(judged.link, row.link);
        EXPECT_EQ(judged.last, row.last);
    }
}

// Root's folders are fine for everyone, and the user's own group is root's when root is the user.
TEST(TrustedFolderPath, AFolderIsJudgedForTheUserWhoWouldUseIt) {
    CTableLookup machine;
    // The table lists root alone in group 0, so the group's write bit passes when root is the user
    // and is a fault for Ann. Being root waives nothing else: Bob's folder on the way is refused
    // for root too.
    machine.m_entries["/srv/roots"] = Folder(0, 0, 0770);
    EXPECT_EQ(JudgeFolderPath("/srv/roots", 0, machine).fault, EPathFault::None);
    EXPECT_EQ(JudgeFolderPath("/srv/roots", kAnn, machine).fault, EPathFault::GroupMayWrite);
    EXPECT_EQ(JudgeFolderPath("/home/ann/private", kBob, machine).fault, EPathFault::AnotherUsers);
    EXPECT_EQ(JudgeFolderPath("/home/bob/ann", 0, machine).fault, EPathFault::AnotherUsers);

    // Kept last because the walk starts at "/": once Bob owns it, paths that passed before are
    // refused there, before their own folders are looked at.
    machine.m_entries["/"] = Folder(kBob, 0, 0755);
    const CPathJudgement root = JudgeFolderPath("/tmp", kAnn, machine);
    EXPECT_EQ(root.fault, EPathFault::AnotherUsers);
    EXPECT_EQ(root.path, "/");
}
