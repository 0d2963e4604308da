// What the file views ask about the project's file lists: which entries the current filter
// lets through and the counts of the status bar's project pane.
#pragma once

#include "platform/ObjectList.h"

#include <cstdint>
#include <string>

class CSetupFileData;
class CVRKFilterManager;

// The run-time folder of every archive entry.
inline constexpr const char* kArchiveMarker = "Archive";

// An entry passes when filtering is off, when no filter has the current name, or when that
// filter lets it through.
bool PassesFileFilter(const CVRKFilterManager& filters, const std::string& currentFilter, bool filterOn,
                      const CSetupFileData& entry);

struct CFileStatistics {
    uint64_t files = 0;
    uint64_t folders = 0;
    uint64_t size = 0;
};
CFileStatistics GetFileStatistics(const CObjectList<CSetupFileData>& archive,
                                  const CObjectList<CSetupFileData>& external);
// "Project: 1,234 files (56 KB), 2 folders".
std::string FormatStatistics(const CFileStatistics& stats);
