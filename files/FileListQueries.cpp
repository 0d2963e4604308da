/*
 * Answers two questions about the file lists: whether one entry passes the current filter, and how
 * many files, folders and bytes the two lists hold together. GetFileStatistics gathers the counts
 * and FormatStatistics turns them into the status text. Nothing is remembered between calls.
 */
#include "files/FileListQueries.h"

#include "common/TextFormatting.h"
#include "files/VRKFilterManager.h"
#include "model/SetupFileData.h"
#include "platform/NumberText.h"

bool PassesFileFilter(const CVRKFilterManager& filters, const std::string& currentFilter, bool filterOn,
                      const CSetupFileData& entry) {
    if (!filterOn)
        return true;
    const CVRKFilesFilter* filter = filters.FindFilter(currentFilter);
    return !filter || filter->Matches(entry, entry.Missing != 0);
}

CFileStatistics GetFileStatistics(const CObjectList<CSetupFileData>& archive,
                                  const CObjectList<CSetupFileData>& external) {
    CFileStatistics stats;
    for (const auto* list : {&archive, &external})
        for (const auto& entry : *list) {
            // A folder reference counts as a folder only; its Size stays out of the total.
            if (entry->FldRef) {
                ++stats.folders;
            } else {
                ++stats.files;
                stats.size += entry->Size;
            }
        }
    return stats;
}

std::string FormatStatistics(const CFileStatistics& stats) {
    std::string size;
    // Each limit belongs to the larger unit: 1023 is shown in bytes, 1024 in KB. Dividing as
    // double keeps the fraction for RealToText to format.
    if (stats.size < 1024)
        size = FormatNumberWithGroups(stats.size) + " bytes";
    else if (stats.size < 1048576)
        size = RealToText(double(stats.size) / 1024, 0) + " KB";
    else
        size = RealToText(double(stats.size) / 1048576, 2) + " MB";
    return "Project: " + FormatNumberWithGroups(stats.files) + " files (" + size + "), " +
           FormatNumberWithGroups(stats.folders) + " folders";
}
