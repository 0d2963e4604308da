// Where a file entry lands on the target system, as the lists of installed files show it.
#pragma once

#include "model/SetupFileData.h"

#include <string>

// The entry's destination, a backslash and its name (a folder reference's mask).
inline std::string InstalledFilePath(const CSetupFileData& entry) {
    return entry.Dest + "\\" + entry.FileName;
}
