// Deletes one file or a wildcard selection of files, optionally with the files of every
// subfolder, and removes the folders it empties (never the source's own folder or anything
// above it). Set the public options, call DeleteFiles once; the result code and the commentary
// texts passed to OnStatusText tell what happened.
//
// Paths are paths of this machine: absolute, with "/" or "\" as separators.
#pragma once

#include "common/FileInfoArray.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CQNDeleteFiles {
public:
    enum Result {
        Success = 0,
        InvalidSource = 1,
        SomeFilesFailed = 2, // at least one deletion failed, or the run was cancelled
    };

    virtual ~CQNDeleteFiles() = default;

    // PUMPMESSAGES lets waiting window messages run once per file (and during the scan).
    int DeleteFiles(bool pumpMessages);

    // The paths that could not be deleted, separated by ","; the source when it was refused.
    const std::string& GetFailedPaths() const { return m_strFailedPaths; }

    // A file path, or a folder path ending in a wildcard name ("/data/*.*").
    std::string m_strSource;
    // Also the matching files of every subfolder, and the subfolders that become empty.
    bool m_bRecurse = false;
    bool m_bContinueAfterFailure = false;
    bool m_bIncludeHiddenSystem = true;
    // After each deleted file, its folder goes when it is empty and is not the source's folder.
    bool m_bRemoveEmptiedFolder = true;
    // Receives the percentage of files handled, 0-100.
    std::function<void(int)> m_progress;
    // Shows each file's path shortened to m_nDisplayLength, and "Done" or "Error" at the end.
    std::function<void(const std::string&)> m_status;
    // Non-zero stops the run.
    const std::atomic<int32_t>* m_pCancel = nullptr;
    int m_nDisplayLength = 50;
    // Files go to the user's trash instead of being removed.
    bool m_bUseRecycleBin = false;

protected:
    // Receives every commentary text; does nothing here.
    virtual void OnStatusText(const std::string& text);

private:
    bool ValidateSource();
    void BuildFileList();
    bool DeleteAll();
    void RemoveEmptyFolder(const std::string& filePath);
    void RemoveFolderChain(const std::string& folderPath);
    std::string SourceFolder() const;

    std::string m_strFailedPaths;
    CFileInfoArray m_files;
    uint32_t m_nFilesTotal = 0;
    uint32_t m_nFilesHandled = 0;
    bool m_bPumpMessages = false;
};
