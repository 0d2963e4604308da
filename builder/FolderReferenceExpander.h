// Replaces the folder references of a file list by one file entry per file found on disk, in
// the reference's place in the list and in the order the folder walk found them. Each new
// entry takes the reference's installation settings. A file the list already holds (names
// compared without regard to case, as the Windows target sees them) is skipped with a warning.
#pragma once

#include "platform/ObjectList.h"

#include <string>
#include <unordered_map>

class CFileInfo;
class CFileInfoArray;
class CSetupBuilderBase;
class CSetupFileData;

class CBuildTimeFolderRefExpander {
public:
    CBuildTimeFolderRefExpander() = default;
    virtual ~CBuildTimeFolderRefExpander() = default;

    // Expands every folder reference of the list; every line, warning, pump and cancel poll
    // goes through the builder. 0, 1000 when cancelled (entries not reached stay as they
    // are), or 1010 without a list or a builder.
    int Expand(CObjectList<CSetupFileData>* fileList, CSetupBuilderBase* builder);

    // The entry of one found file with the reference's settings; null when it cannot be made.
    CSetupFileData* GetNewFileEntry(const CFileInfo& file, const CSetupFileData& reference);
    // Size, attributes, times and version numbers of the file at the entry's FullName; false,
    // nothing changed, when its status cannot be read.
    bool ReadFileDetails(CSetupFileData* entry);
    // The files of the reference's folder that match one of its masks, or (the other match
    // mode) that match none of them.
    void AddMatchingFiles(CFileInfoArray& files, const CSetupFileData& reference);
    void AddNonMatchingFiles(CFileInfoArray& files, const CSetupFileData& reference);
    // Whether an entry of the list being expanded has this full path, without regard to case.
    bool IsInFileList(const std::string& fullPath) const;

private:
    static std::string NameKey(const std::string& path);
    void AddName(const std::string& path);
    void RemoveName(const std::string& path);

    CSetupBuilderBase* m_pBuilder = nullptr;
    // How many entries of the list being expanded have each full path (by NameKey).
    std::unordered_map<std::string, int> m_names;
};
