// The setup configuration file: the build copy of the project, after every preparation and
// collection step, as one archive that the setup engine reads section by section.
#include "builder/SetupBuilderBase.h"

#include "platform/FileFind.h"
#include "platform/OpenFile.h"
#include "platform/PathMode.h"
#include "platform/RemoveFile.h"
#include "platform/SourceDate.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

constexpr int kErrConfigFile = 3010;
// Precedes each copy of the build time.
constexpr uint32_t kBuildTimeMarker = 0x8000000A;
// The configuration reaches its file in writes of about this many bytes.
constexpr size_t kConfigPiece = 1 << 20;

// Writes the whole buffer; 0, or the errno of the failure.
int WriteAll(int fd, const std::vector<uint8_t>& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += size_t(n);
    }
    return 0;
}

} // namespace

int CSetupBuilderBase::ProcessDuringInstallScreens(CDuringInstallingScreenData*) {
    OutputLine("Processing while installing screens...");
    return 0;
}

int CSetupBuilderBase::WriteConfigFile(const std::string& configFilePath) {
    OutputLine("Creating setup configuration file...");
    // A build of the same inputs makes the same bytes when SOURCE_DATE_EPOCH fixes its time.
    const CSourceDate sourceDate = ReadSourceDate();
    if (sourceDate.set && !sourceDate.time)
        OutputLine("SOURCE_DATE_EPOCH is not a number of seconds (" + sourceDate.text +
                   "); the setup carries the current time.");
    const int64_t buildTime = sourceDate.time.value_or(int64_t(std::time(nullptr)));
    if (sourceDate.time) {
        // A file's times later than the source date come from its checkout and from being read
        // (by this very build, among others), not from what it holds: they are clamped to that
        // date, as other build tools do, so that reading the files again changes nothing.
        const uint64_t latest = uint64_t(*sourceDate.time);
        for (CObjectList<CSetupFileData>* list : {&m_ArchiveFiles, &m_ExternalFiles})
            for (const auto& file : *list)
                for (uint64_t* time : {&file->TmCreate, &file->TmAccess, &file->TmModify})
                    *time = std::min(*time, latest);
    }

    // A file left by an earlier build goes first, even when it was made read-only.
    SetPathMode(configFilePath, 0644);
    RemoveFile(configFilePath);

    const int fd = OpenFile(configFilePath, EOpenFor::Replacing);
    if (fd < 0) {
        ReportError("Failed to open config file for writing: " + configFilePath, kErrConfigFile);
        return kErrConfigFile;
    }
    // The configuration grows with every file of the project: it goes to the file in pieces as
    // it is made, rather than lying whole in memory beside the files' compressed data.
    int failure = 0;
    std::vector<uint8_t> data;
    data.reserve(kConfigPiece + kConfigPiece / 4);
    auto spill = [&](size_t threshold) {
        if (data.size() >= threshold) {
            if (failure == 0)
                failure = WriteAll(fd, data);
            data.clear(); // the archive appends at the end of what it is given
        }
    };
    try {
        CArchive ar(data, CArchive::store);
        m_GlobalIncludes.Serialize(ar);
        // The file lists as their own Serialize stores them, handed on as they grow.
        for (CObjectList<CSetupFileData>* list : {&m_ArchiveFiles, &m_ExternalFiles}) {
            ar.WriteCount(static_cast<uint32_t>(list->GetCount()));
            for (const auto& file : *list) {
                ar.WriteObject(file.get());
                spill(kConfigPiece);
            }
        }
        m_BeforeInstallingScreens.Serialize(ar);
        m_DuringInstallingScreens.Serialize(ar);
        m_AfterInstallingScreens.Serialize(ar);
        m_SessionVarMgr.Serialize(ar);
        m_Packages.Serialize(ar);
        m_UninstallData.Serialize(ar);
        m_ProjectData.Serialize(ar);
        m_Images.Serialize(ar);
        m_FontManager.Serialize(ar);
        m_SetupLanguages.Serialize(ar);
        for (int copy = 0; copy < 2; ++copy)
            ar << kBuildTimeMarker << buildTime;
        spill(0);
    } catch (...) {
        close(fd);
        RemoveFile(configFilePath);
        throw;
    }
    if (close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure) {
        // A setup with a cut-off configuration would fail on the user's machine: none is made.
        RemoveFile(configFilePath);
        ReportError("Failed to write config file: " + configFilePath + " (" + std::strerror(failure) + ")",
                    kErrConfigFile);
        return kErrConfigFile;
    }
    return 0;
}
