// Copies or moves one file or a wildcard selection of files (optionally with the files of every
// subfolder) into a folder or to a new file name. Set the public options, call CopyFiles once;
// the result code and the commentary texts passed to OnStatusText tell what happened.
//
// Paths are paths of this machine: absolute, with "/" or "\" as separators. A file is written
// under a temporary name in its target folder and renamed when it is complete, so a failed or
// cancelled copy never leaves a partial file and never loses the file it was to replace.
#pragma once

#include "common/FileInfoArray.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQNCopyFiles {
public:
    enum Result {
        Success = 0,
        InvalidSource = 1,
        InvalidDestination = 2,
        SourceNotFound = 3,
        DestinationFolderMissing = 4,
        SomeFilesFailed = 5, // at least one file failed, or the run was cancelled
    };

    virtual ~CQNCopyFiles() = default;

    int CopyFiles();
    // Full paths or wildcard patterns of files to leave out.
    void SetExclusions(const std::vector<std::string>& exclusions) { m_exclusions = exclusions; }

    // The paths that failed, separated by ",": the source or the destination when a check
    // failed, else each file that could not be copied.
    const std::string& GetFailedPaths() const { return m_strFailedPaths; }

    // A file path, or a folder path ending in a wildcard name ("/data/*.*").
    std::string m_strSource;
    // An existing folder, or a file name whose folder exists.
    std::string m_strDestination;
    bool m_bRecurse = false;
    bool m_bOverwrite = false;
    bool m_bMove = false;
    bool m_bContinueAfterFailure = false;
    bool m_bIncludeHiddenSystem = true;
    // Receives the percentage of bytes done, 0-100.
    std::function<void(int)> m_progress;
    // Show each source and destination path, shortened to m_nDisplayLength.
    std::function<void(const std::string&)> m_sourceStatus;
    std::function<void(const std::string&)> m_destinationStatus;
    int m_nDisplayLength = 50;
    // Non-zero stops the run.
    const std::atomic<int32_t>* m_pCancel = nullptr;
    // Copies into a folder get the time the run started as their access and write time.
    bool m_bStampCurrentTime = false;

protected:
    // Receives every commentary text; does nothing here.
    virtual void OnStatusText(const std::string& text);

private:
    bool ValidateSource();
    bool ValidateDestination();
    bool CheckDestination();
    void BuildFileList();
    bool CopyAll();
    // True when the file was copied or skipped; COPIED tells which.
    bool CopyOneFile(const std::string& source, const std::string& destination, bool& copied);
    bool CopyFileData(const std::string& source, const std::string& destination);
    void RemoveEmptyFolder(const std::string& filePath);
    bool Cancelled() const { return m_pCancel && m_pCancel->load() != 0; }
    void SetProgress(int percent);

    std::vector<std::string> m_exclusions;
    std::string m_strFailedPaths;
    CFileInfoArray m_files;
    bool m_bDestinationIsFile = false;
    uint64_t m_nTotalBytes = 0;
    uint64_t m_nBytesDone = 0;
    uint64_t m_startTime = 0;
};

// Folder (without the final separator) and name after the last "/" or "\"; both empty when the
// path is empty or has no separator.
void SplitFolderAndName(const std::string& path, std::string& folder, std::string& name);
// The part of PATH after BASE when PATH begins with BASE (letter case aside), without leading
// separators; otherwise PATH unchanged.
std::string GetRelativePath(const std::string& path, const std::string& base);
// True when the folder part of the path exists or could be created; false for an empty path or
// one without a separator.
bool EnsureParentFolder(const std::string& path);
// The size of a file, 0 when it is not found.
uint64_t GetFileSize64(const std::string& path);
// Lets the waiting window messages run once.
void PumpOneMessage();
