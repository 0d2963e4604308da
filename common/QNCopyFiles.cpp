/*
 * Copies or moves a single file, or the files a wildcard selects, to a file or folder. CopyFiles
 * drives a run: it checks source and destination, builds the file list, removes exclusions and
 * passes on to CopyAll, which calls CopyOneFile for each file. CopyFileData writes the contents to
 * a temporary file beside the target and renames it when complete. The byte counters and the
 * failed paths are members shared by these steps and reset at the start of a run. CheckDestination
 * must run before ValidateDestination and CopyAll, which read the flag it sets.
 */
#include "common/QNCopyFiles.h"

#include "common/DirectoryManager.h"
#include "common/FileInfo.h"
#include "common/PathFunctions.h"
#include "platform/CopyFile.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/MessagePump.h"
#include "platform/PathMode.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"
#include "platform/RenameFile.h"
#include "platform/TextCase.h"
#include "platform/UniqueFile.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool HasWildcards(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// Closes a descriptor and removes the temporary file it wrote unless it was handed on.
struct TempFile {
    // -1 means there is no descriptor to close; an empty path means there is no file to remove.
    int fd = -1;
    std::string path;
    ~TempFile() {
        if (fd >= 0)
            close(fd);
        if (!path.empty())
            RemoveFile(path);
    }
};

} // namespace

// Without a separator both results stay empty, so a bare name is not returned as a name. Both
// outputs are cleared first, so neither may be the same string as PATH.
void SplitFolderAndName(const std::string& path, std::string& folder, std::string& name) {
    folder.clear();
    name.clear();
    const size_t slash = path.find_last_of("/\\");
    if (path.empty() || slash == std::string::npos)
        return;
    folder = path.substr(0, slash);
    name = path.substr(slash + 1);
}

std::string GetRelativePath(const std::string& path, const std::string& base) {
    // The start is compared without regard to ASCII letter case; a path that does not begin with
    // BASE comes back unchanged.
    if (path.size() < base.size() || !AsciiEqualNoCase(path.substr(0, base.size()), base))
        return path;
    std::string rest = path.substr(base.size());
    TrimLeadingChar(rest, '\\');
    TrimLeadingChar(rest, '/');
    TrimLeadingChar(rest, '\\');
    return rest;
}

bool EnsureParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (path.empty() || slash == std::string::npos)
        return false;
    const std::string folder = path.substr(0, slash);
    // An empty folder text means the root, as in "/a", and needs no creating.
    return folder.empty() || FolderExists(folder) || CreateFolderPath(folder);
}

uint64_t GetFileSize64(const std::string& path) {
    CFileStatus status;
    // 0 stands for an empty file as well as for one whose status cannot be read.
    return GetFileStatus(path, status) ? status.m_size : 0;
}

void PumpOneMessage() { CMessagePump::Current().PumpWaiting(); }

void CQNCopyFiles::OnStatusText(const std::string&) {}

void CQNCopyFiles::SetProgress(int percent) {
    if (m_progress)
        m_progress(std::clamp(percent, 0, 100));
}

int CQNCopyFiles::CopyFiles() {
    m_strFailedPaths.clear();
    m_nTotalBytes = 0;
    m_nBytesDone = 0;
    // Taken once, so that all files stamped in this run get the same time.
    if (m_bStampCurrentTime)
        m_startTime = GetCurrentFileTime();
    OnStatusText(m_bMove ? "Start moving files" : "Start copying files");
    SetProgress(0);

    int result = Success;
    if (!ValidateSource()) {
        OnStatusText("Invalid source");
        result = InvalidSource;
    } else if (!CheckDestination()) {
        OnStatusText("The destination directory doesn't exist");
        result = DestinationFolderMissing;
    } else if (!ValidateDestination()) {
        OnStatusText("Invalid destination");
        result = InvalidDestination;
    } else {
        BuildFileList();
        // Folder entries do not count. A list that holds only folders, or that the exclusions have
        // emptied, ends as SourceNotFound.
        const bool anyFile = std::any_of(m_files.begin(), m_files.end(), [](const CFileInfo& f) {
            return (f.GetAttributes() & FILE_ATTRIBUTE_DIRECTORY) == 0;
        });
        if (!anyFile) {
            OnStatusText("The source file(s) doesn't exist");
            result = SourceNotFound;
        } else {
            result = CopyAll() ? Success : SomeFilesFailed;
        }
    }
    // These results come from before any copying, so the whole source or destination text is
    // reported. After SomeFilesFailed the list gathered by CopyAll stays.
    if (result == InvalidSource || result == InvalidDestination || result == SourceNotFound)
        m_strFailedPaths = m_strSource;
    else if (result == DestinationFolderMissing)
        m_strFailedPaths = m_strDestination;
    OnStatusText(m_bMove ? "End moving files" : "End copying files");
    return result;
}

bool CQNCopyFiles::ValidateSource() {
    // The first problem found is the one reported. "*" and "?" are not refused, because they
    // select files; a path must begin with a separator, so "C:\x" fails.
    const std::string& source = m_strSource;
    const char* problem = nullptr;
    if (source.empty())
        problem = "Source was empty";
    else if (source.size() <= 3)
        problem = "Source was less than 4 characters";
    else if (!IsPathSeparator(source[0]))
        problem = "Source did not have drive specifier";
    else if (IsPathSeparator(source.back()))
        problem = "Source ends with a slash";
    else if (source.find_first_of("\"<>|") != std::string::npos)
        problem = "Source contains invalid character";
    if (problem)
        OnStatusText(problem);
    return problem == nullptr;
}

bool CQNCopyFiles::CheckDestination() {
    const std::string& destination = m_strDestination;
    m_bDestinationIsFile = false;
    if (destination.empty())
        return false;
    // A final separator says that a folder is meant, and it must already exist.
    if (IsPathSeparator(destination.back()))
        return FolderExists(destination);
    if (PathExists(destination)) {
        m_bDestinationIsFile = !FolderExists(destination);
        return true;
    }
    std::string folder, name;
    SplitFolderAndName(destination, folder, name);
    // Nothing has this name yet, so it is taken as the name of a new file: "/data/new" needs the
    // folder "/data" and makes the copy "new" in it.
    m_bDestinationIsFile = true;
    return FolderExists(folder.empty() ? std::string("/") : folder);
}

bool CQNCopyFiles::ValidateDestination() {
    // The last test below relies on the flag from CheckDestination: several files cannot share one
    // target name.
    const std::string& destination = m_strDestination;
    const char* problem = nullptr;
    if (destination.empty())
        problem = "Destination was empty";
    else if (destination.size() < 2)
        problem = "Destination was less than 2 characters";
    else if (!IsPathSeparator(destination[0]))
        problem = "Destination did not have drive specifier";
    else if (destination.find_first_of("*?<>|") != std::string::npos)
        problem = "Destination contains invalid character";
    else if (HasWildcards(m_strSource) && m_bDestinationIsFile)
        problem = "Source includes wildcards but destination has a file name at the end";
    if (problem)
        OnStatusText(problem);
    return problem == nullptr;
}

void CQNCopyFiles::BuildFileList() {
    m_files.RemoveAll();
    const std::string source = WithForwardSlashes(m_strSource);
    std::string folder, name;
    SplitFolderAndName(source, folder, name);
    if (!folder.empty() && !name.empty()) {
        if (HasWildcards(source))
            m_files.AddFolder(folder + "/", name, m_bRecurse, CFileInfoArray::noSort, false, m_pCancel);
        else
            m_files.AddFile(source, CFileInfoArray::noSort);
    }
    // Runs backwards so that removing an entry does not shift those still to be looked at.
    for (int i = m_files.GetSize() - 1; i >= 0; --i) {
        const std::string path = WithForwardSlashes(m_files[i].GetFilePath());
        for (const std::string& exclusion : m_exclusions) {
            const std::string pattern = WithForwardSlashes(exclusion);
            // Patterns are held against the whole path, not the name alone. The plain comparison
            // also catches a path containing "[", which the wildcard match would read as a set.
            if (AsciiEqualNoCase(path, pattern) || MatchesWildcard(path, pattern)) {
                m_files.RemoveAt(i);
                break;
            }
        }
    }
}

bool CQNCopyFiles::CopyAll() {
    std::string sourceFolder, sourceName;
    SplitFolderAndName(WithForwardSlashes(m_strSource), sourceFolder, sourceName);
    const std::string destination = WithoutTrailingSeparators(WithForwardSlashes(m_strDestination));
    bool result = true;

    // ValidateDestination has refused wildcards for this case, so the source text is itself the
    // one file to copy.
    if (m_bDestinationIsFile) {
        const std::string sourceFile = sourceFolder + "/" + sourceName;
        OnStatusText("Copying \"" + sourceFile + "\"");
        m_nTotalBytes = GetFileSize64(sourceFile);
        std::string folder, name;
        SplitFolderAndName(destination, folder, name);
        bool copied = false;
        result = CopyOneFile(sourceFile, folder + "/" + name, copied);
        if (result) {
            OnStatusText("Copy successful");
        } else {
            m_strFailedPaths += "," + sourceFile;
            OnStatusText("Copy failed");
        }
    } else {
        // The total must be known before the first file, as progress is measured against it.
        for (const CFileInfo& file : m_files)
            m_nTotalBytes += file.GetLength();
        for (int i = 0; i < m_files.GetSize(); ++i) {
            const std::string path = WithForwardSlashes(m_files[i].GetFilePath());
            OnStatusText("Copying \"" + path + "\"");
            const std::string target = destination + "/" + GetRelativePath(path, sourceFolder);
            bool copied = false;
            // The parent folder comes first, because the temporary file is created in it.
            if (EnsureParentFolder(target) && CopyOneFile(path, target, copied)) {
                OnStatusText("Copy successful");
                // Only a file written by this run takes the run's time; one left alone keeps
                // its own.
                if (m_bStampCurrentTime && copied)
                    SetFileTimes(target, m_startTime, m_startTime);
            } else {
                OnStatusText("Copy failed");
                result = false;
                m_strFailedPaths += "," + path;
                if (!m_bContinueAfterFailure)
                    break;
            }
            // A cancelled run counts as failed even when the current file was completed.
            if (Cancelled()) {
                result = false;
                break;
            }
        }
    }
    // Each failed path was added with a comma before it; the first comma is taken off here.
    TrimLeadingChar(m_strFailedPaths, ',');
    if (m_progress)
        m_progress(100);
    return result;
}

// Returns true for a file skipped on purpose too; COPIED tells whether data was written. In a move
// COPIED can be true with a false result, when the source could not be removed afterwards.
bool CQNCopyFiles::CopyOneFile(const std::string& source, const std::string& destination, bool& copied) {
    copied = false;
    const uint32_t attributes = GetFileAttributes(source);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const uint64_t size = GetFileSize64(source);
    // Skipped bytes leave the total so that progress can still reach its end. The minimum keeps
    // the unsigned total from wrapping below 0.
    auto takeOffTotal = [&] { m_nTotalBytes -= std::min(m_nTotalBytes, size); };
    if (!m_bIncludeHiddenSystem && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
        takeOffTotal();
        return true;
    }
    // A file copied onto itself is left as it is: with MOVE it would otherwise be deleted.
    CFindData from, to;
    // Volume and file index identify the file itself, so a different spelling or a link to the
    // same file is noticed. If the destination does not exist, the lookup fails and copying goes
    // on.
    if (GetFindData(source, from) && GetFindData(destination, to) && from.volume == to.volume &&
        from.fileIndex == to.fileIndex) {
        takeOffTotal();
        return true;
    }
    const uint32_t existing = GetFileAttributes(destination);
    if (existing != INVALID_FILE_ATTRIBUTES) {
        if (!m_bOverwrite) {
            takeOffTotal();
            return true;
        }
        // The old file is replaced by a rename once the new one is complete; a folder of that
        // name cannot be replaced.
        if (existing & FILE_ATTRIBUTE_DIRECTORY) {
            takeOffTotal();
            return false;
        }
    }
    if (m_sourceStatus)
        m_sourceStatus(ShortenPath(source, m_nDisplayLength));
    if (m_destinationStatus)
        m_destinationStatus(ShortenPath(destination, m_nDisplayLength));

    if (!CopyFileData(source, destination))
        return false;
    copied = true;
    if (m_bMove) {
        // If this or the delete fails, the finished copy stays beside the source and the file
        // counts as failed.
        if (!SetFileAttributes(source, FILE_ATTRIBUTE_NORMAL)) {
            OnStatusText("Failed to set source file attribute to normal durign move");
            return false;
        }
        if (!RemoveFile(source)) {
            OnStatusText("Failed to delete file after copy");
            return false;
        }
        // Has to follow the delete, since the folder cannot be empty before it.
        RemoveEmptyFolder(source);
    }
    return true;
}

bool CQNCopyFiles::CopyFileData(const std::string& source, const std::string& destination) {
    CFileStatus status;
    if (!GetFileStatus(source, status))
        return false;
    CFindData found;
    // Read before the source is opened, because reading a file can change its access time.
    GetFindData(source, found);
    const int in = OpenForReading(source);
    if (in < 0)
        return false;
    // From here on the descriptor is closed on each way out of the method.
    TempFile inFile{in, std::string()};

    std::string target = ResolveCase(destination);
    std::string folder, name;
    SplitFolderAndName(target, folder, name);
    TempFile out;
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems. Mode 0600 keeps it to its owner until the source's permissions are applied.
    out.fd = CreateUniqueFile(folder + "/." + name + ".vrkcopy-", "", out.path, 0600);
    if (out.fd < 0) {
        out.path.clear();
        return false;
    }

    const uint64_t before = m_nBytesDone;
    // BYTES counts within this file, so it is added to what earlier files brought. With 300 done
    // before, 200 now and a total of 1000, progress is 50. A total of 0 reports 100 instead of
    // dividing by it.
    const CCopyResult copied = CopyRest(in, out.fd, [&](uint64_t bytes) {
        m_nBytesDone = before + bytes;
        if (m_progress)
            m_progress(m_nTotalBytes ? int(std::min<uint64_t>(m_nBytesDone * 100 / m_nTotalBytes, 100)) : 100);
        PumpOneMessage();
        return !Cancelled();
    });
    bool ok = copied.Ok();
    // The data must be on the disk before the rename, or a crash could leave an incomplete file
    // under the final name.
    if (ok && fsync(out.fd) != 0)
        ok = false;
    // Closing can report a late write error, so its result counts. The descriptor is then set to
    // -1, which keeps the destructor from closing it again.
    if (close(out.fd) != 0)
        ok = false;
    out.fd = -1;
    if (!ok)
        return false;

    // The copy takes the source's permissions and times; failing to set them is no failure.
    CopyPathMode(source, out.path);
    // Set after the last write, which would otherwise replace the times.
    SetFileTimes(out.path, found.lastAccessTime, found.lastWriteTime);
    if (RenameFile(out.path, target) != 0)
        return false;
    // The temporary name is gone after the rename; clearing it ends the destructor's duty to
    // remove it.
    out.path.clear();
    return true;
}

void CQNCopyFiles::RemoveEmptyFolder(const std::string& filePath) {
    std::string folder, name, sourceFolder, sourceName;
    SplitFolderAndName(WithForwardSlashes(filePath), folder, name);
    SplitFolderAndName(WithForwardSlashes(m_strSource), sourceFolder, sourceName);
    folder = WithoutTrailingSeparators(folder);
    sourceFolder = WithoutTrailingSeparators(sourceFolder);
    // The folder named in the source stays, and just the file's immediate parent is tried.
    // RemoveDirectory refuses a folder that still holds something, so its result is not needed.
    if (!folder.empty() && !AsciiEqualNoCase(folder, sourceFolder) && FolderExists(folder))
        RemoveDirectory(folder);
}
