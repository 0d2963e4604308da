// The one project document. It owns every list and record of the open project and the
// program-wide managers that views and dialogs share; "New" and "Open" empty and refill the
// same object. It runs without any window: its message boxes go through the prompt interface,
// so an unattended build and the tests drive it headless.
#pragma once

#include "actions/ActionPluginManager.h"
#include "actions/ActionTemplateManager.h"
#include "builder/config/BuildConfigManager.h"
#include "builder/config/BuildConfigProject.h"
#include "builder/config/BuildConfigTransactionManager.h"
#include "files/VRKFilterManager.h"
#include "importers/ProjectImportManager.h"
#include "model/base/BuiltInConstExpander.h"
#include "model/base/DTSessionVarMgr.h"
#include "model/DuringInstallingScreenData.h"
#include "model/FontManager.h"
#include "model/ProjectData.h"
#include "model/SetupFileData.h"
#include "model/document/FileVitals.h"
#include "model/document/KeptFileEntries.h"
#include "model/document/VRKXMLDocumentSerializer.h"
#include "model/document/Undo.h"
#include "model/UninstallData.h"
#include "model/base/VRKLanguageMap.h"
#include "model/base/VRKLanguageMapManager.h"
#include "model/VRK7RuntimeModuleManager.h"
#include "model/VRKPackage.h"
#include "model/VRKThemeManager.h"
#include "platform/ObjectList.h"
#include "platform/SaveTarget.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"
#include "settings/GlobalIncludeLuaFile.h"
#include "settings/Preferences.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CArchive;
class CQNXMLDocument;
class CBuildConfig;
class CSessionVariableManager;
class CVRKDocSerializeData;

// What the application tells the document about the run: set by the program at start.
struct CDesignRunState {
    bool unattendedBuild = false;     // started with the build switch; no questions are asked
    bool unattendedToStdout = false;  // an unattended build reports on standard output
    int exitCode = 0;                 // -4 when an unattended build cannot open its project
    std::string openFailure;          // why it could not, on one line
    bool scriptCheckPending = false;  // a converted older project awaits the script check
    std::string constantsFile;        // an unattended build's constants file ("/CONST:"), or empty
};

// The text after the last ".", lower case; empty without one.
std::string GetFileExtensionLower(const std::string& fileName);
// Splits TEXT at every DELIMITER: each part before a delimiter trimmed of white space (empty
// parts kept), the last part as it stands; an empty text gives none.
void SplitString(const std::string& text, char delimiter, std::vector<std::string>& list);
// A display name for a file: its version resource's ProductName, else FileDescription, else
// the file name without extension; at most 260 characters.
std::string GetFileVersionStrings(const std::string& path);

class CProjectFolderMove;

class CDesignDoc : public CUndo, public CScreenProject, public CThemedProject, public CBuildConfigProject {
public:
    static constexpr const char* kProjectExtension = "vrk";
    static constexpr int kUndoLevels = 25;
    static constexpr size_t kUndoGrowth = 32768;

    // Builds the document, makes it the current document and loads the program-wide
    // managers from the program's data files. A missing data file is reported by its
    // manager and leaves it empty; construction never fails.
    explicit CDesignDoc(CDesignRunState* runState = nullptr);
    ~CDesignDoc() override;
    CDesignDoc(const CDesignDoc&) = delete;
    CDesignDoc& operator=(const CDesignDoc&) = delete;

    // The document of the program, or null before one is built.
    static CDesignDoc* GetCurrent();

    // Framework state: path name, modified flag.
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);
    // The name the window and the save question give the project: its file name without the
    // extension, "Untitled" while it has no file.
    std::string GetTitle() const;
    // Called after the path name or the modified flag was set (the window's title follows them).
    void SetStateObserver(std::function<void()> observer) { m_stateObserver = std::move(observer); }
    // Before a modified project is closed or replaced: "Save changes to <path>?" (Yes, No,
    // Cancel); Yes saves it, through Save As while it has no file. False when the user cancels
    // or the save fails, so the project stays open.
    bool SaveModified();
    // Whether the current undo state is the one the project was last opened, made or saved in.
    bool IsAtSavedState() const { return CurrentStateId() == m_savedStateId; }

    bool OnNewDocument();
    // Opens a project file into the document. A file that cannot be read leaves an empty
    // document without a path name, so nothing can be saved over the unreadable file.
    bool OnOpenDocument(const std::string& path);
    // Saves the project to PATH. The project's own file (PATH is its path name) is replaced only
    // while it is the file the project was opened from or last saved to: a file changed,
    // replaced or gone since (another window's save, another program's), or a folder moved with
    // another (or a link to one) at its name, is a question whose default, No, writes nothing.
    // Without a window (an unattended run) the default answers, so nothing is written and the
    // question is the log's line.
    bool OnSaveDocument(const std::string& path);
    // Save (a path given) and Save As (no path: the chooser picks one); replace makes the
    // chosen path the document's path name. A project saved into another folder keeps naming
    // the files of its old folder (see CProjectFolderMove); when it becomes the document there,
    // its texts change the same way and its undo history starts afresh, since earlier states
    // name the old folder through a constant that now stands for the new one.
    bool DoSave(const std::string& path, bool replace = true);
    void DeleteContents();
    // The binary form of the whole project: undo snapshots and the build's copy.
    void Serialize(CArchive& ar);

    // A new project's records with their defaults and a fresh undo history: the preferences'
    // languages, a "Default" configuration, uninstall settings, variables, includes, the
    // default screens and the project information.
    void InitNewProject();
    void SetNewProjectInformation();
    // The screens named by the program's default screens file; a missing or broken file is
    // reported and leaves the project without screens.
    void AddDefaultScreens();
    // The ScreenName children of the group at the child position, each the gallery's
    // "<name>/<name>.dat"; a file that cannot be used adds nothing and says nothing.
    void AddDefaultScreenGroup(CQNXMLDocument& doc, const std::string& group, CObjectList<CVRKScreenBase>& list);
    static void KeepFirstEntryOnly(CObjectList<CVRKScreenBase>& list);
    // The project languages: the language map's entries that the preferences name, in map order.
    void InitDefaultLanguages();
    // Gives the project at least one language (English, United States) and one default, and
    // refreshes each language from the map, keeping its default flag and its own message file.
    void ValidateLanguages();
    // One message table per project language for every screen and package.
    void SyncLanguages();
    CVRKLanguageMap* GetDefaultLanguage() const;
    // Adds the screen of a screen data file (root VRK7ScreenData) to LIST, named uniquely in it
    // ("Welcome 2"), with the file's title as template and a message table per project
    // language. False, nothing added, for a file that cannot be used.
    bool LoadScreenDataFile(CObjectList<CVRKScreenBase>* list, const std::string& path, bool whileInstalling);
    // The copy a preview runs on, made through the archive form so the screen itself is never
    // touched: constants expanded, the project theme applied, the current language (else the
    // copy's first, else English) selected. Its style images are left to the preview that shows
    // it, which loads them for every screen it shows. Throws CArchiveException when the copy
    // cannot be made.
    std::unique_ptr<CVRKScreenBase> MakePreviewCopy(CVRKScreenBase& screen);
    // What the main window does when a new project wants its autosave timer (minutes).
    void SetAutoSaveTimerRequest(std::function<void(int)> request) { m_autoSaveTimer = std::move(request); }
    bool LoadProjectFile(const std::string& path);
    // Writes the project to a path; in another folder than the project's own, every text that
    // names the project's folder through its constant names it again where the copy lies.
    // With EXPECTED, it replaces only the file EXPECTED describes (see vrk::CAtomicFile::Open);
    // WRITTEN (when given) then describes the file written.
    bool SaveProjectFile(const std::string& path, bool clearModified, const vrk::CSavedFile* expected = nullptr,
                         vrk::CSavedFile* written = nullptr);
    // Writes the project to a path with no message and no change of flags.
    bool WriteProjectFileCopy(const std::string& path);
    // Writes a dated copy into the "Autosave" folder beside the project, purging old copies. Not
    // while the project's file is gone or its folder is another one than it was opened from or
    // last saved to: the copies would go, and old ones be purged, in a folder that is not the
    // project's; it says so and writes nothing.
    bool AutoSave();
    void InitProgramPaths();
    // When a converted older project awaits it, checks its scripts for Lua 5.0 table loops and
    // writes the HTML report beside the project; returns the report's path for the main window
    // to open, empty when nothing was written. The pending flag is cleared either way.
    std::string RunPendingScriptCheck();
    // The project's parts as the project file reads and writes them.
    CVRKDocSerializeData GetSerializeData();

    // The save-as chooser: gets the proposed full path (folder and "Untitled.vrk") and returns
    // the chosen path, or empty for Cancel. Without one, Save As cannot choose and fails.
    using SaveAsChooser = std::function<std::string(const std::string& proposed, bool replace)>;
    void SetSaveAsChooser(SaveAsChooser chooser) { m_saveAsChooser = std::move(chooser); }
    // The local time used for autosave names (tests fix it).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    // The project's parts.
    CObjectList<CSetupFileData> m_ArchiveFiles;
    CObjectList<CSetupFileData> m_ExternalFiles;
    CProjectData m_ProjectData;
    CObjectList<CVRKScreenBase> m_BeforeInstallingScreens;
    CDuringInstallingScreenData m_DuringInstallingScreens;
    CObjectList<CVRKScreenBase> m_AfterInstallingScreens;
    CObjectList<CVRKPackage> m_Packages;
    CUninstallData m_UninstallData;
    CDTSessionVarMgr m_SessionVarMgr;
    CGlobalIncludeLuaFileManager m_GlobalIncludes;
    CBuildConfigManager m_BuildConfigMgr;
    // Renames and removals of configurations waiting for the Build Settings sheet's OK.
    CBuildConfigTransactionManager m_BuildConfigTransactions;
    CObjectList<CVRKLanguageMap> m_Languages;
    CFontManager m_Fonts;

    // Program-wide managers, loaded once.
    CVRKLanguageMapManager m_LanguageMap;
    CBuiltInConstExpander m_BuiltInConstants;
    CVRKThemeManager m_Themes;
    CPreferences m_Preferences;
    CActionTemplateManager m_ActionTemplates;
    CVRKHelpTopicDisplayer m_HelpTopics;
    CActionPluginManager m_ActionPlugins{2};
    CProjectImportManager m_Importers;
    // Constructed empty: nothing loads the runtime module descriptions.
    CVRK7RuntimeModuleManager m_RuntimeModules;
    CVRKFilterManager m_Filters;

    int m_nStartupPending = 1;
    std::string m_strProgramFolder;
    std::string m_strWindowsFolder;
    std::string m_strSystemFolder;
    std::string m_strProgramVersion;
    int m_nBuildRunning = 0;
    // Set while a foreign project is being imported into a new project: Save and Redo are off.
    int m_nImporting = 0;
    CVRKLanguageMap m_CurrentLanguage;
    std::string m_strCurrentFilter;
    int m_nFilterOn = 0;
    std::vector<std::string> m_GlobalVariableNames;
    int m_ScreensDlgState[4] = {-1, -1, -1, -1};
    // Which nodes of the file Conditions page's OS tree were expanded when it last closed, so
    // that the next one opens the same way (one byte per node, as the tree gives them).
    std::vector<uint8_t> m_OSTreeExpandedStates;
    std::string m_strLastChosenAction;
    std::string m_strActiveBuildConfig;
    int m_nScriptCheckPending = 0;
    int m_nRetiredSigningToolNotice = 0;
    int m_nSigningSettingsNotice = 0;
    // A certificate password of an older file could not be moved to the private store.
    int m_nPasswordNotKeptNotice = 0;
    // The project file held a certificate password that was moved to the private store.
    int m_nPasswordMovedNotice = 0;
    int m_nNoticesShown = 0;

    // What the screens ask of the open project.
    std::string ExpandVariables(const std::string& text) const override;
    void SetSessionVariable(const std::string& name, const std::string& value, int kind) override;
    // The version that saved the project being read: the project data is read first.
    std::string GetFileVersion() const override { return m_ProjectData.ProjFileSavedVer; }
    bool IsBuildRunning() const override { return m_nBuildRunning != 0; }
    bool IsKnownLanguage(const CVRKLanguageMap& language) const override;
    bool IsAllUsersShortcuts() const override { return m_ProjectData.UserProfile == 1; }
    std::string GetTempFilesFolder() const override { return m_Preferences.TempFilesFolder; }
    std::string ResolveThemeFile(const std::string& name, bool overrides) const override {
        return m_Themes.ResolveThemeFile(name, overrides);
    }

    // The name lists of the archive and external files, primer files, global include scripts,
    // dependency modules and action plug-ins follow a renamed or removed configuration.
    void RenameBuildConfiguration(const std::string& oldName, const std::string& newName) override;
    void RemoveBuildConfiguration(const std::string& name) override;

    // What the theme manager asks of the open project.
    std::string GetProjectTheme() const override { return m_ProjectData.ProjectTheme; }
    void SetProjectTheme(const std::string& name) override { m_ProjectData.ProjectTheme = name; }
    std::vector<CVRKScreenBase*> GetThemedScreens() override;

    // Makes the records that ask for preferences (file entry writer options, new build
    // configurations' defaults, the open project's path) ask this document: at start and
    // again whenever the preferences change.
    void InstallPreferenceSources();

    // Empties LIST (the document's own constants when null) and fills it with the design-time
    // constants of CONFIGURATION (when null: the active configuration, else the first) and then
    // the built-in constants of the machine, the project and the clock, names with their "#".
    void SetBuiltInConstants(const CBuildConfig* configuration = nullptr, CSessionVariableManager* list = nullptr);
    // A path of the project as this machine opens or shows it: the constants as
    // SetBuiltInConstants last left them, then the session variables expanded, every "\" a "/".
    // Every file and folder the window opens, reads or shows goes through it.
    std::string ExpandDesignTimePath(const std::string& path) const;
    // Re-reads an entry's size, attributes, times and, for the preference's version file
    // extensions, its version numbers from disk (the source folder of a folder reference),
    // with constants expanded in the path. False, the entry unchanged, when it is not found.
    bool UpdateFileVitals(CSetupFileData& entry);
    // UpdateFileVitals with the built-in constants as SetBuiltInConstants last left them, so that
    // many entries can be read after one SetBuiltInConstants; safe to call from several threads
    // at once for different entries while nothing changes the document.
    bool ReadFileVitals(CSetupFileData& entry) const;
    // The same in three steps, for reading many files on other threads: where the entry's state
    // is read from (constants as SetBuiltInConstants last left them), the read itself, which
    // touches neither the document nor the entry, and the result written into the entry (false,
    // the entry unchanged, when the file was not found).
    CFileVitalsSource FileVitalsSource(const CSetupFileData& entry) const;
    // The sources of many entries, worked out on up to THREADS threads.
    std::vector<CFileVitalsSource> FileVitalsSources(const std::vector<CSetupFileData*>& entries, int threads) const;
    static CFileVitals ReadFileVitalsAt(const CFileVitalsSource& source);
    static bool ApplyFileVitals(CSetupFileData& entry, const CFileVitals& vitals);
    // The destination VARIABLE for a file in folder PATH found below the base FOLDER: the
    // variable, then the part of the path below the folder in the target's "\" form. A path
    // equal to the folder or outside it gives the variable alone.
    static std::string GetDefaultDestination(const std::string& path, const std::string& folder,
                                             const std::string& variable);
    // Counts of files and folder references of both file lists and the files' total size.
    void GetFileStatistics(double& files, double& folderReferences, double& totalSize) const;
    uint64_t GetTotalFileSize() const;
    // The external base folder for 1, else the archive one.
    std::string GetBaseFolder(int which) const;
    // The files' destinations, each once, then the folder variables offered as destinations.
    void GetDestinationFolders(std::vector<std::string>& list) const;
    void GetFileDescriptions(std::vector<std::string>& list) const;
    // "Dest\FileName" of each entry of the archive or the external list, each once.
    void GetInstalledFilePaths(std::vector<std::string>& list, bool archive) const;
    // The current filter's verdict when it exists and is on; else true.
    bool PassesFileFilter(const CSetupFileData& entry) const;
    bool IsInWindowsOrSystemFolder(const std::string& path) const;
    // A path below the System folder, else below the Windows folder, with that folder written
    // as its variable; any other path unchanged.
    std::string MapToFolderConstant(const std::string& path) const;
    // Whether files of the extension get a shortcut when added (preference CreateSCExtensions).
    bool ShouldCreateShortcut(const std::string& extension) const;
    // 0 when the path is usable, else 1 empty, 2 one character, 3 malformed, 4 missing,
    // 5 invalid characters, with the message to show. A path naming a built-in constant or a
    // session variable (each when allowed) passes at once. The form check takes full paths of
    // the Windows target and of this machine ("/...").
    int ValidateFilePath(const std::string& path, bool allowConstants, bool mustExist, bool allowVariables,
                         bool checkForm, std::string& message) const;
    void GetSessionVariableNames(std::vector<std::string>& list) const;
    void GetBuiltInConstantNames(std::vector<std::string>& list) const;
    // The session variable names, then the constant names.
    void GetAllVariableNames(std::vector<std::string>& list) const;
    // The script engine's global names from the program's "_globalvars.xml", read on first
    // use; a missing file gives none and is tried again on the next call.
    void GetGlobalVariables(std::vector<std::string>& list);

    // What the program told the document about this run.
    const CDesignRunState& GetRunState() const { return *m_runState; }

    // The ProductVersion of the last project file read.
    const std::string& GetLoadedProductVersion() const { return m_strLoadedProductVersion; }
    // What the last project file read could not keep or read in full, a line each (see
    // CVRKXMLDocumentSerializer::GetProblems); shown when it was read, kept for the build log.
    const std::vector<std::string>& GetLoadProblems() const { return m_loadProblems; }

protected:
    void SerializeState(CArchive& ar) override;
    // Keeps the file entries aside for the state about to be read (see CKeptFileEntries).
    void DeleteState() override;
    size_t GetUndoMemoryLimit() const override {
        return m_Preferences.UndoMemoryLimitMB > 0 ? size_t(m_Preferences.UndoMemoryLimitMB) << 20 : 0;
    }

private:
    // OnSaveDocument; WRITTEN then describes the file written.
    bool SaveDocumentFile(const std::string& path, vrk::CSavedFile& written);
    // Whether the save to PATH may go ahead, and what it may replace there (EXPECTED): the
    // project's own file as it was opened or last saved, or after the user's Yes to the question
    // about its change, what stands there now; another path is a Save As, whose chooser asked
    // about a file there.
    bool ConfirmReplaceOwnFile(const std::string& path, std::optional<vrk::CSavedFile>& expected) const;
    // The project's texts in memory as they are in a copy saved at PATH (see CProjectFolderMove).
    void MoveProjectFolderTo(const std::string& path);
    void LoadManagers();
    void LoadFilters();
    void ApplyVersionFixups();
    // The archive items after the version header, in stream order.
    void SerializeItems(CArchive& ar);
    void ShowCodeSigningNotices();
    // The notices about moved and lost certificate passwords; an unattended run logs them.
    void ShowPasswordNotices();
    // A message box, or in an unattended run a "Warning:" line of its log; icon is an MB_ICON.
    void Notify(const std::string& text, const std::string& caption, unsigned icon);
    // A project that cannot be opened: its error box, or the unattended build's -4 with the
    // reason kept in the run state for the build's front end to report.
    void ReportLoadFailure(const std::string& path, const std::string& text);
    void ShowLoadProblems(const std::string& path);
    // Names the texts a save wrote with control characters other XML tools refuse.
    void ShowControlCharacterPlaces(const std::vector<std::string>& places);
    void RaiseCodeSigningNotices(const CCodeSigningNotices& notices);

    CScreenProject* m_previousScreenProject = nullptr;
    CBuildConfigProject* m_previousBuildConfigProject = nullptr;
    CBuildConfigDefaults m_previousBuildConfigDefaults = CBuildConfigDefaults::Current();
    CDesignRunState m_ownRunState;
    CDesignRunState* m_runState;
    std::string m_strPathName;
    // The file at the path name as it was opened or last saved (its identity, times and folder);
    // none for a project that was never saved (its first save is a Save As).
    std::optional<vrk::CSavedFile> m_savedFile;
    std::function<void()> m_stateObserver;
    uint64_t m_savedStateId = 0;
    bool m_bModified = false;
    std::string m_strLoadedProductVersion;
    // The project file's text form as read, kept by every save, Save As and autosave: a UTF-8
    // project stays UTF-8. Only a load or a new project sets it; clearing the contents (for an
    // undo step or a folder move) leaves it.
    CVRKXMLDocumentSerializer::TextForm m_projectTextForm;
    std::vector<std::string> m_loadProblems;
    SaveAsChooser m_saveAsChooser;
    std::function<std::time_t()> m_clock;
    std::function<void(int)> m_autoSaveTimer;
    // While the state is read back for a move into another folder: each text read passes it.
    const CProjectFolderMove* m_loadingFolderMove = nullptr;
    // Between emptying the document for an undo step and reading the step's state: the file
    // entries of the state left, which the read takes back where they are unchanged.
    CKeptFileEntries m_keptEntries;
};
