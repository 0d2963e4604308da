/*
 * Edits package membership on copies of the files' lists. BuildFromFiles takes the copies, the
 * edits change those alone, and ApplyToFiles writes them back, so the file entries must outlive
 * the map.
 */
#include "model/FilePackageMap.h"

#include "model/SetupFileData.h"

#include <algorithm>

bool CFilePackageMapManager::BuildFromFiles(const CObjectList<CSetupFileData>& archiveFiles,
                                            const CObjectList<CSetupFileData>& externalFiles) {
    for (const auto* list : {&archiveFiles, &externalFiles})
        for (const auto& file : *list)
            if (!file->Packages.empty())
                m_Maps.push_back({file.get(), file->Packages});
    return true;
}

void CFilePackageMapManager::RemovePackage(const std::string& id) {
    for (CFilePackageMap& map : m_Maps) {
        auto it = std::find(map.m_Packages.begin(), map.m_Packages.end(), id);
        // An entry whose list becomes empty stays in the map, so that ApplyToFiles also empties
        // the file's own list.
        if (it != map.m_Packages.end())
            map.m_Packages.erase(it);
    }
}

void CFilePackageMapManager::RenamePackage(const std::string& oldId, const std::string& newId) {
    for (CFilePackageMap& map : m_Maps) {
        auto it = std::find(map.m_Packages.begin(), map.m_Packages.end(), oldId);
        if (it != map.m_Packages.end())
            *it = newId;
    }
}

bool CFilePackageMapManager::DuplicatePackage(const std::string& sourceId, const std::string& newId) {
    // Copies are gathered apart because appending to m_Maps inside the loop could invalidate its
    // iterators. Each copy for a file comes after the original, so ApplyToFiles writes the longer
    // list last.
    std::vector<CFilePackageMap> added;
    for (const CFilePackageMap& map : m_Maps) {
        if (std::find(map.m_Packages.begin(), map.m_Packages.end(), sourceId) == map.m_Packages.end())
            continue;
        CFilePackageMap copy = map;
        copy.m_Packages.push_back(newId);
        added.push_back(std::move(copy));
    }
    m_Maps.insert(m_Maps.end(), added.begin(), added.end());
    return true;
}

void CFilePackageMapManager::ApplyToFiles() const {
    for (const CFilePackageMap& map : m_Maps)
        map.m_pFile->Packages = map.m_Packages;
}
