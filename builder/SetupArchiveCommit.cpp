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
#include "platform/HeldFolder.h"
#include "platform/UniqueFile.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/NumberText.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"
#include "platform/SignalCleanup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

std::string ErrnoText(int error) { return std::to_string(error) + ": " + std::strerror(error); }

// Stands in a line of the list, in the place of a staged name, for a file of the old set that
// the commit moved into the aside folder: no staged name has this form.
constexpr const char* kAsideMark = "aside";

// One line of the list (kCommitListName): the final name, the staged name or kAsideMark, then
// the numbers that tell the file from any other.
std::string CommitListLine(const std::string& final, const std::string& second, const CFileStamp& identity) {
    return final + "\t" + second + "\t" + std::to_string(identity.device) + "\t" + std::to_string(identity.inode) +
           "\t" + std::to_string(identity.size) + "\n";
}

// The names and the numbers of one line of the list; false for a line without two names. A line
// an earlier version wrote holds no numbers: the identity is then left empty.
bool ReadCommitListLine(const std::string& line, std::string& final, std::string& second,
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
    second = fields[1];
    identity.reset();
    CFileStamp stamp;
    if (fields.size() == 5 && ReadWholeNumber(fields[2], stamp.device) && ReadWholeNumber(fields[3], stamp.inode) &&
        ReadWholeNumber(fields[4], stamp.size))
        identity = stamp;
    return true;
}

// Whether the regular file NAME of FOLDER (a link not followed) is the very file IDENTITY stands
// for; with SIZE, at the size it had too.
bool HoldsFile(const CHeldFolder& folder, const std::string& name, const std::optional<CFileStamp>& identity,
               bool size = true) {
    if (!identity)
        return false;
    bool regular = false;
    const std::optional<CFileStamp> now = folder.StampOf(name, &regular);
    return regular && now->IsSameFile(*identity) && (!size || now->size == identity->size);
}

// Whether NAME is one of a setup's own final names: the setup's, or one its segment writer makes.
bool IsOwnName(const std::string& setup, const std::string& name) {
    return name == setup || IsSegmentOfSetup(setup, name);
}

} // namespace

std::optional<std::string> FinalNameOfStaged(const std::string& staged) {
    const std::optional<std::string> prefix = UniqueFilePrefix(staged, CSetupArchive::kStagingSuffix);
    if (!prefix || prefix->size() < 2 || prefix->back() != '.')
        return std::nullopt;
    return prefix->substr(0, prefix->size() - 1);
}

std::string CSetupArchive::AsideName() const { return "." + m_strSetupFileName + kAsideSuffix; }

std::string CSetupArchive::AsideFolder() const { return m_strOutputFolder + "/" + AsideName(); }

int CSetupArchive::CommitMove(const CHeldFolder& from, const std::string& fromName, const CHeldFolder& to,
                              const std::string& toName) {
    const std::string aside = AsideFolder();
    auto path = [&](const CHeldFolder& folder, const std::string& name) {
        return (&folder == &m_outFolder ? m_strOutputFolder : aside) + "/" + name;
    };
    if (m_commitStep)
        if (const int error = m_commitStep(path(from, fromName), path(to, toName)))
            return error;
    return from.MoveInto(fromName, to, toName);
}

void CSetupArchive::ReleaseClaim() {
    if (!m_outputLock.IsHeld())
        return;
    m_outFolder.Close();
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
    // The commit works in the output folder through this descriptor: a folder or link put at its
    // name, or at the aside folder's, since is never reached.
    if (const int error = m_outFolder.Open(m_strOutputFolder)) {
        m_pBuilder->ReportError("Failed to claim the setup for this build: " + m_strOutputFolder + " (" +
                                    ErrnoText(error) + ")",
                                kErrOutputOpen);
        ReleaseClaim();
        return kErrOutputOpen;
    }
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
    for (const CFindData& found : FindFiles(m_strOutputFolder + "/*" + kStagingSuffix)) {
        if (found.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (const std::optional<std::string> final = FinalNameOfStaged(found.name);
            final && IsOwnName(m_strSetupFileName, *final))
            m_outFolder.RemoveFile(found.name);
    }
}

std::string CSetupArchive::GetStagedSetupPath() const {
    return m_outputFiles.empty() ? std::string() : m_outputFiles.front().staged;
}

bool CSetupArchive::PutBackOldSet(const CHeldFolder& aside, const std::vector<NewFile>& newFiles,
                                  const std::vector<std::string>& oldNames) {
    const std::string asidePath = AsideFolder();
    // The new files leave the final names first, the setup first, so that the new setup never
    // stands without its segments. A new file goes back to its staged name, to be removed as a
    // staged file, or, when that rename fails, is deleted: the old file of that name then has
    // its place free, and nothing of the new set stays beside the old one. Only a file proven
    // to be the new one is touched, so a later pass (after a kill here) never takes an old
    // file that is back already.
    std::vector<int> removeErrors(newFiles.size());
    for (size_t i = 0; i < newFiles.size(); ++i) {
        const std::string final = FileNameOf(newFiles[i].names.final);
        const std::string staged = FileNameOf(newFiles[i].names.staged);
        if (!HoldsFile(m_outFolder, final, newFiles[i].identity) ||
            CommitMove(m_outFolder, final, m_outFolder, staged) == 0)
            continue;
        if (m_commitStep)
            m_commitStep(newFiles[i].names.final, std::string());
        removeErrors[i] = m_outFolder.RemoveFile(final);
    }
    bool whole = true;
    auto putBack = [&](const std::string& name) {
        if (const int error = CommitMove(aside, name, m_outFolder, name)) {
            if (m_pBuilder)
                m_pBuilder->ReportError("The old setup file " + m_strOutputFolder + "/" + name +
                                            " could not be put back from " + asidePath + " (" + ErrnoText(error) +
                                            "); the next build of this setup puts it back.",
                                        kErrAddFile);
            whole = false;
        }
    };
    bool setupAside = false;
    for (const std::string& name : oldNames)
        if (name == m_strSetupFileName)
            setupAside = true;
        else
            putBack(name);
    // A new file of a name the old set lacks is still there when it could not be deleted.
    for (size_t i = 0; i < newFiles.size(); ++i)
        if (HoldsFile(m_outFolder, FileNameOf(newFiles[i].names.final), newFiles[i].identity)) {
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
        EmptyAsideFolder(aside, newFiles);
    return whole;
}

bool CSetupArchive::DropOldSet(const CHeldFolder& aside, const std::vector<std::string>& oldNames,
                               const std::vector<NewFile>& newFiles) {
    for (const std::string& name : oldNames) {
        if (m_pBuilder && IsSegmentOfSetup(m_strSetupFileName, name))
            m_pBuilder->OutputLine("> Deleting existing archive segment: " + m_strOutputFolder + "/" + name);
        if (m_commitStep)
            m_commitStep(AsideFolder() + "/" + name, std::string());
        aside.RemoveFile(name);
    }
    return EmptyAsideFolder(aside, newFiles);
}

bool CSetupArchive::EmptyAsideFolder(const CHeldFolder& aside, const std::vector<NewFile>& newFiles) {
    // The second names of the new files go first, then the list: a folder without it holds
    // nothing of a setup. The folder itself goes only while it is the one made, at its name.
    for (const NewFile& file : newFiles)
        if (HoldsFile(aside, FileNameOf(file.names.staged), file.identity, false))
            aside.RemoveFile(FileNameOf(file.names.staged));
    aside.RemoveFile(kCommitListName);
    aside.RemoveFile(std::string(kCommitListName) + ".part");
    if (!aside.IsAt(m_outFolder, AsideName()))
        return false;
    m_outFolder.RemoveEmptyFolder(AsideName());
    return true;
}

bool CSetupArchive::RecoverCommit() {
    const std::string aside = AsideFolder();
    if (!m_outFolder.StampOf(AsideName()))
        return true;
    CHeldFolder held;
    if (held.OpenIn(m_outFolder, AsideName()) != 0 || !held.IsOwn()) {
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
    std::vector<std::string> heldNames;
    int listError = 0;
    if (!held.Names(heldNames, listError))
        return refuse("the folder cannot be listed (" + ErrnoText(listError) + ")");
    std::string text, reason;
    if (!held.ReadFile(kCommitListName, text, reason)) {
        if (errno != ENOENT)
            return refuse("its list " + listPath + " cannot be read (" + reason + ")");
        // Stopped before it moved anything: the folder holds at most the list it was writing.
        for (const std::string& name : heldNames)
            if (name != std::string(kCommitListName) + ".part")
                return refuse("the folder holds " + aside + "/" + name + ", which is not one of the old setup's files");
        EmptyAsideFolder(held, {});
        return true;
    }
    // Recovery moves and deletes only what the build proved its own when it made or moved it: a
    // file of the old set it moved into this folder, found here as the regular file of the
    // identity the list gives, and a new file whose second name the build made here (so a file
    // at a final name is the new one only when it is that very file). The list alone proves
    // nothing: a line naming another file, or a file here that is not the one the list gives,
    // is refused with nothing moved.
    std::vector<NewFile> newFiles;
    std::vector<std::string> oldNames;
    std::vector<std::pair<std::string, int>> named; // the names this folder may hold, by line
    int lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        ++lineNumber;
        if (line.empty())
            continue;
        std::string final, second;
        std::optional<CFileStamp> identity;
        const std::string where = "its list " + listPath + " on line " + std::to_string(lineNumber);
        if (!ReadCommitListLine(line, final, second, identity))
            return refuse(where + " names no file of this setup");
        if (!IsOwnName(m_strSetupFileName, final))
            return refuse(where + " names \"" + final + "\", which is not a file of this setup");
        if (second == kAsideMark) {
            if (!HoldsFile(held, final, identity)) {
                // Not moved yet (the file is still at its name), or another file stands here.
                if (held.StampOf(final))
                    return refuse(where + " names \"" + final + "\", and the folder holds another file at that name "
                                          "than the one the build moved there");
                continue;
            }
            oldNames.push_back(final);
            named.emplace_back(final, lineNumber);
            continue;
        }
        if (FinalNameOfStaged(second) != final)
            return refuse(where + " names \"" + second + "\", which is not a staged name of " + final);
        const bool proven = HoldsFile(held, second, identity, false);
        if (!proven && HoldsFile(m_outFolder, final, identity, false))
            return refuse(where + " names \"" + final + "\", which the build cannot prove it made");
        if (proven) {
            newFiles.push_back({{m_strOutputFolder + "/" + second, m_strOutputFolder + "/" + final, {}}, identity});
            named.emplace_back(second, lineNumber);
        }
    }
    for (const std::string& name : heldNames) {
        if (name == kCommitListName)
            continue;
        const auto line = std::find_if(named.begin(), named.end(), [&](const auto& entry) { return entry.first == name; });
        if (line != named.end())
            continue;
        return refuse("the folder holds " + aside + "/" + name + ", which is not one of the old setup's files");
    }
    // The new set stood whole when every new file, the setup the last of them, reached its name.
    bool finished = !newFiles.empty();
    for (const NewFile& file : newFiles)
        finished = finished && HoldsFile(m_outFolder, FileNameOf(file.names.final), file.identity);
    vrk::CSignalHold hold;
    if (finished) {
        m_pBuilder->OutputLine("> The last build of " + finalPath +
                               " was stopped once its setup stood whole: the old setup it had put aside goes.");
        DropOldSet(held, oldNames, newFiles);
        return true;
    }
    if (PutBackOldSet(held, newFiles, oldNames)) {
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

bool CSetupArchive::StagedIsOwn(const OutputFile& file) const {
    return HoldsFile(m_outFolder, FileNameOf(file.staged), file.identity, false);
}

bool CSetupArchive::CommitOutputFiles() {
    if (m_outputFiles.empty())
        return true;
    const OutputFile setup = m_outputFiles.front();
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
        if (!StagedIsOwn(file))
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

    // Segments left without their setup are seen to (and their user asked) before anything
    // moves and before signals wait.
    if (!ClearSegmentsWithoutSetup())
        return false;
    // From here the renames run to their end, or back to the old set, before a signal can end
    // the process; only a kill stops them, and the next build then tidies up.
    vrk::CSignalHold hold;
    // The old set goes aside with the setup first, so that an old setup never stands without
    // the segments it reads; a setup without segments stays whole at every moment.
    const std::vector<std::string> oldNames = OldSetNames();
    // A file at a name of the new set that is none of the old set's is a user's, and the build
    // leaves it where it is: every such file is named at once, before anything moves. (A
    // folder there makes the rename fail, and says so.)
    std::vector<const OutputFile*> strangers;
    for (const OutputFile& file : m_outputFiles) {
        const std::string name = FileNameOf(file.final);
        bool regular = false, folder = false;
        if (m_outFolder.StampOf(name, &regular, &folder) && !folder &&
            std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end())
            strangers.push_back(&file);
    }
    if (strangers.size() == 1)
        return fail(strangers.front()->final, strangers.front()->staged,
                    "a file that is not part of the old setup stands at this name and is kept; move it away and "
                    "build again");
    if (!strangers.empty()) {
        std::string names;
        for (const OutputFile* file : strangers)
            names += (names.empty() ? "" : ", ") + file->final;
        if (m_pBuilder)
            m_pBuilder->ReportError("Error adding file to archive: " + names +
                                        " (files that are not part of the old setup stand at these names and are "
                                        "kept; move them away and build again)",
                                    kErrAddFile);
        return false;
    }
    std::vector<NewFile> newFiles;
    std::string list;
    for (const OutputFile& file : m_outputFiles) {
        bool regular = false;
        const std::optional<CFileStamp> identity = m_outFolder.StampOf(FileNameOf(file.staged), &regular);
        if (!regular || !identity->IsSameFile(file.identity))
            return replaced(file);
        newFiles.push_back({file, identity});
        list += CommitListLine(FileNameOf(file.final), FileNameOf(file.staged), *identity);
    }
    for (const std::string& name : oldNames)
        if (const std::optional<CFileStamp> identity = m_outFolder.StampOf(name))
            list += CommitListLine(name, kAsideMark, *identity);
    const std::string aside = AsideFolder();
    CHeldFolder held;
    if (const int error = held.MakeIn(m_outFolder, AsideName(), 0700))
        return fail(setup.final, aside, "the old setup cannot be put aside: " + ErrnoText(error));
    const std::string listPart = std::string(kCommitListName) + ".part";
    int listError = held.WriteNewFile(listPart, list);
    if (listError == 0)
        listError = held.MoveInto(listPart, held, kCommitListName);
    if (const int error = listError) {
        EmptyAsideFolder(held, {});
        return fail(setup.final, aside + "/" + kCommitListName, ErrnoText(error));
    }
    // Each new file gets a second name in the folder: what proves to a later build that a file
    // at a final name is this build's. (Where the file system has no second names, a later
    // build cannot prove it, and leaves such a file for the user to see to.)
    for (const NewFile& file : newFiles) {
        const std::string staged = FileNameOf(file.names.staged);
        if (m_outFolder.LinkInto(staged, held, staged) == 0 && !HoldsFile(held, staged, file.identity)) {
            held.RemoveFile(staged);
            replaced(file.names);
            EmptyAsideFolder(held, newFiles);
            return false;
        }
    }
    // Another user of the output folder may swap the folder for a link while the commit runs:
    // the commit works through the folder it made, and stops once that is not at its name.
    auto swapped = [&] {
        return fail(setup.final, aside,
                    "the folder the old setup is put aside in was replaced while the setup was put in place");
    };
    std::vector<std::string> moved;
    auto back = [&] {
        PutBackOldSet(held, newFiles, moved);
        return false;
    };
    for (const std::string& name : oldNames) {
        const int error = CommitMove(m_outFolder, name, held, name);
        if (error == 0)
            moved.push_back(name);
        if (!held.IsAt(m_outFolder, AsideName())) {
            swapped();
            return back();
        }
        if (error != 0) {
            fail(m_strOutputFolder + "/" + name, aside + "/" + name, ErrnoText(error));
            return back();
        }
    }
    // The new set comes in with its last segment first and the setup last, so that the new
    // setup never stands without its segments either; each is looked at just before it moves.
    for (size_t i = m_outputFiles.size(); i > 0; --i) {
        const OutputFile& file = m_outputFiles[i - 1];
        if (!StagedIsOwn(file)) {
            replaced(file);
            return back();
        }
        const int error = CommitMove(m_outFolder, FileNameOf(file.staged), m_outFolder, FileNameOf(file.final));
        if (!held.IsAt(m_outFolder, AsideName())) {
            swapped();
            return back();
        }
        if (error != 0) {
            fail(file.final, file.staged, ErrnoText(error));
            return back();
        }
    }
    for (const OutputFile& file : m_outputFiles)
        vrk::KeepOnSignal(file.staged);
    m_outputFiles.clear();
    const bool dropped = DropOldSet(held, moved, newFiles);
    ReleaseClaim();
    if (!dropped)
        return fail(setup.final, aside,
                    "the folder the old setup was put aside in was replaced while the old setup was deleted; the "
                    "new setup is in place");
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
    if (!StagedIsOwn(setup))
        return fail("the staged file is no longer the one this build made there");
    const std::string copy = m_strTempFolder + "/" + FileNameOf(setup.staged);
    RemoveFile(copy);
    std::string why;
    if (!CopyOpenFileTo(m_setupFd, copy, why)) {
        RemoveFile(copy);
        return fail("the setup cannot be copied for signing to " + copy + ": " + why);
    }
    // The signed copy must still hold the setup's head where the build put it, saying what it
    // said; else it does not replace the setup.
    const std::optional<SetupShape> shape = ReadSetupShape(m_setupFd);
    if (shape)
        signer.SetSignedCheck([&shape](const std::string& signedPath) {
            const FdCloser file{OpenForReading(signedPath)};
            return file.fd >= 0 && ReadSetupShape(file.fd) == shape
                       ? std::string()
                       : std::string("the setup's head unreadable where the build put it");
        });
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
