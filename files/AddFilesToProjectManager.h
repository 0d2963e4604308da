// The add-files map of one file list: for every source folder the list holds, the names already
// listed from it and where new files of that folder go (destination and run-time folder). New
// files from a known folder follow the files already there; files from a new folder go below
// the list's base folder; a name already listed for its folder is refused.
#pragma once

#include "platform/ObjectList.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CPreferences;
class CSetupFileData;

// What the map and the new entries ask of the open project.
class CAddFilesProject {
public:
    virtual ~CAddFilesProject() = default;
    // Refreshes the design-time constants.
    virtual void RefreshConstants() = 0;
    // Session variables and design-time constants expanded.
    virtual std::string Expand(const std::string& text) const = 0;
    // A path of this machine as the project stores it: through "#PROJECTFILEDIR#" or
    // "#VRKDIR#" when it lies in the project's or the program's folder.
    virtual std::string Contract(const std::string& path) const = 0;
    // The target system's Windows and System folders as this machine names them.
    virtual std::string WindowsFolder() const = 0;
    virtual std::string SystemFolder() const = 0;
    // The base folder of the archive list or of the external list.
    virtual std::string BaseFolder(bool archive) const = 0;
    // The constant, then the folder's path below the base folder ("%AppFolder%\bin").
    virtual std::string DefaultDestination(const std::string& folder, const std::string& base,
                                           const std::string& constant) const = 0;
    // Re-reads the entry's size, times, attributes and version; false when the file is gone.
    virtual bool ReadFileVitals(CSetupFileData& entry) = 0;
    virtual const CPreferences& Preferences() const = 0;
    // Whether a newly added file of this extension (without its dot) gets a shortcut.
    virtual bool ShouldCreateShortcut(const std::string& extension) const = 0;
};

// One source folder of the list.
struct CAFTPData {
    std::string folder;
    std::string runTimeFolder;
    std::unordered_set<std::string> names; // upper-cased, session variables expanded
    std::string destination;
};

class CAddFilesToProjectManager {
public:
    explicit CAddFilesToProjectManager(CAddFilesProject& project) : m_project(project) {}

    // 1 for the archive list (run-time folder the archive marker), 0 for the external list.
    int m_nArchiveMode = 1;

    // Learns the folders of the list (none: forgets everything); the last entry of each
    // folder with a new name decides where later files of that folder go.
    void Initialize(const CObjectList<CSetupFileData>* list);
    // 1 when the file (a path with "\" or "/") is already listed; else 0 with the destination
    // and run-time folder filled in and the name recorded. A path without a folder gives 0
    // and leaves both as they are.
    int GetDestinationForSource(const std::string& path, std::string& destination, std::string& runTimeFolder);
    // Forgets a name of a folder, both as an entry holds them (after an entry was renamed or
    // moved).
    void ForgetFile(const std::string& folder, const std::string& name);

    const std::vector<CAFTPData>& Records() const { return m_records; }

private:
    CAFTPData* FindRecord(const std::string& folder);
    CAFTPData& AddRecord(CAFTPData record);

    CAddFilesProject& m_project;
    // The records in the order their folders were met, and each by its folder's key: a list of
    // many files in many folders is learnt, and each new file looked up, without a search.
    std::vector<CAFTPData> m_records;
    std::unordered_map<std::string, size_t> m_recordOfKey;
};

// Whether the folder is the Windows or System folder or lies below either.
bool IsInWindowsOrSystemFolder(const std::string& folder, const std::string& windowsFolder,
                               const std::string& systemFolder);
// A folder below the System folder as "%SystemFolder%" and its path below, one below the
// Windows folder as "%WindowsFolder%" and its path below; any other folder unchanged.
std::string MapToFolderConstant(const std::string& folder, const std::string& windowsFolder,
                                const std::string& systemFolder);

// A new entry for the file at PATH going to DEST with the run-time folder RT_SOURCE in list
// LIST_KIND (0 archive, 1 external), with the settings new files get from their destination,
// extension and the preferences (shared system files, Start-menu shortcut, font registration,
// self-registration); none when the file cannot be read. Its folder is stored as the project
// stores paths (CAddFilesProject::Contract).
std::unique_ptr<CSetupFileData> MakeNewFileEntry(CAddFilesProject& project, const std::string& path,
                                                 const std::string& dest, const std::string& rtSource, int listKind);
