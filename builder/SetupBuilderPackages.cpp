// Package sizes: what the setup shows for each package before anything is installed.
#include "builder/SetupBuilderBase.h"

#include <algorithm>

// Sums for each package the sizes of the archive and external files that name its ID, starting
// from zero so that a repeated call does not count them twice.
int CSetupBuilderBase::CalculatePackageSizes() {
    if (m_Packages.IsEmpty())
        return 0;
    OutputLine("Calculating package sizes...");
    for (const auto& package : m_Packages) {
        package->m_nSize = 0;
        for (CObjectList<CSetupFileData>* files : {&m_ArchiveFiles, &m_ExternalFiles})
            for (const auto& file : *files) {
                const std::vector<std::string>& names = file->Packages;
                // A file of 100 bytes that names two packages adds 100 to both, but naming one
                // package twice still counts once.
                if (std::find(names.begin(), names.end(), package->m_strID) != names.end())
                    package->m_nSize += int64_t(file->Size);
                if (PumpAndPollCancelled())
                    return kErrCancelled;
            }
        if (PumpAndPollCancelled())
            return kErrCancelled;
    }
    return 0;
}
