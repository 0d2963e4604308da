// The checks of the build copy before anything is collected: the output settings, the build
// programs, the languages and scripts of the project, every file on disk, the CRCs of the
// external files, and the install order of the file lists.
#include "builder/SetupBuilderBase.h"

#include "builder/CompressionQueue.h"
#include "builder/TargetNames.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/PathFunctions.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/ParallelFor.h"
#include "platform/PathSeparators.h"
#include "platform/ProcessorCount.h"
#include "platform/TextCase.h"
#include "settings/OSConditionManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The shortest name that passes is one character and the extension, as in "a.exe".
constexpr size_t kMinSetupNameLength = 5;
constexpr const char* kInvalidNameCharacters = "\\/:*?\"<>|";
constexpr size_t kCrcChunk = 1 << 20;

// The setup file name's first fault, or an empty text when it has none.
std::string SetupFileNameFault(const std::string& name) {
    // The first test that fails gives the text. The order matters: the extension test takes
    // substr(name.size() - 4), which needs the length test before it, or a name of three
    // characters would wrap the position round and throw.
    if (name.empty())
        return "Setup file name cannot be empty.";
    if (name.size() < kMinSetupNameLength)
        return "Setup file name must be at least 5 characters.";
    if (!AsciiEqualNoCase(std::string_view(name).substr(name.size() - 4), ".exe"))
        return "Setup file name must have the .exe file extension.";
    if (name.find_first_of(kInvalidNameCharacters) != std::string::npos)
        return "The setup filename '" + name +
               "' contains one or more of the following invalid characters: \\, /, :, *, ?, \", <, >, |";
    // TargetPathFault gives the end of a sentence, not a whole one, so the name is put before it
    // here.
    if (const std::string fault = TargetPathFault(name); !fault.empty())
        return "The setup filename '" + PrintableName(name) + "' " + fault + ".";
    return std::string();
}

// The CRC-32 of a whole file, or the reason it could not be read.
bool FileCRC32(const std::string& path, uint32_t& crc, std::string& reason) {
    std::vector<uint8_t> chunk(kCrcChunk);
    if (ComputeFileCrc(path, chunk, crc))
        return true;
    // Read at once, before another call can change errno.
    reason = std::strerror(errno);
    return false;
}

} // namespace

// Runs the checks in order and returns the number of the first error, or 0 when the build may go
// on. Without a build configuration the output settings and the dependency modules are skipped,
// but the languages, the scripts and the operating systems are still checked.
int CSetupBuilderBase::ValidateProject() {
    OutputLine("Performing pre-build checks...");
    CBuildConfig* config = m_pBuildSettings ? m_pBuildSettings->m_pBuildConfig : nullptr;
    if (config) {
        if (config->OutputFolder.empty()) {
            ReportError("Output folder cannot be empty.", kErrOutputFolder);
            return kErrOutputFolder;
        }
        // A missing folder is created here, so it may be left on disk even when a later check
        // stops the build.
        if (!FolderExists(config->OutputFolder) && !CreateFolderTree(config->OutputFolder)) {
            ReportError("Output folder does not exist and cannot be created.", kErrOutputFolder);
            return kErrOutputFolder;
        }
        const std::string nameFault = SetupFileNameFault(config->Filename);
        if (!nameFault.empty()) {
            ReportError(nameFault, kErrSetupFileName);
            return kErrSetupFileName;
        }
        if (!config->PreBuildProg.empty() && !FileExists(config->PreBuildProg)) {
            ReportError("Run before build program \"" + config->PreBuildProg + "\" does not exist.",
                        kErrPreBuildProgram);
            return kErrPreBuildProgram;
        }
        if (!config->PostBuildProg.empty() && !FileExists(config->PostBuildProg)) {
            ReportError("Run after build program \"" + config->PostBuildProg + "\" does not exist.",
                        kErrPostBuildProgram);
            return kErrPostBuildProgram;
        }
    }
    if (m_Languages.IsEmpty()) {
        ReportError("There are no language files included in the project.", kErrNoLanguages);
        return kErrNoLanguages;
    }

    // result keeps the first failure. Each later script check runs only while it is 0, so a
    // failure in the project events means that no screen list is looked at.
    int result = CheckScript(&m_ProjectData.Events, "Project Events");
    if (result == 0)
        result = CheckScript(&m_UninstallData.Events, "Uninstall Events");
    const std::pair<CObjectList<CVRKScreenBase>*, const char*> screenLists[] = {
        {&m_BeforeInstallingScreens, "Before Installing Screens"},
        {&m_DuringInstallingScreens.GetScreens(), "While Installing Screens"},
        {&m_AfterInstallingScreens, "After Installing Screens"},
        {&m_UninstallData.BeforeScreens, "Before Uninstalling Screens"},
        {&m_UninstallData.DuringScreens.GetScreens(), "While Uninstalling Screens"},
        {&m_UninstallData.AfterScreens, "After Uninstalling Screens"},
    };
    for (const auto& [screens, label] : screenLists)
        if (result == 0)
            result = CheckScreenListScripts(*screens, label);
    if (result)
        return result;

    if (COSConditionManager::IsNoOS(m_ProjectData.Requirements.OSCond))
        ReportWarning("This setup has no operating systems selected on the Requirements tab of Project Settings.",
                      kWarnNoOperatingSystem);

    if (!config)
        return 0;
    // A module outside this configuration is passed over, so a broken script in it does not stop
    // the build.
    for (const auto& module : m_ProjectData.DependencyModules) {
        if (result)
            break;
        if (CBuildConfigManager::IsInConfig(&m_BuildConfigMgr, config->Name, module->BuildConfigs)) {
            // The quote before "Dependency" is left open here; the event text that each call adds
            // begins with the quote that closes it.
            const std::string location = "[Location = \"Dependency: " + module->Name;
            result = ReportScriptError(module->DetectScript, location + "\", Event \"Detection Script\"");
            if (result == 0)
                result = ReportScriptError(module->InstallScript, location + "\", Event \"Installation Script\"");
        }
        PumpMessages();
        // A script error found in the same pass wins over a cancel, so the returned number stays
        // that of the error.
        if (IsCancelled() && result == 0) {
            ReportError(kCancelledText, kErrCancelled);
            result = kErrCancelled;
        }
    }
    return result;
}

// Refreshes each record from the disk and sets its Missing flag. It goes on after a missing file,
// so that one run names them all unless it is cancelled.
int CSetupBuilderBase::ValidateFiles(CObjectList<CSetupFileData>* fileList, int isArchiveList) {
    if (!fileList)
        return kErrInvalidPointer;
    OutputLine(isArchiveList ? "Validating archive files..." : "Validating external files...");
    const int missingError = isArchiveList ? kErrArchiveFileMissing : kErrExternalFileMissing;
    int missing = 0;
    bool cancelled = false;
    if (m_pDocument)
        m_pDocument->SetBuiltInConstants();
    // Reading a file's vitals mostly waits on the file system, so each batch is read on several
    // threads; the results are reported in list order, where a cancel is also seen.
    constexpr size_t kBatch = 1024;
    const int threads = AllowedProcessorCount();
    const size_t count = fileList->GetCount();
    // Bytes rather than vector<bool>, whose elements share storage: the threads write neighbouring
    // results at the same time.
    std::vector<uint8_t> found;
    std::vector<std::string> versionDamage;
    // 2500 files make the batches 0 to 1023, 1024 to 2047 and 2048 to 2499. After a cancel the
    // rest of the current batch keeps the vitals already applied to it, but its Missing flags are
    // not updated.
    for (size_t first = 0; first < count && !cancelled; first += kBatch) {
        const size_t last = std::min(count, first + kBatch);
        // Each result starts as not found. Without a document nothing is read, and the whole batch
        // is then reported missing.
        found.assign(last - first, 0);
        versionDamage.assign(last - first, std::string());
        if (m_pDocument)
            ParallelFor(found.size(), threads, [&](size_t i) {
                // Each call touches only the record and the result slots of its own i, so these
                // need no lock.
                CSetupFileData& record = *(*fileList)[first + i];
                const CFileVitals vitals = CDesignDoc::ReadFileVitalsAt(m_pDocument->FileVitalsSource(record));
                found[i] = CDesignDoc::ApplyFileVitals(record, vitals);
                versionDamage[i] = vitals.versionDamage;
            });
        for (size_t n = first; n < last; ++n) {
            CSetupFileData& record = *(*fileList)[n];
            // The file still goes in; only its version numbers, which the setup compares when it
            // replaces a file, are left out.
            if (!versionDamage[n - first].empty())
                ReportWarning(versionDamage[n - first] + " It goes into the setup without its version.",
                              kWarnVersionDamaged);
            // A record with FldRef set may be a directory or a device; without it, either one is
            // an error.
            if (found[n - first] && !record.FldRef &&
                (record.Attrib & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_DIRECTORY))) {
                // A pipe or device would hold the build for ever, or give whatever it produces.
                record.Missing = 0;
                const std::string kind = NonRegularFileKind(record.FullName);
                ReportError("Not a regular file: " + record.FullName + (kind.empty() ? "" : " (" + kind + ")"),
                            missingError);
                // The path exists, so the record is not marked missing, yet it is counted here to
                // make the whole check fail.
                ++missing;
            } else if (found[n - first]) {
                record.Missing = 0;
            } else {
                record.Missing = 1;
                ReportError("File missing: " + record.FullName, missingError);
                ++missing;
            }
            if (PumpAndPollCancelled()) {
                cancelled = true;
                break;
            }
        }
    }
    // Missing files come before a cancel: when both happened, the caller gets the error of the
    // list.
    if (missing)
        return missingError;
    return cancelled ? kErrCancelled : 0;
}

// Goes on after an unreadable file, so that one run can name several, and fails at the end. A
// record with NoCRC set is not read, and its CRC field is left alone.
int CSetupBuilderBase::CalculateExternalFileCRCs() {
    if (m_ExternalFiles.IsEmpty())
        return 0;
    OutputLine("Calculating CRC values for external files...");
    // A file that cannot be read is reported, never given a CRC the setup would reject it by.
    bool unreadable = false;
    for (const auto& record : m_ExternalFiles) {
        if (!record->NoCRC) {
            OutputLine(record->FullName);
            uint32_t crc = 0;
            std::string reason;
            if (FileCRC32(record->FullName, crc, reason)) {
                record->CRC = crc;
            } else {
                ReportError("Could not read file to calculate its CRC: " + record->FullName + " (" + reason + ")",
                            kErrExternalFileMissing);
                unreadable = true;
            }
        }
        // Also polled after a record that was skipped. When a file was already unreadable, the
        // cancel returns that error instead of its own.
        if (PumpAndPollCancelled())
            return unreadable ? kErrExternalFileMissing : kErrCancelled;
    }
    return unreadable ? kErrExternalFileMissing : 0;
}

// Puts the list in ascending InstallOrder by sorting small keys and moving the records afterwards.
// Orders 5, 1, 5 give the keys (5,0), (1,1), (5,2), which sort to the indexes 1, 0, 2. An empty or
// null list is a success.
int CSetupBuilderBase::OrderFileList(CObjectList<CSetupFileData>* fileList) {
    if (!fileList || fileList->IsEmpty())
        return 0;
    OutputLine("Ordering file list...");
    struct Key {
        int32_t order;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(fileList->GetCount());
    for (size_t i = 0; i < fileList->GetCount(); ++i) {
        keys.push_back({(*fileList)[i]->InstallOrder, i});
        // A cancel leaves the list as it was given.
        if (PumpAndPollCancelled())
            return kErrCancelled;
    }
    // Stable: entries of equal order keep their relative order from the given list.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.order < b.order; });

    // From the first Detach to the last AddTail only these raw pointers keep track of the records,
    // so a cancel is not polled here: leaving early would lose them.
    std::vector<CSetupFileData*> records(fileList->GetCount());
    // Taken from the back, so that the indexes of the records still in the list do not shift. i
    // runs one ahead of the index because a size_t cannot go below 0.
    for (size_t i = fileList->GetCount(); i > 0; --i)
        records[i - 1] = fileList->Detach(i - 1);
    for (const Key& key : keys)
        fileList->AddTail(records[key.index]);
    return 0;
}
