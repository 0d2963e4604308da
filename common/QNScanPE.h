// Finds the libraries a program file needs so that they can be added to a setup, leaving
// out the system modules named in the negative list (an INI file whose section
// "VRK60NegativeList" holds lines "name=EXCLUDE").
#pragma once

#include <string>
#include <vector>

class CQNScanPE {
public:
    virtual ~CQNScanPE() = default;

    // Fills the result list with the full paths of the modules the file needs, the file itself
    // last, unless excluded. A file that cannot be walked gets a message and adds nothing.
    void ScanFile(const std::string& path);
    // Reads the negative list into the excluded names, with a message when it cannot.
    void LoadNegativeList();
    bool IsExcluded(const std::string& modulePath) const;

    std::vector<std::string>* m_pResultList = nullptr; // owned by the caller
    std::string m_NegativeListFile;
    bool m_UseNegativeList = true;
    std::vector<std::string> m_ExcludedNames;
    // Folders searched after the scanned file's own, in place of the Windows system folders.
    std::vector<std::string> m_SearchFolders;

private:
    void CollectModules(const std::string& path);
};
