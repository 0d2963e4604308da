// The build step that checks the output folder and its free space, settles the segment size
// and writes the setup file with its segments.
#include "builder/SetupArchive.h"
#include "builder/SetupBuilderBase.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/DirectoryManager.h"
#include "common/TextFormatting.h"
#include "platform/PathSeparators.h"

namespace {

// "\\server\share\" of a network folder; empty when the server or the share is missing.
std::string NetworkRoot(const std::string& folder) {
    // The search starts at 2 to skip the leading "\\". For "\\srv\data\out\" the server ends at 5
    // and the share at 10, so the first 11 characters, "\\srv\data\", are the root.
    const size_t serverEnd = folder.find('\\', 2);
    if (serverEnd == std::string::npos || serverEnd == 2)
        return std::string();
    const size_t shareEnd = folder.find('\\', serverEnd + 1);
    if (shareEnd == std::string::npos || shareEnd == serverEnd + 1)
        return std::string();
    return folder.substr(0, shareEnd + 1);
}

} // namespace

// Works in a fixed order: tidy the folder name, create the folder, compare the space, settle the
// segment size, then let AddFiles write the setup. The result is 0 or the first error's number.
// The configuration is changed in place, both its output folder and, when raised, its segment
// settings.
int CSetupBuilderBase::BuildSetupExecutable(CSetupArchive* archive, uint64_t archiveFileSize) {
    if (!archive || !m_pBuildSettings || !m_pBuildSettings->m_pBuildConfig)
        return kErrInvalidPointer;
    CBuildConfig& config = *m_pBuildSettings->m_pBuildConfig;
    OutputLine("Building setup executable...");
    config.OutputFolder = WithoutTrailingSeparators(config.OutputFolder);
    // The closing separator also matters to NetworkRoot, which finds a share only when a backslash
    // follows it: "\\srv\data" has to become "\\srv\data\" first.
    if (!IsPathSeparator(config.OutputFolder.back()))
        config.OutputFolder += "\\";

    // On this machine the file system of the output folder stands for its drive: named as the
    // folder the space is asked of, without the separator the folder is stored with.
    const std::string outputFolder =
        WithForwardSlashes(WithoutTrailingSeparators(config.OutputFolder));
    // Used only in the messages below; the free space itself is asked of outputFolder.
    std::string root = outputFolder;
    if (config.OutputFolder.compare(0, 2, "\\\\") == 0) {
        root = NetworkRoot(config.OutputFolder);
        if (root.empty()) {
            ReportError("Invalid output folder: " + config.OutputFolder, CSetupArchive::kErrInvalidOutputFolder);
            return CSetupArchive::kErrInvalidOutputFolder;
        }
    }
    // Must come before the space query, which is given this very folder.
    if (!CreateFolderPath(config.OutputFolder)) {
        ReportError("Failed to create output folder: " + config.OutputFolder, CSetupArchive::kErrCreateOutputFolder);
        return CSetupArchive::kErrCreateOutputFolder;
    }

    OutputLine("Calculating disk space...");
    // The sum is the setup file plus the compressed size of each archive file: 2,000,000 with
    // files of 3,000,000 and 1,500,000 requires 6,500,000 bytes. Exactly that much free space is
    // enough.
    uint64_t required = archiveFileSize;
    if (archive->m_pArchiveFiles) {
        for (const auto& file : *archive->m_pArchiveFiles) {
            required += file->CompSize;
            // Polled for each file, so a long list can still be cancelled.
            if (PumpAndPollCancelled())
                return kErrCancelled;
        }
    }
    uint64_t available = 0;
    if (archive->GetFreeSpaceQuery()(outputFolder, available) != 0) {
        ReportError("Could not determine amount of free space on drive: " + root,
                    CSetupArchive::kErrFreeSpaceUnknown);
        return CSetupArchive::kErrFreeSpaceUnknown;
    }
    if (required > available) {
        ReportError("There is not enough free space on the drive: " + root + " Required: " +
                        FormatNumberWithGroups(required) + " bytes - Available: " + FormatNumberWithGroups(available) +
                        " bytes",
                    CSetupArchive::kErrNotEnoughSpace);
        return CSetupArchive::kErrNotEnoughSpace;
    }
    if (PumpAndPollCancelled())
        return kErrCancelled;

    uint64_t segmentSize = SegmentSizeForMode(config.SegmentSizeMode, config.CustomSegSize, config.CustomSegSizeMode,
                                              archiveFileSize);
    // A size of 0 is left alone. Any other size must hold at least archiveFileSize: with 1,500,000
    // bytes needed, a segment size of 1,000,000 is raised to 1,500,000, and an equal one stays.
    if (segmentSize != 0 && segmentSize < archiveFileSize) {
        // Written back so that the configuration agrees with the size passed to AddFiles for the
        // rest of the build.
        config.SegmentSizeMode = CBuildConfig::SEGMENTS_CUSTOM;
        config.CustomSegSize = archiveFileSize;
        config.CustomSegSizeMode = 0;
        ReportWarning("Custom output file segment size smaller than space needed for primer file(s) and setup "
                      "executable. Output file segment size has been increased to: " +
                          std::to_string(archiveFileSize) + " bytes",
                      CSetupArchive::kWarnSegmentSizeRaised);
        segmentSize = archiveFileSize;
    }
    return archive->AddFiles(config.OutputFolder, config.Filename, segmentSize);
}
