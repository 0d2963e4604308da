// The designer's own settings, as opposed to the project's: how files are added, where
// temporary, output and project files go, how builds start, the default code-signing
// settings, auto-save and undo, start-up, default languages of new projects, update checks,
// GUI themes, script-editor switches and spell checking. Stored in "Preferences.xml" in the
// folder that the application profile's entry "Preferences"/"FolderLocation" names.
#pragma once

#include "builder/config/BuildConfig.h"
#include "builder/config/CodeSigningSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class CQNXMLDocument;
class CXMLOutput;
template <class R> class CFieldTable;

// Julian day number of a date (1 January 2000 gives 2451545).
int DateToJulianDay(int month, int day, int year);
int GetTodayJulianDay();
// The system's temporary folder without final separators.
std::string GetSystemTempFolder();

class CPreferences {
public:
    static constexpr const char* FILE_NAME = "Preferences.xml";
    static constexpr const char* PROFILE_SECTION = "Preferences";
    static constexpr const char* PROFILE_FOLDER_ENTRY = "FolderLocation";

    // Empty strings and lists and the few values the constructor fixes; everything else comes
    // from SetDefaults, which Load applies first.
    CPreferences();
    // Saves the last state, so that it is kept at exit.
    virtual ~CPreferences();
    CPreferences(const CPreferences&) = delete;
    CPreferences& operator=(const CPreferences&) = delete;

    // AddingFiles
    std::string CreateSCExtensions;
    int32_t RegisterTTF = 0;
    int32_t ScanDLL = 0;
    // 0 a folder reference, 1 its files, 2 ask.
    int32_t DropFolderMode = 0;
    // 0 always move the destination with the source, 1 never, 2 ask.
    int32_t FileDestinationOption = 0;
    std::string VersionFileExtensions;
    int32_t SaveFileTimeStatInfo = 0;
    int32_t SaveFileVersionInfo = 0;
    std::vector<std::string> IgnoreDLLs;
    // Folders
    std::string TempFilesFolder;
    std::string OutputFolder;
    std::string ProjectsFolder;
    std::string PreferencesXMLLocation;
    std::string AdditionalThemesFolder;
    // Build
    int32_t BuildConfirm = 0;
    int32_t OpenFolderAfterBuild = 0;
    int32_t BuildWithWizard = 0;
    uint8_t ReportStatusDuringBuild = 1;
    std::string ExcludeFonts;
    int32_t SupressResourceStampError = 0;
    // CodeSigning: the defaults of new build configurations.
    CCodeSigningSettings CodeSigning;
    // Documents
    int32_t AutoSaveInterval = 0;
    int32_t AutoSavePurgeLevel = 0;
    int32_t AutoSaveEnabled = 0;
    int32_t UndoRedoLevels = 0;
    // The most memory the project's undo history may hold, in MiB; 0 or less sets no cap.
    int32_t UndoMemoryLimitMB = 0;
    int32_t ShowProjWizard = 0;
    // StartupOptions: 0 the start-up dialog, 1 the most recent project, 2 a new project.
    int32_t StartupOption = 0;
    // Languages of new projects.
    std::string DefaultLang;
    std::vector<std::string> Languages;
    // Updates
    int32_t Frequency = 0;
    int32_t HideInterface = 0;
    int32_t UpdateEnabled = 0;
    uint32_t JulianLastUpdateDate = 0;
    // GUI
    uint32_t MissingFile = 0;
    int32_t GUIPaintTheme = 0;
    int32_t DockingPaneTheme = 0;
    int32_t TaskPanelTheme = 0;
    uint32_t TaskPanelAnimation = 0;
    int32_t DoubleClickEditsAction = 1;
    int32_t AutoSyntaxCheck = 0;
    int32_t ConfirmScriptCancel = 0;
    // SpellChecker
    std::vector<std::string> Dictionaries;
    std::vector<std::string> CustDictionaries;
    std::string LastCustDict;
    int32_t AlwaysSuggestCorrections = 0;
    int32_t SuggestFromMainDictionariesOnly = 0;
    int32_t IgnoreWordsInUppercase = 0;
    int32_t IgnoreWordsWithNumbers = 0;
    int32_t IgnoreInternetAddresses = 0;
    int32_t CapitalizeSentences = 0;
    // (root)
    int32_t NoUPX = 0;

    // Every member to its default. Reads the preferences folder from the profile and writes
    // it back there at once.
    void SetDefaults();
    // The preferences folder (created when missing) followed by "Preferences.xml"; empty
    // while the record has no folder.
    std::string GetPreferencesFilePath();
    // Reads the file over the defaults. A missing file is created with the defaults. A file
    // that cannot be read or is no XML document is copied aside first (the user is told
    // where); when no copy can be made it is left alone and not overwritten.
    bool Load();
    // Writes the file; false when it could not be written or the record has no folder.
    bool Save();

    // What new build configurations take from these preferences: the output folder and the
    // code-signing settings, with the design environment's own version.
    CBuildConfigDefaults GetBuildConfigDefaults(const std::string& programVersion) const;

    // The excluded font names, split at "," and trimmed, without duplicates.
    void GetExcludedFonts(std::vector<std::string>& fonts) const;
    std::string GetIgnoredDLLsText() const;
    void SetIgnoredDLLsText(const std::string& text);

    // What the last Load found in an older code-signing form, for the document's notices.
    const CCodeSigningNotices& GetCodeSigningNotices() const { return m_codeSigningNotices; }
    // The copy of a broken preferences file that the last Load kept, or empty.
    const std::string& GetBackupPath() const { return m_backupPath; }

private:
    bool ReadDocument(CQNXMLDocument& doc);
    // The file's layout, for both directions.
    static const CFieldTable<CPreferences>& Fields();
    void WriteLanguages(CXMLOutput out) const;
    void ReadLanguages(CQNXMLDocument& doc);
    void WriteDictionaries(CXMLOutput out) const;
    void ReadDictionaries(CQNXMLDocument& doc);
    bool KeepBrokenFile(const std::string& path);
    // A file that cannot be read, or holds no preferences: kept as a copy, then the defaults
    // are saved in its place; why opens the notice.
    void ReplaceUnusableFile(const std::string& path, const std::string& why);

    CCodeSigningNotices m_codeSigningNotices;
    std::string m_backupPath;
    // A broken file is waiting for its copy; no save may replace it before.
    std::string m_brokenFile;
};
