#include "platform/TrustedFolderPath.h"

#include "platform/HostPath.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <mutex>

namespace {

// As many links as the system follows in one path before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

EPathFault FolderFault(const CPathEntry& folder, uid_t user, const CPathLookup& lookup) {
    // With the sticky bit others may write to it but rename or remove only what is theirs.
    if (!(folder.mode & S_ISVTX)) {
        if (folder.mode & S_IWOTH)
            return EPathFault::OthersMayWrite;
        if (folder.mode & S_IWGRP) {
            const std::vector<uid_t> users = lookup.GroupUsers(folder.group);
            const bool usersOwn =
                !users.empty() && std::all_of(users.begin(), users.end(), [user](uid_t u) { return u == user; });
            if (!usersOwn)
                return EPathFault::GroupMayWrite;
        }
    }
    return IsTrustedOwner(folder.owner, user) ? EPathFault::None : EPathFault::AnotherUsers;
}

struct Part {
    std::string name;
    // Part of the path judged, not of a link's target.
    bool given;
};

// Puts the names of PATH in front of TODO, in their order. Empty and "." names change nothing.
void PushFront(std::deque<Part>& todo, const std::string& path, bool given) {
    std::vector<Part> parts;
    size_t from = 0;
    while (from <= path.size()) {
        size_t to = path.find('/', from);
        if (to == std::string::npos)
            to = path.size();
        const std::string name = path.substr(from, to - from);
        if (!name.empty() && name != ".")
            parts.push_back({name, given});
        from = to + 1;
    }
    todo.insert(todo.begin(), parts.begin(), parts.end());
}

class CHostPathLookup : public CPathLookup {
public:
    CPathEntry Entry(const std::string& path) const override {
        CPathEntry entry;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return entry;
        entry.owner = st.st_uid;
        entry.group = st.st_gid;
        entry.mode = st.st_mode & 07777;
        if (S_ISDIR(st.st_mode)) {
            entry.kind = EPathKind::Folder;
        } else if (S_ISLNK(st.st_mode)) {
            std::string target(size_t(PATH_MAX), '\0');
            const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
            if (length <= 0 || size_t(length) >= target.size())
                return CPathEntry();
            target.resize(size_t(length));
            entry.kind = EPathKind::Link;
            entry.target = std::move(target);
        } else {
            entry.kind = S_ISREG(st.st_mode) ? EPathKind::RegularFile : EPathKind::Other;
        }
        return entry;
    }

    std::vector<uid_t> GroupUsers(gid_t gid) const override {
        std::vector<uid_t> users;
        std::vector<char> buffer(16384);
        group entry {};
        group* found = nullptr;
        if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return users;
        std::vector<char> userBuffer(16384);
        for (char** member = found->gr_mem; member && *member; ++member) {
            passwd user {};
            passwd* known = nullptr;
            const int failed = ::getpwnam_r(*member, &user, userBuffer.data(), userBuffer.size(), &known);
            users.push_back(failed == 0 && known ? known->pw_uid : uid_t(-1));
        }
        // The walk through every user has one place in the process; it is taken in turn.
        static std::mutex walking;
        const std::lock_guard<std::mutex> hold(walking);
        ::setpwent();
        while (const passwd* user = ::getpwent())
            if (user->pw_gid == gid)
                users.push_back(user->pw_uid);
        ::endpwent();
        return users;
    }
};

} // namespace

bool IsTrustedOwner(uid_t owner, uid_t user) {
    return owner == user || owner == 0;
}

CPathJudgement JudgeFolderPath(const std::string& path, uid_t user, const CPathLookup& lookup) {
    std::deque<Part> todo;
    PushFront(todo, path, true);
    size_t givenLeft = todo.size();
    if (const EPathFault fault = FolderFault(lookup.Entry("/"), user, lookup); fault != EPathFault::None)
        return {fault, "/", false, givenLeft == 0};
    // The folder reached so far, without its final separator ("" for the root).
    std::string folder;
    int links = 0;
    while (!todo.empty()) {
        const Part part = todo.front();
        todo.pop_front();
        if (part.given)
            --givenLeft;
        if (part.name == "..") {
            folder.erase(std::min(folder.size(), folder.rfind('/')));
            continue;
        }
        const std::string at = folder + "/" + part.name;
        const bool last = part.given && givenLeft == 0;
        const CPathEntry entry = lookup.Entry(at);
        if (entry.kind == EPathKind::Link) {
            // Whoever owns the link may point it elsewhere at any time.
            if (!IsTrustedOwner(entry.owner, user))
                return {EPathFault::AnotherUsers, at, true, last};
            if (++links > kMaxLinks || entry.target.empty())
                return {};
            // The folders it leads through are judged as they are reached, from the root for an
            // absolute target, from the folder the link lies in for a relative one.
            if (entry.target.front() == '/')
                folder.clear();
            PushFront(todo, entry.target, false);
            continue;
        }
        if (entry.kind != EPathKind::Folder)
            return {};
        if (const EPathFault fault = FolderFault(entry, user, lookup); fault != EPathFault::None)
            return {fault, at, false, last};
        folder = at;
    }
    return {};
}

CPathJudgement JudgeHostFolderPath(const std::string& folder) {
    std::string path = CHostPath(folder).str();
    if (path.empty() || path.front() != '/') {
        std::string current(size_t(PATH_MAX), '\0');
        if (!::getcwd(current.data(), current.size()))
            return {};
        current.resize(current.find('\0'));
        path = current + "/" + path;
    }
    static const CHostPathLookup host;
    return JudgeFolderPath(path, ::geteuid(), host);
}
