// The setup and its segments from their staged names to their final ones, and the claim on
// them. A segmented setup is a set of files that only works whole: the commit puts the old set
// aside in a folder of its own beside the setup before the first new file takes a final name,
// so that after a failure the old set goes back, and after a kill the next build of the setup
// finishes or takes back what was begun. The folder holds the list of the new files, so that
// the next build can tell the new files at the final names from the old ones.
#include "builder/SetupArchive.h"

#include "builder/SetupBuilderBase.h"
#include "builder/TargetNames.h"
#include "common/PEImage.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/MakeFolder.h"
#include "platform/OpenFile.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"
#include "platform/RemoveFolderTree.h"
#include "platform/RenameFile.h"
#include "platform/SignalCleanup.h"

#include <cerrno>
#include <cstring>

namespace {

std::string ErrnoText(int error) { return std::to_string(error) + ": " + std::strerror(error); }

// The list of the new files as the commit writes it: "final<TAB>staged" a line, names only.
std::string CommitList(const std::vector<std::string>& finals, const std::vector<std::string>& stageds) {
    std::string text;
    for (size_t i = 0; i < finals.size(); ++i)
        text += finals[i] + "\t" + stageds[i] + "\n";
    return text;
}

} // namespace

std::string CSetupArchive::AsideFolder() const {
    return m_strOutputFolder + "/." + m_strSetupFileName + kAsideSuffix;
}

int CSetupArchive::CommitRename(const std::string& from, const std::string& to) {
    if (m_commitStep)
        if (const int error = m_commitStep(from, to))
            return error;
    return RenameFile(from, to);
}

void CSetupArchive::ReleaseClaim() {
    if (!m_outputLock.IsHeld())
        return;
    m_outputLock.Release();
    vrk::KeepOnSignal(COutputLock::LockFileOf(m_strOutputFolder + "/" + m_strSetupFileName));
}

int CSetupArchive::ClaimOutput(const std::string& outputFolder, const std::string& setupFileName) {
    DiscardOutputFiles();
    m_strOutputFolder = WithForwardSlashes(WithoutTrailingSeparators(outputFolder));
    m_strSetupFileName = setupFileName;
    const std::string finalPath = m_strOutputFolder + "/" + setupFileName;
    // Two builds of one setup would replace each other's output: the second is refused.
    if (const int error = m_outputLock.Acquire(finalPath); error != 0) {
        m_pBuilder->ReportError(error == EWOULDBLOCK ? "Another build is writing this setup: " + finalPath +
                                                           ". Build again once it has ended."
                                                     : "Failed to claim the setup for this build: " + finalPath +
                                                           ": " + m_outputLock.Refusal(),
                                kErrOutputOpen);
        return kErrOutputOpen;
    }
    // A build stopped by a signal leaves no lock file beside the setup.
    vrk::RemoveFileOnSignal(COutputLock::LockFileOf(finalPath));
    if (!RecoverCommit()) {
        ReleaseClaim();
        return kErrOutputOpen;
    }
    RemoveLeftStagingFiles();
    return 0;
}

void CSetupArchive::RemoveLeftStagingFiles() {
    // Only the holder of the claim stages files of this setup, so any there now were left by a
    // build that was killed.
    const size_t tail = 9 + std::strlen(kStagingSuffix);
    for (const CFindData& found : FindFiles(m_strOutputFolder + "/*" + kStagingSuffix)) {
        if (found.attributes & FILE_ATTRIBUTE_DIRECTORY || found.name.size() <= tail)
            continue;
        const std::string base = found.name.substr(0, found.name.size() - tail);
        const std::string random = found.name.substr(base.size(), 9);
        if (random[0] != '.' || random.find_first_not_of("0123456789abcdef", 1) != std::string::npos)
            continue;
        if (base == m_strSetupFileName || IsSegmentOfSetup(m_strSetupFileName, base))
            RemoveFile(m_strOutputFolder + "/" + found.name);
    }
}

std::string CSetupArchive::GetStagedSetupPath() const {
    return m_outputFiles.empty() ? std::string() : m_outputFiles.front().staged;
}

bool CSetupArchive::PutBackOldSet(const std::vector<OutputFile>& newFiles) {
    const std::string aside = AsideFolder();
    bool whole = true;
    // A new file at a final name goes back to its staged name first: the old file of that name
    // then has its place free, and a second pass (after a kill here) sees the same.
    for (const OutputFile& file : newFiles)
        if (!FileExists(file.staged) && FileExists(file.final) && CommitRename(file.final, file.staged) != 0)
            whole = false;
    for (const CFindData& found : FindFiles(aside + "/*")) {
        if (found.name == kCommitListName || (found.attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (const int error = CommitRename(aside + "/" + found.name, m_strOutputFolder + "/" + found.name)) {
            if (m_pBuilder)
                m_pBuilder->ReportError("The old setup file " + m_strOutputFolder + "/" + found.name +
                                            " could not be put back from " + aside + " (" + ErrnoText(error) +
                                            "); the next build of this setup puts it back.",
                                        kErrAddFile);
            whole = false;
        }
    }
    if (whole)
        RemoveFolderTree(aside);
    return whole;
}

void CSetupArchive::TakeBack() {
    if (PutBackOldSet(m_outputFiles))
        return;
    // The staged files tell the next build which files at the final names are new: they stay
    // for it, with the list.
    for (const OutputFile& kept : m_outputFiles)
        vrk::KeepOnSignal(kept.staged);
    m_outputFiles.clear();
    ReleaseClaim();
}

void CSetupArchive::DropOldSet() {
    const std::string aside = AsideFolder();
    for (const CFindData& found : FindFiles(aside + "/*")) {
        if (found.name == kCommitListName)
            continue;
        if (m_pBuilder && IsSegmentOfSetup(m_strSetupFileName, found.name))
            m_pBuilder->OutputLine("> Deleting existing archive segment: " + m_strOutputFolder + "/" + found.name);
        if (m_commitStep)
            m_commitStep(aside + "/" + found.name, std::string());
        RemoveFile(aside + "/" + found.name);
    }
    // The list goes last: a folder without it holds nothing of a setup.
    RemoveFile(aside + "/" + kCommitListName);
    RemoveFolderTree(aside);
}

bool CSetupArchive::RecoverCommit() {
    const std::string aside = AsideFolder();
    if (!PathExists(aside))
        return true;
    if (!IsOwnFolder(aside)) {
        m_pBuilder->ReportError("Failed to claim the setup for this build: " + aside +
                                    " stands where the build keeps the old setup while it puts a new one in place, "
                                    "and is not a folder of this user",
                                kErrOutputOpen);
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(aside + "/" + kCommitListName, bytes)) {
        // Stopped before it moved anything.
        RemoveFolderTree(aside);
        return true;
    }
    std::vector<OutputFile> newFiles;
    const std::string text(bytes.begin(), bytes.end());
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            newFiles.push_back({m_strOutputFolder + "/" + line.substr(tab + 1),
                                m_strOutputFolder + "/" + line.substr(0, tab)});
    }
    bool finished = !newFiles.empty();
    for (const OutputFile& file : newFiles)
        finished = finished && !FileExists(file.staged) && FileExists(file.final);
    const std::string finalPath = m_strOutputFolder + "/" + m_strSetupFileName;
    vrk::CSignalHold hold;
    if (finished) {
        m_pBuilder->OutputLine("> The last build of " + finalPath +
                               " was stopped once its setup stood whole: the old setup it had put aside goes.");
        DropOldSet();
        return true;
    }
    if (PutBackOldSet(newFiles)) {
        m_pBuilder->OutputLine("> The last build of " + finalPath +
                               " was stopped while it put its setup in place: the old setup is back.");
        return true;
    }
    m_pBuilder->ReportError("Failed to claim the setup for this build: the last build of " + finalPath +
                                " was stopped while it put its setup in place, and the old setup cannot be put back "
                                "from " + aside,
                            kErrOutputOpen);
    return false;
}

bool CSetupArchive::CommitOutputFiles() {
    if (m_outputFiles.empty())
        return true;
    const OutputFile& setup = m_outputFiles.front();
    auto fail = [&](const std::string& final, const std::string& other, const std::string& why) {
        if (m_pBuilder)
            m_pBuilder->ReportError("Error adding file to archive: " + final + " (" + other + ") (" + why + ")",
                                    kErrAddFile);
        return false;
    };
    // The launcher's checksum covered the launcher alone; the setup's covers all of it. (A
    // signing tool sets it too, and a checksum written again is the same.)
    std::string checksumError;
    if (!UpdateFileImageChecksum(setup.staged, checksumError))
        return fail(setup.final, setup.staged, checksumError);

    // From here the renames run to their end, or back to the old set, before a signal can end
    // the process; only a kill stops them, and the next build then tidies up.
    vrk::CSignalHold hold;
    const std::string aside = AsideFolder();
    if (const int error = MakeNewFolder(aside, 0700))
        return fail(setup.final, aside, "the old setup cannot be put aside: " + ErrnoText(error));
    std::vector<std::string> finals, stageds;
    for (const OutputFile& file : m_outputFiles) {
        finals.push_back(FileNameOf(file.final));
        stageds.push_back(FileNameOf(file.staged));
    }
    const std::string list = CommitList(finals, stageds);
    const std::string listPath = aside + "/" + kCommitListName;
    {
        const FdCloser out(OpenFile(listPath + ".part", EOpenFor::CreatingNew));
        const int error = out.fd < 0 || !WriteFull(out.fd, reinterpret_cast<const uint8_t*>(list.data()), list.size())
                              ? errno
                              : 0;
        if (error != 0 || RenameFile(listPath + ".part", listPath) != 0) {
            const int failure = error ? error : errno;
            RemoveFolderTree(aside);
            return fail(setup.final, listPath, ErrnoText(failure));
        }
    }

    // The old set goes aside with the setup first, so that an old setup never stands without
    // the segments it reads; a setup without segments stays whole at every moment.
    std::vector<std::string> oldNames;
    for (const CFindData& found : FindFiles(m_strOutputFolder + "/*")) {
        if (found.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (found.name == m_strSetupFileName)
            oldNames.insert(oldNames.begin(), found.name);
        else if (IsSegmentOfSetup(m_strSetupFileName, found.name))
            oldNames.push_back(found.name);
    }
    for (const std::string& name : oldNames) {
        const std::string path = m_strOutputFolder + "/" + name;
        SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
        if (const int error = CommitRename(path, aside + "/" + name)) {
            fail(path, aside + "/" + name, ErrnoText(error));
            TakeBack();
            return false;
        }
    }
    // The new set comes in with its last segment first and the setup last, so that the new
    // setup never stands without its segments either.
    for (size_t i = m_outputFiles.size(); i > 0; --i) {
        const OutputFile& file = m_outputFiles[i - 1];
        if (const int error = CommitRename(file.staged, file.final)) {
            fail(file.final, file.staged, ErrnoText(error));
            TakeBack();
            return false;
        }
    }
    for (const OutputFile& file : m_outputFiles)
        vrk::KeepOnSignal(file.staged);
    m_outputFiles.clear();
    DropOldSet();
    ReleaseClaim();
    return true;
}

void CSetupArchive::AddOutputFile(const OutputFile& file) {
    // A build ended by a signal leaves no half-written output behind.
    vrk::RemoveFileOnSignal(file.staged);
    m_outputFiles.push_back(file);
}

void CSetupArchive::DiscardOutputFiles() {
    for (const OutputFile& file : m_outputFiles) {
        RemoveFile(file.staged);
        vrk::KeepOnSignal(file.staged);
    }
    m_outputFiles.clear();
    ReleaseClaim();
}
