/*
 * Checks a source path or wildcard pattern, lists what it matches, deletes the listed files one by
 * one and then tries the listed folders from the end of the list back. The list is complete before
 * the first deletion, so the scan does not run over folders that the run itself is changing. The
 * steps report plain booleans, which DeleteFiles turns into the result code. Folder removal works
 * out the source's folder from m_strSource each time, so that field must stay unchanged during a
 * run.
 */
#include "common/QNDeleteFiles.h"

#include "common/PathFunctions.h"
#include "common/QNCopyFiles.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/MessagePump.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <algorithm>

void CQNDeleteFiles::OnStatusText(const std::string&) {}

// An empty list is no failure: a pattern that matches nothing ends with Success.
int CQNDeleteFiles::DeleteFiles(bool pumpMessages) {
    m_bPumpMessages = pumpMessages;
    m_strFailedPaths.clear();
    OnStatusText("Start deleting files");
    if (m_progress)
        m_progress(0);
    int result = Success;
    if (!ValidateSource()) {
        OnStatusText("Invalid source");
        m_strFailedPaths = m_strSource;
        result = InvalidSource;
    } else {
        BuildFileList();
        if (!DeleteAll()) {
            OnStatusText("Failed to delete one or more files");
            result = SomeFilesFailed;
        }
    }
    OnStatusText("End deleting files");
    return result;
}

// The first test that fails supplies the text. The empty test has to come first, because back()
// and source[0] need a character. "/ab" is refused for its 3 characters, while "/abc" passes.
bool CQNDeleteFiles::ValidateSource() {
    const std::string& source = m_strSource;
    const char* problem = nullptr;
    if (source.empty())
        problem = "Source was empty";
    else if (source.size() <= 3)
        problem = "Source was less than 4 characters";
    else if (IsPathSeparator(source.back()))
        problem = "Source ends with a slash";
    else if (!IsPathSeparator(source[0]))
        problem = "Source did not have drive specifier";
    else if (source.find_first_of("\"<>|") != std::string::npos)
        problem = "Source contains invalid character";
    if (problem)
        OnStatusText(problem);
    return problem == nullptr;
}

std::string CQNDeleteFiles::SourceFolder() const {
    std::string folder, name;
    SplitFolderAndName(WithForwardSlashes(m_strSource), folder, name);
    return WithoutTrailingSeparators(folder);
}

void CQNDeleteFiles::BuildFileList() {
    m_files.RemoveAll();
    m_files.m_noPump = !m_bPumpMessages;
    const std::string source = WithForwardSlashes(m_strSource);
    std::string folder, name;
    SplitFolderAndName(source, folder, name);
    // A source directly under the root, such as "/abc", has an empty folder part: the list stays
    // empty and nothing is deleted.
    if (folder.empty() || name.empty())
        return;
    if (source.find_first_of("*?") != std::string::npos)
        m_files.AddFolder(folder + "/", name, m_bRecurse, CFileInfoArray::noSort, m_bRecurse);
    else
        m_files.AddFile(source, CFileInfoArray::noSort);
}

bool CQNDeleteFiles::DeleteAll() {
    // Folder entries count in this total but are not counted as handled. With 3 files and 1 folder
    // the loop reports 25, 50 and 75, and 100 comes only at the end of a successful run.
    m_nFilesTotal = uint32_t(m_files.GetSize());
    m_nFilesHandled = 0;
    bool result = true;
    bool stopped = false;

    for (int i = 0; i < m_files.GetSize() && !stopped; ++i) {
        const CFileInfo& file = m_files[i];
        if (file.GetAttributes() & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::string& path = file.GetFilePath();
        OnStatusText(path);
        if (m_status)
            m_status(ShortenPath(path, m_nDisplayLength));
        ++m_nFilesHandled;
        // The 64-bit product avoids an overflow above some 42 million files. The cap is needed
        // because a skipped file leaves the total but stays handled: of 2 files with the first
        // skipped, the second gives 2 * 100 / 1 = 200.
        if (m_progress)
            m_progress(m_nFilesTotal ? int(std::min<uint64_t>(uint64_t(m_nFilesHandled) * 100 / m_nFilesTotal, 100))
                                     : 100);
        if (m_bPumpMessages)
            CMessagePump::Current().PumpWaiting();
        // Tested after the pumping, since a handler run there may have set the flag, and before
        // the file is touched.
        if (m_pCancel && m_pCancel->load() != 0) {
            result = false;
            stopped = true;
            break;
        }
        const uint32_t attributes = GetFileAttributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // The file went away after the listing: something else is changing the folder.
            result = false;
            OnStatusText("Delete failed");
            stopped = true;
            break;
        }
        if (!m_bIncludeHiddenSystem && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
            if (m_nFilesTotal > 0)
                --m_nFilesTotal;
            continue;
        }
        // Clears attributes such as read-only that could block the deletion. If this fails and the
        // run may continue, the deletion is still tried, but the result stays false even when it
        // succeeds.
        if (!SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL)) {
            result = false;
            if (!m_bContinueAfterFailure) {
                OnStatusText("Delete failed");
                stopped = true;
                break;
            }
        }
        const bool deleted = m_bUseRecycleBin ? MoveFileToTrash(path) : DeleteFileAnyCase(path);
        if (deleted) {
            OnStatusText("Delete successful");
            if (m_bRemoveEmptiedFolder)
                RemoveEmptyFolder(path);
        } else {
            OnStatusText("Delete failed");
            result = false;
            m_strFailedPaths += "," + path;
            if (!m_bContinueAfterFailure)
                stopped = true;
        }
    }

    // A cancelled or stopped run leaves the listed folders alone; failures that the run continued
    // past do not prevent this pass.
    if (!stopped) {
        // Deepest folders first, so that a parent is empty by the time it is tried.
        for (int i = m_files.GetSize() - 1; i >= 0; --i) {
            const CFileInfo& file = m_files[i];
            const uint32_t attributes = file.GetAttributes();
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                RemoveFolderChain(file.GetFilePath());
        }
    }

    // Each failed path was added with a comma before it, so ",/d/a,/d/b" becomes "/d/a,/d/b".
    TrimLeadingChar(m_strFailedPaths, ',');
    if (result) {
        if (m_progress)
            m_progress(100);
        if (m_status)
            m_status("Done");
    } else if (m_status) {
        m_status("Error");
    }
    return result;
}

// Tries only the folder that held the file, not its parents. Emptiness is not tested here: this
// relies on RemoveDirectory refusing a folder that still has entries.
void CQNDeleteFiles::RemoveEmptyFolder(const std::string& filePath) {
    std::string folder, name;
    SplitFolderAndName(WithForwardSlashes(filePath), folder, name);
    folder = WithoutTrailingSeparators(folder);
    if (!folder.empty() && !AsciiEqualNoCase(folder, SourceFolder()) && FolderExists(folder))
        RemoveDirectory(folder);
}

// With "/data" as the source's folder, "/data/a/b" is tried first, then "/data/a", and the loop
// ends at "/data". Results are ignored, so a folder that stays or is already gone does not fail
// the run.
void CQNDeleteFiles::RemoveFolderChain(const std::string& folderPath) {
    const std::string sourceFolder = SourceFolder();
    std::string folder = WithoutTrailingSeparators(WithForwardSlashes(folderPath));
    // Only folders strictly below the source's folder are ever removed.
    auto below = [&](const std::string& path) {
        return path.size() > sourceFolder.size() && !AsciiEqualNoCase(path, sourceFolder) &&
               AsciiEqualNoCase(path.substr(0, sourceFolder.size()), sourceFolder);
    };
    if (!below(folder))
        return;
    RemoveDirectory(folder);
    for (;;) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos)
            break;
        folder.erase(slash);
        if (!below(folder))
            break;
        RemoveDirectory(folder);
    }
}
