#include "builder/SetupBuildArchive.h"

std::string CSetupBuildArchive::GetWrittenOutputPath(const std::string& finalPath) const {
    const std::string staged = m_archive.GetStagedSetupPath();
    return staged.empty() ? finalPath : staged;
}
