// What the Visual Basic project scan needs of the archive file list it fills: the design
// window's archive view implements it, tests record what happens.
#pragma once

#include <string>
#include <vector>

class CSetupFileData;

class CVBScanTarget {
public:
    virtual ~CVBScanTarget() = default;
    // Learns again where new files go from the entries of the list.
    virtual void RelearnFileList() = 0;
    // Adds one file (also one that is missing on disk); the new entry, or null when the list
    // already holds it.
    virtual CSetupFileData* AddFileToList(const std::string& path) = 0;
    // Lets every view of the project show the list as it is now.
    virtual void UpdateAllViews() = 0;
    // Offers the entries that are missing on disk to the user, who may locate them; afterwards
    // MISSING holds those still missing.
    virtual void LocateMissingFiles(std::vector<CSetupFileData*>& missing) = 0;
    // Takes the entry out of the archive list and deletes it.
    virtual void RemoveFromList(CSetupFileData* entry) = 0;
};
