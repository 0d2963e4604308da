/*
 * Rebuilds a file list with its folder references expanded: Expand empties the list into an array,
 * then appends each plain entry, or the files found for a reference, in list order. It first
 * counts the paths of the whole list in m_names, tests every found file against those counts, and
 * has GetNewFileEntry build the entry, which ReadFileDetails completes from disk. The counts hold
 * only while Expand runs and must follow each file added and each reference removed. Entries are
 * raw pointers, so whatever Expand detaches it must append again or delete.
 */
#include "builder/FolderReferenceExpander.h"

#include "builder/SetupBuilderBase.h"
#include "common/FileInfo.h"
#include "common/FileInfoArray.h"
#include "common/FileMask.h"
#include "common/RegistryDiskFunctions.h"
#include "common/VersionResource.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"

#include <new>
#include <vector>

namespace {

constexpr const char* kUnknownFontName = "Unknown";

// The mask search gets one separator after the folder, whether or not Source already ends in some.
std::string FolderOf(const CSetupFileData& reference) { return WithoutTrailingSeparators(reference.Source) + "/"; }

} // namespace

// For example, c:\app\A.dll and C:/App/a.DLL both become C:/APP/A.DLL. Each lookup in m_names must
// use this key, since a raw path could miss its entry.
std::string CBuildTimeFolderRefExpander::NameKey(const std::string& path) {
    // "/" and "\" name the same place; the target compares names without regard to case.
    return Latin1UpperCase(WithForwardSlashes(path));
}

void CBuildTimeFolderRefExpander::AddName(const std::string& path) { ++m_names[NameKey(path)]; }

void CBuildTimeFolderRefExpander::RemoveName(const std::string& path) {
    auto it = m_names.find(NameKey(path));
    // Two entries may carry the same path, so removing one must leave the name known for the
    // other: a count of 2 drops to 1 and stays. At zero the key has to go, because IsInFileList
    // tests for the key and not for its count. An unknown path changes nothing.
    if (it != m_names.end() && --it->second <= 0)
        m_names.erase(it);
}

bool CBuildTimeFolderRefExpander::IsInFileList(const std::string& fullPath) const {
    return m_names.count(NameKey(fullPath)) != 0;
}

// An error or a cancel ends the loop early. Files already added then stay in the list, the
// reference being worked on is deleted, and the entries after it go back unchanged.
int CBuildTimeFolderRefExpander::Expand(CObjectList<CSetupFileData>* fileList, CSetupBuilderBase* builder) {
    m_pBuilder = builder;
    if (!fileList || !builder)
        return CSetupBuilderBase::kErrInvalidPointer;

    // The entries are taken out and put back in their new order in one pass, so that a long
    // list with large references never moves its tail once per added file.
    std::vector<CSetupFileData*> given;
    given.reserve(fileList->GetCount());
    // Taking from the tail stores the list in reverse: A, B, C becomes C, B, A. The loops below
    // therefore read the array from its end to get A first.
    while (!fileList->IsEmpty())
        given.push_back(fileList->Detach(fileList->GetCount() - 1));
    m_names.clear();
    // All names are counted before the first reference is expanded, so a plain entry keeps its
    // file even when it stands behind the reference that finds it too. Between two references, the
    // earlier one in the list gets the file.
    for (const CSetupFileData* entry : given)
        if (entry)
            AddName(entry->FullName);

    // Pumping comes first, so that a cancel still waiting among the messages is seen by the check
    // after it.
    auto pollCancelled = [builder]() {
        builder->PumpMessages();
        return builder->IsCancelled() != 0;
    };

    int result = 0;
    size_t next = given.size();
    while (next > 0 && result == 0) {
        CSetupFileData* entry = given[--next];
        given[next] = nullptr;
        if (!entry)
            continue;
        if (!entry->FldRef) {
            fileList->AddTail(entry);
        } else {
            builder->OutputLine("> Expanding folder reference: " + WithoutTrailingSeparators(entry->Source) + "/" +
                                entry->FileName);
            CFileInfoArray found;
            found.m_noPump = true;
            if (entry->MatchMode == 0)
                AddMatchingFiles(found, *entry);
            else
                AddNonMatchingFiles(found, *entry);
            // The reference's own path leaves the counts before its files are tested; otherwise a
            // found file with that same path would be taken for a duplicate.
            RemoveName(entry->FullName);
            // A file whose name the project's text cannot hold is there but cannot be built.
            for (const std::string& refusal : found.UnheldNames()) {
                // Every refused name is reported, and the result set here makes the loop below
                // stop before its first file, so nothing of this reference is added.
                builder->ReportError(refusal, CSetupBuilderBase::kErrArchiveFileMissing);
                result = CSetupBuilderBase::kErrArchiveFileMissing;
            }
            for (const CFileInfo& file : found) {
                if (result != 0)
                    break;
                if (file.GetAttributes() & FILE_ATTRIBUTE_DEVICE) {
                    builder->ReportWarning("File Skipped - Folder reference source is not a regular file: \"" +
                                               file.GetFilePath() + "\"",
                                           CSetupBuilderBase::kWarnNotRegularFile);
                } else if (IsInFileList(file.GetFilePath())) {
                    // This entry serves only to give the warning its folder and name, and is
                    // deleted without entering the list.
                    if (CSetupFileData* skipped = GetNewFileEntry(file, *entry)) {
                        builder->ReportWarning("File Skipped - Folder reference source file already exists in file "
                                               "list: \"" + skipped->Source + skipped->FileName + "\"",
                                               CSetupBuilderBase::kWarnDuplicateFile);
                        delete skipped;
                    }
                } else if (CSetupFileData* added = GetNewFileEntry(file, *entry)) {
                    fileList->AddTail(added);
                    // Counted at once, so that a later reference reaching the same file skips it.
                    AddName(added->FullName);
                    builder->OutputLine(">> File added: " + WithoutTrailingSeparators(added->Source) + "/" +
                                        added->FileName);
                }
                if (pollCancelled()) {
                    builder->ReportError(CSetupBuilderBase::kCancelledText, CSetupBuilderBase::kErrCancelled);
                    result = CSetupBuilderBase::kErrCancelled;
                }
            }
            delete entry;
        }
        // The poll stands before the result test so that messages are pumped even after an error.
        // An error already set is kept and not replaced by the cancel.
        if (pollCancelled() && result == 0) {
            builder->ReportError(CSetupBuilderBase::kCancelledText, CSetupBuilderBase::kErrCancelled);
            result = CSetupBuilderBase::kErrCancelled;
        }
    }
    // What a cancel left unexamined stays in its order.
    while (next > 0)
        if (CSetupFileData* entry = given[--next])
            fileList->AddTail(entry);
    m_names.clear();
    return result;
}

void CBuildTimeFolderRefExpander::AddMatchingFiles(CFileInfoArray& files, const CSetupFileData& reference) {
    CFileMask(reference.FileName).AddMatchingFiles(files, FolderOf(reference), reference.Recurse != 0, false);
}

void CBuildTimeFolderRefExpander::AddNonMatchingFiles(CFileInfoArray& files, const CSetupFileData& reference) {
    CFileMask(reference.FileName).AddMatchingFiles(files, FolderOf(reference), reference.Recurse != 0, true);
}

// The caller owns the returned entry. Settings are copied from the reference first; the font,
// control and type library flags follow, because they depend on the file itself.
CSetupFileData* CBuildTimeFolderRefExpander::GetNewFileEntry(const CFileInfo& file, const CSetupFileData& reference) {
    CSetupFileData* entry = new (std::nothrow) CSetupFileData;
    if (!entry) {
        ShowMessage("Out of memory creating new CSetupFileData", "CBuildTimeFolderRefExpander::GetNewFileEntry",
                    MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    entry->FullName = file.GetFilePath();
    entry->FileName = file.GetFileName();
    entry->Source = file.GetDriveAndFolder();
    const std::string extension = file.GetExtension();
    // Drops the leading dot, so that the comparisons below can use plain "ttf" or "dll".
    entry->Ext = extension.empty() ? extension : extension.substr(1);

    entry->RTSource = CDesignDoc::GetDefaultDestination(entry->Source, reference.Source, reference.RTSource);
    entry->Dest = CDesignDoc::GetDefaultDestination(entry->Source, reference.Source, reference.Dest);
    entry->Desc = reference.Desc;
    entry->Overwrite = reference.Overwrite;
    entry->Compress = reference.Compress;
    entry->SupInUse = reference.SupInUse;
    entry->Protect = reference.Protect;
    entry->Backup = reference.Backup;
    entry->NoCRC = reference.NoCRC;
    entry->UseOrigAttr = reference.UseOrigAttr;
    entry->NoRemove = reference.NoRemove;
    entry->Shared = reference.Shared;
    entry->Attr = reference.Attr;
    entry->InstallOrder = reference.InstallOrder;
    entry->OSCond = reference.OSCond;
    entry->BuildConfigs = reference.BuildConfigs;
    entry->RTCond = reference.RTCond;
    entry->Packages = reference.Packages;
    entry->Notes = reference.Notes;

    if (reference.RegTTF && AsciiEqualNoCase(entry->Ext, "ttf")) {
        const std::string face = GetTrueTypeFontName(entry->FullName);
        // A font whose name cannot be read is not registered and keeps the destination computed
        // above; a named one goes to the fonts folder instead, which is why this runs after Dest
        // is set.
        if (face != kUnknownFontName) {
            entry->RegTTF = 1;
            entry->TTFName = face;
            entry->Dest = "%FontsFolder%";
        }
    }
    if (reference.RegOCX && (AsciiEqualNoCase(entry->Ext, "ocx") || AsciiEqualNoCase(entry->Ext, "dll"))) {
        // Without a builder, as when no Expand has run yet, the check works with an empty ignore
        // list.
        CDesignDoc* document = m_pBuilder ? m_pBuilder->GetDocument() : nullptr;
        const std::vector<std::string> none;
        uint32_t error = 0;
        entry->RegOCX = IsSelfRegisteringFile(entry->FullName, error,
                                              document ? document->m_Preferences.IgnoreDLLs : none)
                            ? 1
                            : 0;
    }
    if (reference.RegTLB && AsciiEqualNoCase(entry->Ext, "tlb"))
        entry->RegTLB = 1;

    ReadFileDetails(entry);
    return entry;
}

bool CBuildTimeFolderRefExpander::ReadFileDetails(CSetupFileData* entry) {
    CFileStatus status;
    if (!entry || !GetFileStatus(entry->FullName, status))
        return false;
    entry->Size = status.m_size;
    entry->Attrib = status.m_attribute;
    entry->TmCreate = uint64_t(status.m_ctime);
    entry->TmAccess = uint64_t(status.m_atime);
    entry->TmModify = uint64_t(status.m_mtime);
    // Version fields are cleared before the lookup, so that an entry read a second time keeps no
    // numbers from a file that no longer has any. UseTrueVer is 1 only when a fixed version block
    // was found.
    entry->UseTrueVer = 0;
    entry->ProdVerMS = entry->ProdVerLS = entry->FileVerMS = entry->FileVerLS = 0;
    entry->FileDateMS = entry->FileDateLS = 0;
    std::vector<uint8_t> block;
    CFixedFileInfo fixed;
    if (GetFileVersionInfo(entry->FullName, block) && VerQueryFixedFileInfo(block, fixed)) {
        entry->UseTrueVer = 1;
        entry->ProdVerMS = fixed.productVersionMS;
        entry->ProdVerLS = fixed.productVersionLS;
        entry->FileVerMS = fixed.fileVersionMS;
        entry->FileVerLS = fixed.fileVersionLS;
    }
    return true;
}
