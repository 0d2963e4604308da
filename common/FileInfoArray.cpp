/*
 * Scans folders on disk into an array of file records. AddFolder starts the list of folders
 * currently open and hands over to ScanFolder, which walks the subfolders first, calling itself
 * for them, and then the files that match the pattern. Both passes store records through
 * AddSorted, while names the text cannot hold go to a separate list of sentences. The abort flag
 * is polled between entries, and an aborted scan keeps the records found so far.
 */
#include "common/FileInfoArray.h"

#include "common/PathFunctions.h"
#include "platform/HostPath.h"
#include "platform/MessagePump.h"
#include "platform/PathSeparators.h"

#include <algorithm>

namespace {

constexpr int kStatusLength = 47;

bool Aborted(const std::atomic<int32_t>* abort) { return abort && abort->load() != 0; }

void Count(std::atomic<uint32_t>* progress) {
    if (progress)
        progress->fetch_add(1);
}

} // namespace

int CFileInfoArray::AddFolder(const std::string& folder, const std::string& pattern, bool recurse,
                              int sortOrder, bool addFolders, const std::atomic<int32_t>* abort,
                              std::atomic<uint32_t>* progress) {
    std::vector<Visit> open;
    // The starting folder goes on the list too, so that a link below it that leads back to it is
    // not entered. If the lookup fails, the scan still runs, without that entry.
    CFindData self;
    if (GetFindData(folder, self))
        open.push_back({self.volume, self.fileIndex});
    return ScanFolder(folder, pattern, recurse, sortOrder, addFolders, abort, progress, open);
}

int CFileInfoArray::ScanFolder(const std::string& folderIn, const std::string& pattern, bool recurse,
                               int sortOrder, bool addFolders, const std::atomic<int32_t>* abort,
                               std::atomic<uint32_t>* progress, std::vector<Visit>& open) {
    // Entries are the folder, one separator and their names.
    std::string folder = WithoutTrailingSeparators(folderIn);
    if (folder.empty() || !IsPathSeparator(folder.back()))
        folder += '/';
    int count = 0;

    if (m_folderStatus)
        m_folderStatus(ShortenPath(folder + "*", kStatusLength));
    for (const CFindData& entry : FindFiles(folder + "*")) {
        PumpMessages();
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A folder whose name the text cannot hold can be neither entered nor named.
            if (entry.unheldCharacter != 0) {
                AddUnheldName(UnheldNameMessage(folder + entry.name, entry.unheldCharacter));
                continue;
            }
            if (addFolders) {
                CFileInfo info;
                info.CreateFromFindData(entry, folder, 0);
                AddSorted(info, sortOrder);
                ++count;
                Count(progress);
            }
            bool entered = false;
            // OPEN holds the chain from the starting folder down to this one, since an entry is
            // popped once its subtree is done. A link to a folder in that chain would otherwise
            // recurse without end.
            for (const Visit& v : open)
                entered |= v.volume == entry.volume && v.fileIndex == entry.fileIndex;
            if (recurse && !entered) {
                open.push_back({entry.volume, entry.fileIndex});
                count += ScanFolder(folder + entry.name + "/", pattern, recurse, sortOrder, addFolders,
                                    abort, progress, open);
                open.pop_back();
            }
        }
        // After an abort inside a subfolder the recursive call returns to this test, which unwinds
        // the outer levels in turn and skips their file pass.
        if (Aborted(abort))
            return count;
    }

    for (const CFindData& entry : FindFiles(folder + pattern)) {
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (entry.unheldCharacter != 0) {
            AddUnheldName(UnheldNameMessage(folder + entry.name, entry.unheldCharacter));
            continue;
        }
        CFileInfo info;
        info.CreateFromFindData(entry, folder, 0);
        if (m_fileStatus) {
            m_fileStatus(ShortenPath(info.GetFilePath(), kStatusLength));
            PumpMessages();
        }
        AddSorted(info, sortOrder);
        ++count;
        Count(progress);
        if (Aborted(abort))
            break;
    }
    return count;
}

void CFileInfoArray::AddUnheldName(const std::string& sentence) {
    if (std::find(m_unheldNames.begin(), m_unheldNames.end(), sentence) == m_unheldNames.end())
        m_unheldNames.push_back(sentence);
}

int CFileInfoArray::AddFile(const std::string& path, int sortOrder) {
    CFileInfo info;
    info.Create(path, 0);
    return AddSorted(info, sortOrder);
}

// A linear search for the first record that must follow the new one, so sorted insertion relies on
// the array being in that order already. Sizes 10, 20, 30 with a new 20 under sizeAscending stop
// at index 1, which puts the newest of equal records first. Without a match, i reaches the size
// and the record is appended.
int CFileInfoArray::AddSorted(const CFileInfo& info, int sortOrder) {
    const bool sorted = sortOrder >= sizeAscending && sortOrder <= pathDescending;
    size_t i = sorted ? 0 : m_items.size();
    for (; i < m_items.size(); ++i) {
        const CFileInfo& other = m_items[i];
        bool before = false;
        switch (sortOrder) {
        case sizeAscending:
            before = other.GetLength() >= info.GetLength();
            break;
        case sizeDescending:
            before = other.GetLength() <= info.GetLength();
            break;
        case pathAscending:
            before = other.GetFilePath().compare(info.GetFilePath()) >= 0;
            break;
        case pathDescending:
            before = other.GetFilePath().compare(info.GetFilePath()) <= 0;
            break;
        }
        if (before)
            break;
    }
    m_items.insert(m_items.begin() + long(i), info);
    return int(i);
}

void CFileInfoArray::PumpMessages() {
    if (!m_noPump)
        CMessagePump::Current().PumpWaiting();
}
