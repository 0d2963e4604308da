// Editing copies of the package lists of the file entries, so that package edits reach the
// files only when the Packages sheet is confirmed.
#pragma once

#include "platform/ObjectList.h"

#include <string>
#include <vector>

class CSetupFileData;

class CFilePackageMap {
public:
    CSetupFileData* m_pFile = nullptr;  // not owned
    std::vector<std::string> m_Packages;
};

class CFilePackageMapManager {
public:
    virtual ~CFilePackageMapManager() = default;

    // One map entry for every file of the two lists that belongs to a package.
    bool BuildFromFiles(const CObjectList<CSetupFileData>& archiveFiles,
                        const CObjectList<CSetupFileData>& externalFiles);
    void RemovePackage(const std::string& id);
    void RenamePackage(const std::string& oldId, const std::string& newId);
    bool DuplicatePackage(const std::string& sourceId, const std::string& newId);
    // Writes every map entry's list into its file, in map order.
    void ApplyToFiles() const;

    const std::vector<CFilePackageMap>& GetMaps() const { return m_Maps; }
    // Puts back entries taken earlier (an undo of the packages page).
    void SetMaps(std::vector<CFilePackageMap> maps) { m_Maps = std::move(maps); }

private:
    std::vector<CFilePackageMap> m_Maps;
};
