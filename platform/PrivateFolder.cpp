#include "platform/PrivateFolder.h"

#include "platform/MakeFolder.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFolderTree.h"
#include "platform/SignalCleanup.h"
#include "platform/UniqueSubfolder.h"

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

std::string MakePrivateFolder(const std::string& parent, const std::string& stem) {
    return CreateUniqueSubfolder(parent, stem, 0700);
}

int CPrivateFolder::Make(const std::string& parent, const std::string& stem) {
    Remove();
    std::string path = MakePrivateFolder(parent, stem);
    if (path.empty())
        return errno ? errno : EIO;
    m_path = std::move(path);
    vrk::RemoveFolderOnSignal(m_path);
    return 0;
}

bool CPrivateFolder::Stands() const { return !m_path.empty() && IsOwnFolder(m_path); }

void CPrivateFolder::Remove() {
    if (m_path.empty())
        return;
    // Gone already (a cleaner of the temporary folder took it), someone else's folder may
    // stand at the name by now: that one is left alone.
    if (Stands())
        RemoveFolderTree(m_path);
    vrk::KeepOnSignal(m_path);
    m_path.clear();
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
