/*
 * Decides where newly added files go and builds their list entries. Initialize learns one record
 * per source folder from an existing list; GetDestinationForSource then answers for a new path
 * from its folder's record, or makes a record from the Windows, System or base folder. Records sit
 * in a vector and are reached through a map from a normalised folder key to an index, so both must
 * grow together. MakeNewFileEntry does not touch the records: it takes a destination and run-time
 * folder, reads the file on disk and sets the entry's flags.
 */
#include "files/AddFilesToProjectManager.h"

#include "common/FileInfo.h"
#include "common/QNGetFileVersionInfo.h"
#include "common/RegistryDiskFunctions.h"
#include "files/FileEntryText.h"
#include "model/SetupFileData.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"
#include "settings/Preferences.h"

#include <string_view>


namespace {

// A folder as the map compares it: "/" for "\", no trailing separators, upper case.
std::string FolderKey(const std::string& folder) {
    // Two spellings of one folder must give one key, or the folder would get two records:
    // "C:/Src/Bin/" and "c:\src\bin" both become "C:/SRC/BIN".
    return Latin1UpperCase(WithForwardSlashes(WithoutTrailingSeparators(folder)));
}

// PATH below FOLDER as "CONSTANT\rest" ("/" turned into "\").
std::string BelowFolder(const std::string& path, const std::string& folder, const std::string& constant) {
    const std::string p = WithoutTrailingSeparators(path);
    const std::string f = WithoutTrailingSeparators(folder);
    // The cut is by length alone, so the caller must already know that the path lies under the
    // folder. "C:\Windows\Fonts" below "C:\Windows" leaves "\Fonts" and gives
    // "%WindowsFolder%\Fonts"; the folder itself gives the bare constant.
    if (p.size() <= f.size())
        return constant;
    std::string below = p.substr(f.size());
    if (!IsPathSeparator(below.front()))
        below.insert(below.begin(), '\\');
    for (char& c : below)
        if (c == '/')
            c = '\\';
    return constant + below;
}

bool BeginsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && Latin1UpperCase(text.substr(0, prefix.size())) == Latin1UpperCase(prefix);
}

} // namespace

bool IsInWindowsOrSystemFolder(const std::string& folder, const std::string& windowsFolder,
                               const std::string& systemFolder) {
    // An empty Windows or System folder matches nothing instead of being compared.
    return (!windowsFolder.empty() && IsPathUnderFolder(folder, windowsFolder)) ||
           (!systemFolder.empty() && IsPathUnderFolder(folder, systemFolder));
}

std::string MapToFolderConstant(const std::string& folder, const std::string& windowsFolder,
                                const std::string& systemFolder) {
    // System is tried before Windows because it usually lies inside it: in the other order
    // "C:\Windows\System32\drivers" would become "%WindowsFolder%\System32\drivers".
    if (!systemFolder.empty() && IsPathUnderFolder(folder, systemFolder))
        return BelowFolder(folder, systemFolder, "%SystemFolder%");
    if (!windowsFolder.empty() && IsPathUnderFolder(folder, windowsFolder))
        return BelowFolder(folder, windowsFolder, "%WindowsFolder%");
    return folder;
}

// The pointer leads into m_records and can go stale as soon as AddRecord grows the vector.
CAFTPData* CAddFilesToProjectManager::FindRecord(const std::string& folder) {
    const auto found = m_recordOfKey.find(FolderKey(folder));
    return found == m_recordOfKey.end() ? nullptr : &m_records[found->second];
}

CAFTPData& CAddFilesToProjectManager::AddRecord(CAFTPData record) {
    // The index is taken before push_back, while size() is still the slot the record will fill,
    // and the key before the record is moved from. emplace keeps an existing key, so callers look
    // the folder up first.
    m_recordOfKey.emplace(FolderKey(record.folder), m_records.size());
    m_records.push_back(std::move(record));
    return m_records.back();
}

void CAddFilesToProjectManager::Initialize(const CObjectList<CSetupFileData>* list) {
    m_records.clear();
    m_recordOfKey.clear();
    if (!list)
        return;
    m_project.RefreshConstants();
    // The entries of one folder hold its name in the same words: the folder is expanded and
    // its record found once for each way the list words it.
    std::unordered_map<std::string_view, size_t> recordOfSource;
    for (const auto& entry : *list) {
        // The keys are views of the entries' own Source strings, so the list must stay unchanged
        // during the loop. The values are indexes, not pointers, because AddRecord may reallocate
        // m_records.
        auto [known, added] = recordOfSource.try_emplace(entry->Source, 0);
        if (added) {
            const std::string folder = WithoutTrailingSeparators(m_project.Expand(entry->Source));
            CAFTPData* found = FindRecord(folder);
            known->second = found ? size_t(found - m_records.data()) : m_records.size();
            if (!found)
                AddRecord({folder, std::string(), {}, std::string()});
        }
        CAFTPData* record = &m_records[known->second];
        // A repeated name changes nothing: with a.dll to X, b.dll to Y and a.dll to X again, the
        // folder's later files go to Y.
        if (record->names.insert(Latin1UpperCase(m_project.Expand(entry->FileName))).second) {
            record->destination = entry->Dest;
            record->runTimeFolder = entry->RTSource;
        }
    }
}

int CAddFilesToProjectManager::GetDestinationForSource(const std::string& path, std::string& destination,
                                                       std::string& runTimeFolder) {
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return 0;
    const std::string folder = WithoutTrailingSeparators(path.substr(0, slash + 1));
    const std::string name = Latin1UpperCase(path.substr(slash + 1));
    if (CAFTPData* record = FindRecord(folder)) {
        // The insert both tests and records the name, so asking twice for one path gives 0, then
        // 1. On 1 the caller's two strings are left alone.
        if (!record->names.insert(name).second)
            return 1;
        destination = record->destination;
        runTimeFolder = record->runTimeFolder;
        return 0;
    }
    CAFTPData record{folder, std::string(), {name}, std::string()};
    const std::string windows = m_project.WindowsFolder();
    const std::string system = m_project.SystemFolder();
    if (IsInWindowsOrSystemFolder(folder, windows, system))
        record.destination = MapToFolderConstant(folder, windows, system);
    else
        record.destination = m_project.DefaultDestination(folder, m_project.BaseFolder(m_nArchiveMode != 0), "%AppFolder%");
    record.runTimeFolder = m_nArchiveMode ? std::string(kArchiveMarker)
                                          : m_project.DefaultDestination(folder, m_project.BaseFolder(false), "%SourceDrive%");
    // The results are copied out before the record is moved into the map.
    destination = record.destination;
    runTimeFolder = record.runTimeFolder;
    AddRecord(std::move(record));
    return 0;
}

// Only the name goes; the record stays, so later files from this folder still follow its
// destination even when no names are left.
void CAddFilesToProjectManager::ForgetFile(const std::string& folder, const std::string& name) {
    // The folder as an entry holds it; the records know it expanded, as Initialize read it.
    if (CAFTPData* record = FindRecord(WithoutTrailingSeparators(m_project.Expand(folder))))
        record->names.erase(Latin1UpperCase(m_project.Expand(name)));
}

std::unique_ptr<CSetupFileData> MakeNewFileEntry(CAddFilesProject& project, const std::string& path,
                                                 const std::string& dest, const std::string& rtSource, int listKind) {
    CFileStatus status;
    if (!GetFileStatus(path, status))
        return nullptr;
    auto entry = std::make_unique<CSetupFileData>();
    // The path on disk is kept apart from entry->FullName, which may be rewritten below with a
    // project constant; the version, font and registration checks need the real path.
    const std::string full = status.m_szFullName.empty() ? path : status.m_szFullName;
    const size_t slash = full.find_last_of("\\/");
    entry->FullName = full;
    entry->Source = slash == std::string::npos ? std::string() : WithoutTrailingSeparators(full.substr(0, slash + 1));
    entry->FileName = slash == std::string::npos ? full : full.substr(slash + 1);
    // Only the last dot counts: "data.tar.gz" gives "gz", and a name without a dot gives an empty
    // extension.
    const size_t dot = entry->FileName.rfind('.');
    entry->Ext = dot == std::string::npos ? std::string() : AsciiLowerCase(entry->FileName.substr(dot + 1));
    // The vitals are read while Source and FullName still hold the path on disk, before Contract
    // rewrites them.
    project.ReadFileVitals(*entry);
    if (const std::string stored = project.Contract(entry->Source); stored != entry->Source) {
        entry->Source = stored;
        entry->FullName = JoinFolderAndName(stored, entry->FileName);
    }
    entry->Dest = dest;
    entry->RTSource = rtSource;
    if (listKind == 1)
        entry->Compress = 0;
    entry->Overwrite = 1;

    if (BeginsWithNoCase(entry->Dest, "%WindowsFolder%")) {
        entry->Shared = 1;
        entry->Protect = 1;
    } else if (BeginsWithNoCase(entry->Dest, "%SystemFolder%") || BeginsWithNoCase(entry->Dest, "%FontsFolder%")) {
        entry->Shared = 1;
        entry->SupInUse = 1;
        entry->Protect = 1;
    }
    const CPreferences& prefs = project.Preferences();
    if (project.ShouldCreateShortcut(entry->Ext)) {
        entry->SCAppFld = 1;
        CQNGetFileVersionInfo version;
        // The first non-empty text wins: product name, file description, then the file name
        // without its extension.
        std::string description = version.GetVersionString(full, "ProductName");
        if (description.empty())
            description = version.GetVersionString(full, "FileDescription");
        if (description.empty())
            description = dot == std::string::npos ? entry->FileName : entry->FileName.substr(0, dot);
        entry->SCDesc = description.substr(0, 260);
    }
    if (prefs.RegisterTTF && AsciiEqualNoCase(entry->Ext, "ttf")) {
        const std::string font = GetTrueTypeFontName(full);
        // "Unknown" counts as no font name, and the entry then keeps its destination and is not
        // registered as a font.
        if (font != "Unknown") {
            entry->RegTTF = 1;
            entry->TTFName = font;
            entry->Dest = "%FontsFolder%";
        }
    }
    if (prefs.ScanDLL && (AsciiEqualNoCase(entry->Ext, "ocx") || AsciiEqualNoCase(entry->Ext, "dll"))) {
        uint32_t error = 0;
        entry->RegOCX = IsSelfRegisteringFile(full, error, {}) ? 1 : 0;
    }
    return entry;
}
