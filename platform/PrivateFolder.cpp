#include "platform/PrivateFolder.h"

#include "platform/FileFind.h"
#include "platform/HostPath.h"
#include "platform/MakeFolder.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFolderTree.h"
#include "platform/SignalCleanup.h"
#include "platform/TrustedFolderPath.h"
#include "platform/UniqueSubfolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

std::string SharedFolderFault(const std::string& parent) {
    const CPathJudgement judged = JudgeHostFolderPath(parent);
    struct Words {
        const char* itself;
        const char* onTheWay;
    };
    Words words {};
    switch (judged.fault) {
    case EPathFault::None:
        return std::string();
    case EPathFault::OthersMayWrite:
        words = {"other users may write to it and it has no sticky bit",
                 "may be written by other users and has no sticky bit"};
        break;
    case EPathFault::GroupMayWrite:
        words = {"other members of its group may write to it and it has no sticky bit",
                 "may be written by other members of its group and has no sticky bit"};
        break;
    case EPathFault::AnotherUsers:
        words = {judged.link ? "it is a link of another user" : "it belongs to another user",
                 "belongs to another user"};
        break;
    }
    if (judged.last)
        return words.itself;
    return std::string(judged.link ? "the link " : "the folder ") + HostNameForMessage(judged.path) +
           " on the way to it " + words.onTheWay;
}

std::string PrivateFolderError(const std::string& parent, int error) {
    const std::string fault = SharedFolderFault(parent);
    return fault.empty() ? std::string(std::strerror(error)) : fault;
}

namespace {

// Removes the user's own folders "PARENT/STEM_*" whose owner is gone. A link at such a name,
// another user's folder and a folder without an owner mark stay.
void RemoveAbandonedFolders(const std::string& parent, const std::string& stem) {
    const std::string base = WithoutTrailingSeparators(parent);
    for (const CFindData& found : FindFiles(base + "/" + stem + "_*")) {
        const std::string folder = base + "/" + found.name;
        if (IsOwnFolder(folder) && COwnedFolder::IsAbandoned(folder))
            RemoveFolderTree(folder);
    }
}

} // namespace

int CPrivateFolder::Make(const std::string& parent, const std::string& stem) {
    Remove();
    if (!SharedFolderFault(parent).empty())
        return EACCES;
    RemoveAbandonedFolders(parent, stem);
    std::string path = CreateUniqueSubfolder(parent, stem, 0700);
    if (path.empty())
        return errno ? errno : EIO;
    struct stat st {};
    if (::lstat(CHostPath(path).c_str(), &st) != 0 || !m_owner.Claim(path)) {
        const int error = errno ? errno : EIO;
        RemoveFolderTree(path);
        return error;
    }
    m_path = std::move(path);
    m_device = st.st_dev;
    m_inode = st.st_ino;
    vrk::RemoveFolderOnSignal(m_path);
    return 0;
}

bool CPrivateFolder::Stands() const {
    if (m_path.empty() || !IsOwnFolder(m_path))
        return false;
    struct stat st {};
    return ::lstat(CHostPath(m_path).c_str(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode &&
           m_owner.Holds(m_path);
}

void CPrivateFolder::Remove() {
    if (m_path.empty())
        return;
    // Gone already (a cleaner of the temporary folder took it), someone else's folder may
    // stand at the name by now: that one is left alone.
    if (Stands())
        RemoveFolderTree(m_path);
    m_owner.Release();
    vrk::KeepOnSignal(m_path);
    m_path.clear();
}

bool CPrivateFolder::RemoveIfEmpty() {
    if (!Stands())
        return false;
    for (const CFindData& found : FindFiles(m_path + "/*"))
        if (found.name != COwnedFolder::kOwnerFileName)
            return false;
    Remove();
    return true;
}

namespace {

// The run's folders by parent and stem. Made on first use and never destroyed before the
// folders in it: its destructor at exit removes them.
struct RunFolders {
    std::mutex lock;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<CPrivateFolder>> folders;
};

RunFolders& Folders() {
    static RunFolders folders;
    return folders;
}

} // namespace

std::string GetRunFolder(const std::string& parent, const std::string& stem) {
    RunFolders& run = Folders();
    const std::lock_guard<std::mutex> hold(run.lock);
    std::unique_ptr<CPrivateFolder>& folder = run.folders[{WithoutTrailingSeparators(parent), stem}];
    if (folder && folder->Stands())
        return folder->Path();
    // The one that is gone lets its name go first: the new folder may be given the same.
    folder = std::make_unique<CPrivateFolder>();
    if (const int error = folder->Make(parent, stem)) {
        folder.reset();
        errno = error;
        return std::string();
    }
    return folder->Path();
}

void RemoveRunFolders(const std::string& stem) {
    RunFolders& run = Folders();
    const std::lock_guard<std::mutex> hold(run.lock);
    for (auto at = run.folders.begin(); at != run.folders.end();)
        at = at->first.second == stem ? run.folders.erase(at) : std::next(at);
}
