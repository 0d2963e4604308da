/*
 * Picks the path where the written setup now stands, staged or final, and turns the archive's
 * commit into an error number.
 */
#include "builder/SetupBuildArchive.h"

std::string CSetupBuildArchive::GetWrittenOutputPath(const std::string& finalPath) const {
    const std::string staged = m_archive.GetStagedSetupPath();
    return staged.empty() ? finalPath : staged;
}

int CSetupBuildArchive::CommitOutput() {
    // A non-zero read-back stops here, so nothing is committed.
    if (const int error = m_archive.ReadBackOutput())
        return error;
    return m_archive.CommitOutputFiles() ? 0 : CSetupArchive::kErrAddFile;
}
