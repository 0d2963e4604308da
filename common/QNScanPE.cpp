/*
 * Reloads the excluded names, empties the caller's result list and then appends the modules of the
 * dependency walk whose file names are not excluded. A negative list that cannot be loaded does
 * not stop the scan; it leaves nothing to exclude. Without a result list the walk still runs and
 * still reports its error.
 */
#include "common/QNScanPE.h"

#include "common/PEDependencyList.h"
#include "common/RegistryDiskFunctions.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"


void CQNScanPE::ScanFile(const std::string& path) {
    LoadNegativeList();
    if (m_pResultList)
        m_pResultList->clear();
    CollectModules(path);
}

void CQNScanPE::CollectModules(const std::string& path) {
    CPEDependencyList list(path, m_SearchFolders);
    if (list.GetError() != CPEDependencyList::kNoError) {
        ShowMessage("Error: " + path + " " + CPEDependencyList::GetErrorText(list.GetError()) + "\n", "File Scan Error",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_pResultList)
        return;
    for (CModuleNameNode* node = list.GetNext(nullptr); node; node = list.GetNext(node))
        if (!IsExcluded(node->GetFullPath()))
            m_pResultList->push_back(node->GetFullPath());
}

void CQNScanPE::LoadNegativeList() {
    m_ExcludedNames.clear();
    if (!PathExists(m_NegativeListFile)) {
        ShowMessage("Failed to load negative list.", "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::vector<std::string> pairs;
    if (!ReadIniSectionPairs(&pairs, m_NegativeListFile, "VRK60NegativeList")) {
        ShowMessage("Failed to read negative list file.", "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Names and values alternate: "a.dll=EXCLUDE" arrives as pairs[0] and pairs[1], so i steps by
    // two and a last name without a value is passed over.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (AsciiEqualNoCase(pairs[i + 1], "EXCLUDE"))
            m_ExcludedNames.push_back(pairs[i]);
}

bool CQNScanPE::IsExcluded(const std::string& modulePath) const {
    if (!m_UseNegativeList)
        return false;
    // Only the part after the last slash of either kind is compared, so an entry matches its
    // module in whatever folder that was found.
    size_t slash = modulePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? modulePath : modulePath.substr(slash + 1);
    for (const std::string& excluded : m_ExcludedNames)
        if (AsciiEqualNoCase(excluded, name))
            return true;
    return false;
}
