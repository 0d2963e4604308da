// The setup and its segments from their staged names to their final ones, and the claim on
// them. A segmented setup is a set of files that only works whole: the commit puts the old set
// aside in a folder of its own beside the setup before the first new file takes a final name,
// so that after a failure the old set goes back, and after a kill the next build of the setup
// finishes or takes back what was begun. The folder holds the list of the new files with the
// device, file number and size of each, so that the next build can tell the new files at the
// final names from the old ones: only a file it proves new ever leaves a final name.
#include "builder/SetupArchive.h"

#include "builder/CodeSigner.h"
#include "builder/SetupBuilderBase.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "builder/TargetNames.h"
#include "common/PEImage.h"
#include "platform/CopyFile.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/MakeFolder.h"
#include "platform/NumberText.h"
#include "platform/OpenFile.h"
#include "platform/PathKind.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"
#include "platform/RemoveFolderTree.h"
#include "platform/RenameFile.h"
#include "platform/SignalCleanup.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

std::string ErrnoText(int error) { return std::to_string(error) + ": " + std::strerror(error); }

// One line of the list of the new files (kCommitListName): the names without their folder, then
// the numbers that tell the file from any other.
std::string CommitListLine(const std::string& final, const std::string& staged, const CFileStamp& identity) {
    return final + "\t" + staged + "\t" + std::to_string(identity.device) + "\t" + std::to_string(identity.inode) +
           "\t" + std::to_string(identity.size) + "\n";
}

// The names and the numbers of one line of the list; false for a line without two names. A line
// an earlier version wrote holds no numbers: the identity is then left empty.
bool ReadCommitListLine(const std::string& line, std::string& final, std::string& staged,
                        std::optional<CFileStamp>& identity) {
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
        const size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            break;
        at = tab + 1;
    }
    if (fields.size() < 2)
        return false;
    final = fields[0];
    staged = fields[1];
    identity.reset();
    CFileStamp stamp;
    if (fields.size() == 5 && ReadWholeNumber(fields[2], stamp.device) && ReadWholeNumber(fields[3], stamp.inode) &&
        ReadWholeNumber(fields[4], stamp.size))
        identity = stamp;
    return true;
}

// The stamp of the regular file at PATH when it is the very file IDENTITY stands for: none when
// a link, another file or nothing stands there now.
std::optional<CFileStamp> StampIfSameFile(const std::string& path, const CFileStamp& identity) {
    if (PathKind(path) != EPathKind::RegularFile)
        return std::nullopt;
    const std::optional<CFileStamp> now = FileStampOf(path);
    return now && now->IsSameFile(identity) ? now : std::nullopt;
}

// Whether the very file IDENTITY stands for, at the size it had, is a regular file at PATH, its
// name taken as written: a file of another letter case, another file put there since, or a link
// is not.
bool IsFileAt(const std::string& path, const std::optional<CFileStamp>& identity) {
    if (!identity)
        return false;
    const std::optional<CFileStamp> now = StampIfSameFile(path, *identity);
    return now && now->size == identity->size;
}

// Whether NAME is one of a setup's own final names: the setup's, or one its segment writer makes.
bool IsOwnName(const std::string& setup, const std::string& name) {
    return name == setup || IsSegmentOfSetup(setup, name);
}

// Whether STAGED is a name a build stages FINAL under: "FINAL.XXXXXXXX.vrkpart", eight lower-case
// hex digits.
bool IsStagedNameOf(const std::string& final, const std::string& staged) {
    const std::string suffix = CSetupArchive::kStagingSuffix;
    if (staged.size() != final.size() + 9 + suffix.size() || !staged.starts_with(final + ".") ||
        !staged.ends_with(suffix))
        return false;
    const std::string random = staged.substr(final.size() + 1, 8);
    return random.find_first_not_of("0123456789abcdef") == std::string::npos;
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
        if (IsOwnName(m_strSetupFileName, base) && IsStagedNameOf(base, found.name))
            RemoveFile(m_strOutputFolder + "/" + found.name);
    }
}

std::string CSetupArchive::GetStagedSetupPath() const {
    return m_outputFiles.empty() ? std::string() : m_outputFiles.front().staged;
}

bool CSetupArchive::PutBackOldSet(const std::vector<NewFile>& newFiles) {
    const std::string aside = AsideFolder();
    // The new files leave the final names first, the setup first, so that the new setup never
    // stands without its segments. A new file goes back to its staged name, to be removed as a
    // staged file, or, when that rename fails, is deleted: the old file of that name then has
    // its place free, and nothing of the new set stays beside the old one. Only a file proven
    // to be the new one is touched, so a later pass (after a kill here) never takes an old
    // file that is back already.
    std::vector<int> removeErrors(newFiles.size());
    for (size_t i = 0; i < newFiles.size(); ++i) {
        const OutputFile& names = newFiles[i].names;
        if (!IsFileAt(names.final, newFiles[i].identity) || CommitRename(names.final, names.staged) == 0)
            continue;
        if (m_commitStep)
            m_commitStep(names.final, std::string());
        if (!RemoveFile(names.final))
            removeErrors[i] = errno;
    }
    bool whole = true;
    auto putBack = [&](const std::string& name) {
        if (const int error = CommitRename(aside + "/" + name, m_strOutputFolder + "/" + name)) {
            if (m_pBuilder)
                m_pBuilder->ReportError("The old setup file " + m_strOutputFolder + "/" + name +
                                            " could not be put back from " + aside + " (" + ErrnoText(error) +
                                            "); the next build of this setup puts it back.",
                                        kErrAddFile);
            whole = false;
        }
    };
    bool setupAside = false;
    for (const CFindData& found : FindFiles(aside + "/*")) {
        if (found.name == kCommitListName || (found.attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // Only the setup's own names come out of the folder: nothing else was put there by a build.
        if (!IsOwnName(m_strSetupFileName, found.name)) {
            if (m_pBuilder)
                m_pBuilder->ReportError("The file " + aside + "/" + found.name +
                                            " is not one of the old setup's and is not put back.",
                                        kErrAddFile);
            whole = false;
        } else if (found.name == m_strSetupFileName)
            setupAside = true;
        else
            putBack(found.name);
    }
    // A new file of a name the old set lacks is still there when it could not be deleted.
    for (size_t i = 0; i < newFiles.size(); ++i)
        if (IsFileAt(newFiles[i].names.final, newFiles[i].identity)) {
            if (m_pBuilder)
                m_pBuilder->ReportError("The new setup file " + newFiles[i].names.final +
                                            " could not be taken away from beside the old setup (" +
                                            ErrnoText(removeErrors[i]) +
                                            "); the next build of this setup takes it away.",
                                        kErrAddFile);
            whole = false;
        }
    // The old setup comes back last, and only to its whole old set.
    if (whole && setupAside)
        putBack(m_strSetupFileName);
    if (whole)
        RemoveFolderTree(aside);
    return whole;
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
    if (PathKind(aside) == EPathKind::Nothing)
        return true;
    if (!IsOwnFolder(aside)) {
        m_pBuilder->ReportError("Failed to claim the setup for this build: " + aside +
                                    " stands where the build keeps the old setup while it puts a new one in place, "
                                    "and is not a folder of this user",
                                kErrOutputOpen);
        return false;
    }
    const std::string listPath = aside + "/" + kCommitListName;
    const std::string finalPath = m_strOutputFolder + "/" + m_strSetupFileName;
    auto refuse = [&](const std::string& why) {
        m_pBuilder->ReportError("Failed to claim the setup for this build: the last build of " + finalPath +
                                    " was stopped while it put its setup in place, and " + why +
                                    ": nothing is moved; see to the folder " + aside + " by hand",
                                kErrOutputOpen);
        return false;
    };
    std::string text, reason;
    if (!ReadRegularFile(listPath, text, reason)) {
        if (errno != ENOENT)
            return refuse("its list " + listPath + " cannot be read (" + reason + ")");
        // Stopped before it moved anything.
        RemoveFolderTree(aside);
        return true;
    }
    // Recovery moves and deletes what the list names, so it takes only a list of the names a
    // build of this setup makes in this folder: another name (a user's file, one outside the
    // folder, another setup's) is refused, whatever identity the line gives it.
    std::vector<NewFile> newFiles;
    int lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        ++lineNumber;
        if (line.empty())
            continue;
        std::string final, staged;
        std::optional<CFileStamp> identity;
        const std::string where = "its list " + listPath + " on line " + std::to_string(lineNumber);
        if (!ReadCommitListLine(line, final, staged, identity))
            return refuse(where + " names no file of this setup");
        if (!IsOwnName(m_strSetupFileName, final))
            return refuse(where + " names \"" + final + "\", which is not a file of this setup");
        if (!IsStagedNameOf(final, staged))
            return refuse(where + " names \"" + staged + "\", which is not a staged name of " + final);
        newFiles.push_back({{m_strOutputFolder + "/" + staged, m_strOutputFolder + "/" + final, {}}, identity});
    }
    for (const CFindData& found : FindFiles(aside + "/*"))
        if (found.name != kCommitListName &&
            ((found.attributes & FILE_ATTRIBUTE_DIRECTORY) || !IsOwnName(m_strSetupFileName, found.name)))
            return refuse("the folder holds " + aside + "/" + found.name +
                          ", which is not one of the old setup's files");
    // The new set stood whole when every new file, the setup the last of them, reached its name.
    bool finished = !newFiles.empty();
    for (const NewFile& file : newFiles)
        finished = finished && IsFileAt(file.names.final, file.identity);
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
    // Only the files this build made at the staged names are put in place: another user of a
    // shared folder may have put a link or a file of hers there since.
    auto replaced = [&](const OutputFile& file) {
        return fail(file.final, file.staged, "the staged file is no longer the one this build made there");
    };
    for (const OutputFile& file : m_outputFiles)
        if (!StampIfSameFile(file.staged, file.identity))
            return replaced(file);
    // The launcher's checksum covered the launcher alone; the setup's covers all of it. (A
    // signing tool sets it too, and a checksum written again is the same.) It goes through the
    // setup's own descriptor, which is closed here to see that every write reached the file.
    std::string checksumError;
    if (!UpdateFileImageChecksum(m_setupFd, checksumError))
        return fail(setup.final, setup.staged, checksumError);
    const int setupFd = std::exchange(m_setupFd, -1);
    if (::close(setupFd) != 0)
        return fail(setup.final, setup.staged, ErrnoText(errno));

    // From here the renames run to their end, or back to the old set, before a signal can end
    // the process; only a kill stops them, and the next build then tidies up.
    vrk::CSignalHold hold;
    std::vector<NewFile> newFiles;
    std::string list;
    for (const OutputFile& file : m_outputFiles) {
        const std::optional<CFileStamp> identity = StampIfSameFile(file.staged, file.identity);
        if (!identity)
            return replaced(file);
        newFiles.push_back({file, identity});
        list += CommitListLine(FileNameOf(file.final), FileNameOf(file.staged), *identity);
    }
    const std::string aside = AsideFolder();
    if (const int error = MakeNewFolder(aside, 0700))
        return fail(setup.final, aside, "the old setup cannot be put aside: " + ErrnoText(error));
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
    // the segments it reads; a setup without segments stays whole at every moment. Its segments
    // are the run the setup reads: a user's file past a gap in the numbers is none of them.
    std::vector<std::string> oldNames;
    const EPathKind oldSetup = PathKind(m_strOutputFolder + "/" + m_strSetupFileName);
    if (oldSetup != EPathKind::Nothing && oldSetup != EPathKind::Folder)
        oldNames.push_back(m_strSetupFileName);
    for (const std::string& name : OldSegmentRun(m_strOutputFolder, m_strSetupFileName))
        oldNames.push_back(name);
    for (const std::string& name : oldNames) {
        const std::string path = m_strOutputFolder + "/" + name;
        SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
        if (const int error = CommitRename(path, aside + "/" + name)) {
            fail(path, aside + "/" + name, ErrnoText(error));
            PutBackOldSet(newFiles);
            return false;
        }
    }
    // A file still at a name of the new set is none of the old set's (a user's "setup.7" past a
    // gap in the old run): it is the user's, and the build leaves it where it is. (A folder there
    // makes the rename fail, and says so.)
    for (const OutputFile& file : m_outputFiles)
        if (const EPathKind there = PathKind(file.final); there != EPathKind::Nothing && there != EPathKind::Folder) {
            fail(file.final, file.staged,
                 "a file that is not part of the old setup stands at this name and is kept; move it away and "
                 "build again");
            PutBackOldSet(newFiles);
            return false;
        }
    // The new set comes in with its last segment first and the setup last, so that the new
    // setup never stands without its segments either; each is looked at just before it moves.
    for (size_t i = m_outputFiles.size(); i > 0; --i) {
        const OutputFile& file = m_outputFiles[i - 1];
        if (!StampIfSameFile(file.staged, file.identity)) {
            replaced(file);
            PutBackOldSet(newFiles);
            return false;
        }
        if (const int error = CommitRename(file.staged, file.final)) {
            fail(file.final, file.staged, ErrnoText(error));
            PutBackOldSet(newFiles);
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

int CSetupArchive::SignFile(const std::string& path) {
    CCodeSigner signer(m_pBuilder, m_pBuilder->GetBuildSettings()->m_pBuildConfig->CodeSigning);
    if (m_outputFiles.empty() || path != m_outputFiles.front().staged)
        return signer.SignFile(path);
    // The signing tool takes its files by name, and the output folder may be one that others can
    // rearrange: the tool signs a copy in the build's own folder, and the signed bytes come back
    // through the descriptor that made the staged setup. Nothing in the output folder is opened
    // by name, so no other file is signed, written or published in the setup's place.
    OutputFile& setup = m_outputFiles.front();
    auto fail = [&](const std::string& why) {
        m_pBuilder->ReportError(
            "Error adding file to archive: " + setup.final + " (" + setup.staged + ") (" + why + ")", kErrAddFile);
        return kErrAddFile;
    };
    if (!StampIfSameFile(setup.staged, setup.identity))
        return fail("the staged file is no longer the one this build made there");
    const std::string copy = m_strTempFolder + "/" + FileNameOf(setup.staged);
    RemoveFile(copy);
    std::string why;
    if (!CopyOpenFileTo(m_setupFd, copy, why)) {
        RemoveFile(copy);
        return fail("the setup cannot be copied for signing to " + copy + ": " + why);
    }
    const int result = signer.SignFile(copy);
    const bool back = result == 0 && CopyFileIntoOpen(copy, m_setupFd, why);
    RemoveFile(copy);
    if (result != 0)
        return result;
    return back ? 0 : fail("the signed setup cannot be written back: " + why);
}

void CSetupArchive::AddOutputFile(const OutputFile& file) {
    // A build ended by a signal leaves no half-written output behind.
    vrk::RemoveFileOnSignal(file.staged);
    m_outputFiles.push_back(file);
}

void CSetupArchive::DiscardOutputFiles() {
    if (m_setupFd >= 0)
        ::close(std::exchange(m_setupFd, -1));
    for (const OutputFile& file : m_outputFiles) {
        RemoveFile(file.staged);
        vrk::KeepOnSignal(file.staged);
    }
    m_outputFiles.clear();
    ReleaseClaim();
}
