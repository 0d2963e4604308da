// The build engine: one object performs one build of the open project under one build
// configuration. It holds its own copy of the project (the build copy, loaded from the
// document's archive form at the start of the build), the warning and error counters and the
// buffered log. Every line, warning, error, progress step, message pump and cancel check of a
// build goes through its reporting operations; the front ends (design window, unattended run,
// publish wizard) override only those. The steps of the build are its other virtual operations.
#pragma once

#include "builder/BuildArchive.h"
#include "builder/BuildReporter.h"
#include "builder/TargetNames.h"
#include "builder/config/BuildConfigManager.h"
#include "common/QNTTFManager.h"
#include "model/DuringInstallingScreenData.h"
#include "model/ImageInfo.h"
#include "model/ProjectData.h"
#include "model/SetupFileData.h"
#include "model/UninstallData.h"
#include "model/VRKPackage.h"
#include "model/base/BuiltInConstExpander.h"
#include "model/base/DTSessionVarMgr.h"
#include "model/base/VRKLanguageFile.h"
#include "model/base/VRKLanguageMap.h"
#include "platform/ObjectList.h"
#include "platform/PrivateFolder.h"
#include "screens/VRKScreenBase.h"
#include "settings/GlobalIncludeLuaFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

class CBuildConfig;
class CDesignDoc;
class CSetupArchive;
class CVRK7BuildSettings;

class CSetupBuilderBase : public CBuildReporter {
public:
    // Error and warning numbers of the build itself; each step lists its own.
    enum : int {
        kErrCancelled = 1000,
        kErrInvalidPointer = 1010,
        kErrTempFolder = 1030,
        kErrBuildCopy = 1031,
        kErrNoResources = 1032,
        kErrScriptInclude = 1022,
        kErrConstantsFile = 1023,
        kErrOutputFolder = 1024,
        kErrSetupFileName = 1025,
        kErrNoUnattendedConstants = 1026,
        kErrUnattendedConstants = 1027,
        kErrPreBuildProgram = 2001,
        kErrPostBuildProgram = 2002,
        kErrNoLanguages = 2040,
        kErrArchiveFileMissing = 2051,
        kErrExternalFileMissing = 2052,
        kErrUnsafeTargetName = 2059,
        kErrScript = 3100,
        kWarnDuplicateFile = 7500,
        kWarnNotRegularFile = 7501,
        kWarnLongTargetPath = 7502,
        kWarnNoDestination = 7503,
        kWarnVersionDamaged = 7504,
        kWarnNoOperatingSystem = 7600,
        kErrOpenArchive = 3012,
        kErrArchiveSize = 3021,
        kErrSizeBeforeSigning = 3023,
        kWarnSizeBeforeSigning = 7005,
        kWarnOver2GB = 7300,
    };
    static constexpr const char* kCancelledText = "Build cancelled by user";
    static constexpr const char* kInvalidPointerText = "Error invalide internal pointer";
    // The build works in the first "<temporary folder>/_qn_vk_build_<n>" that it can make
    // itself (never one that was there), open to its user alone.
    static constexpr const char* kBuildFolderStem = "_qn_vk_build";
    // An unsegmented setup above this size gets warning 7300.
    static constexpr uint64_t kLargeSetupSize = 2147483648ull;

    // DOCUMENT is the open project the build copies; null means the current document.
    explicit CSetupBuilderBase(bool liveOutput, CDesignDoc* document = nullptr);
    // Deletes the temporary build folder with what is left in it and empties the build copy.
    ~CSetupBuilderBase() override;
    CSetupBuilderBase(const CSetupBuilderBase&) = delete;
    CSetupBuilderBase& operator=(const CSetupBuilderBase&) = delete;

    // Reporting operations: the front ends override these.
    void OutputLine(const std::string& line) override;
    // Counts the report, then writes "Warning %d: %s" / "Error %d: %s" through OutputLine.
    void ReportWarning(const std::string& text, int number) override;
    void ReportError(const std::string& text, int number) override;
    int IsCancelled() override;
    void PumpMessages() override;
    virtual void BeginProgress(int range);
    virtual void StepProgress();
    // The summary lines of a successful build pass through here.
    virtual void OutputResult(const std::string& line);
    // Logs the new segment and adds its file name to the created setup files.
    virtual void ReportSegmentCreated(const std::string& fileName);
    // Files at the names of the setup's segments (SEGMENTS, their paths) stand in the output
    // folder with no setup at SETUP_PATH, and the new setup needs those names: true when they
    // may be removed for it. Nobody is asked here, so an unattended build keeps them and fails
    // saying what to do; the window's and the wizard's front ends ask their user
    // (AskToRemoveLeftSegments).
    virtual bool MayRemoveLeftSegments(const std::string& setupPath, const std::vector<std::string>& segments);
    // Asks whether to remove them, naming them and saying what they look like; keeping them
    // and stopping the build is the default answer.
    static bool AskToRemoveLeftSegments(const std::string& setupPath, const std::vector<std::string>& segments);
    // Empties the build copy (see the source for the order); the counters, created setup
    // files, primer file paths, fonts, temporary build folder and log text stay.
    virtual void ResetBuildData();

    // Steps of the build. Each returns 0 to go on, else the number of an error it has already
    // reported, which ends the build.
    // Puts the configuration's constants and the built-in ones into the constant table and
    // expands them in every text of the configuration and of the build copy.
    virtual int ExpandDesignTimeConstants(CBuildConfig* configuration);
    // Announces the configuration and its platform and expands the constants.
    virtual int LocateBuildConfiguration();
    // Remove the files, dependency modules and global script includes that the configuration
    // does not take.
    virtual int ExcludeFilesNotInConfiguration();
    virtual int ExcludeDependencyModules();
    // Replaces each folder reference of both file lists by the files it stands for.
    virtual int ExpandFolderReferences();
    // Reads every global include file's text and puts the generated constants include first;
    // a text that does not compile stops it with error 3100 naming its file and line.
    virtual int IncludeGlobalScripts();
    // The output settings, build programs, languages and every script of the project.
    virtual int ValidateProject();
    // Hands the archive writer the build's folder, runtime files, lists and icon.
    virtual int InitializeArchive(CSetupArchive* archive, const std::string& tempBuildFolder);
    // Turns the scrolling-text files of the screens into primer files, then hands every primer
    // file of the configuration to the archive.
    virtual int CollectPrimerFiles(CSetupArchive* archive);
    // Refreshes every entry from disk; each missing file is reported (2051 archive, 2052 external).
    virtual int ValidateFiles(CObjectList<CSetupFileData>* fileList, int isArchiveList);
    virtual int CalculateExternalFileCRCs();
    // Every name the setup records that Windows will create: each file's name, destination and
    // shortcut (both file lists), each primer file (plug-ins among them), each dependency
    // module's folder and files, the setup's log, the uninstaller's folder, files, shortcut and
    // log, and the values of the session variables that become folders or names there (the
    // install folder, the shortcut folder, and each variable that makes whole steps of another
    // of these names).
    std::vector<CTargetName> TargetNames() const;
    // Refuses with error 2059, naming each, every one of TargetNames that could leave its
    // folder, cannot exist on the target or would be read there as another name; run once
    // folder references are expanded, design-time constants put in and the primer files and
    // plug-ins collected. A file whose installed path is too long for many Windows programs,
    // or that has no destination, warns.
    int CheckTargetNames();
    // The fonts of the background window and of the screens with their own fonts.
    virtual int CollectFonts();
    // Collects the screens' and background windows' images and converts them into the folder.
    virtual int CollectImages(const std::string& tempBuildFolder);
    // One message table per project language, the default language first.
    virtual int ProcessLanguages(const std::string& tempBuildFolder);
    // Writes the build copy into the setup configuration file.
    virtual int WriteConfigFile(const std::string& configFilePath);
    // Puts the list into ascending install order, keeping the given order of equal ones.
    virtual int OrderFileList(CObjectList<CSetupFileData>* fileList);
    virtual int ExcludeGlobalScriptFiles();
    // Adds the configuration's action plug-ins and their support files to the primer files.
    virtual int IncludeActionPlugins(CSetupArchive* archive);
    // Sets the configuration's constants from the constants file of an unattended build.
    virtual int ReadUnattendedConstants();
    virtual int ProcessDuringInstallScreens(CDuringInstallingScreenData* screens);
    // Each package's size: the sum of the sizes of the files that name it.
    virtual int CalculatePackageSizes();

    // Parts of the steps above.
    // Adds the custom fonts of the screens of a list.
    virtual int AddFont(CObjectList<CVRKScreenBase>* screens);
    // Collects the images of the screens of a list, growing the largest screen size.
    virtual int CollectScreenImages(CObjectList<CVRKScreenBase>* screens, const std::string& label, int& maxWidth,
                                    int& maxHeight);
    // Appends the support files a plug-in library names to the list.
    virtual int AddPluginSupportFiles(const std::string& libraryPath, std::vector<std::string>* primerFiles);
    // Makes the files that the screen's scrolling texts load into primer files. A plain text
    // file goes into the setup in the setup's own text, code page 1252: one in another form is
    // written so into the build's folder, and one holding a character that code page cannot
    // hold is refused (2056), naming the file and the character. 0 or 2056.
    int CollectScrollingTextFiles(CVRKScreenBase* screen, int neededByUninstall);
    // Reads a plain text file for the setup, once: 0 when its bytes already are the setup's
    // text, or after writing that text under its name in a folder of its own in the build's
    // folder; else reports error 2056 and returns it.
    int StageSetupTextFile(const std::string& path, const std::string& screen);
    // Checks the output folder and its free space, settles the segment size and writes the
    // setup file with its segments through the archive.
    virtual int BuildSetupExecutable(CSetupArchive* archive, uint64_t archiveFileSize);

    // Script checks: compile (never run) each event script of a list, each screen's events, or
    // one script; the first failure is reported as error 3100 with its location.
    virtual int CheckScript(CObjectList<CQNEvent>* events, const std::string& location);
    virtual int ReportScriptError(const std::string& script, const std::string& location);
    int CheckScreenListScripts(CObjectList<CVRKScreenBase>& screens, const std::string& label);

    // The setup archive of one build, made by the driver at its start: the setup archive writer;
    // tests put one of their own in its place.
    virtual std::unique_ptr<CBuildArchive> CreateBuildArchive();

    // The build driver: runs the steps in their order and stops at the first that fails;
    // always ends with the result line. 0 when the build succeeded, else the number of the
    // error that ended it (1000 when cancelled).
    int Build(CVRK7BuildSettings* settings);

    // The build copy's hand-off: the document's archive form into a memory file, and that
    // stream back into this builder's members. A damaged stream throws CArchiveException.
    static void SaveDocumentCopy(std::vector<uint8_t>& file, CDesignDoc& document);
    void LoadDocumentCopy(const std::vector<uint8_t>& file);

    std::string GetLogText() const { return m_strLogText; }
    int GetErrorCount() const { return m_nErrorCount; }
    int GetWarningCount() const { return m_nWarningCount; }
    bool IsLiveOutput() const { return m_bLiveOutput; }
    CVRK7BuildSettings* GetBuildSettings() const { return m_pBuildSettings; }
    CDesignDoc* GetDocument() const { return m_pDocument; }
    const std::string& GetTempBuildFolder() const { return m_tempBuildFolder.Path(); }
    const std::vector<std::string>& GetCreatedSetupFiles() const { return m_CreatedSetupFiles; }

    // Runs one part of the build, which says what it does ("compressing the project's files"):
    // memory the system refuses it, or a thread the system cannot start for it, ends the build
    // as any failed step does, with error 1032 naming that part and the reason. Returns what
    // the part returns, else 1032.
    template <class Part>
    int RunGuarded(const char* doing, const Part& part) {
        try {
            return part();
        } catch (const std::bad_alloc&) {
            return ReportResourceFailure(doing);
        } catch (const std::system_error&) {
            return ReportResourceFailure(doing);
        }
    }
    // The text of error 1032 for the exception being handled (memory, or a thread that could not
    // start), thrown while DOING.
    static std::string ResourceFailureText(const char* doing);

    // Splits a script error "[chunk]:LINE: message" into its line number, message and the
    // line of the script it names (trimmed; lines end with "\r\n" or "\n"). Texts of
    // another form leave the outputs as they are.
    static void ParseScriptError(const std::string& errorText, const std::string& scriptText, int& lineNumber,
                                 std::string& message, std::string& sourceLine);

    // The build copy of the project.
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
    CObjectList<CVRKLanguageMap> m_Languages;
    // What the steps collect for the setup.
    // One table per language; the default language's first, marked by its Default flag.
    CObjectList<CVRKLanguageFile> m_SetupLanguages;
    CImageInfoList m_Images;
    // The converted files of the images, in list order, for the head of the setup.
    std::vector<std::string> m_ImageFiles;
    CQNTTFManager m_FontManager;
    // The design-time constants of the build, used to expand every project text.
    CBuiltInConstExpander m_ConstantTable;
    std::vector<std::string> m_PrimerFilePaths;
    // The plain text files of the scrolling texts, each user's file with the file the head takes
    // it from: itself when it already is the setup's text, the file in the build's folder that
    // holds its text when it is not, empty when it was refused.
    std::map<std::string, std::string> m_SetupTextFiles;

protected:
    // PumpMessages, then IsCancelled; on cancel reports error 1000 and returns true.
    bool PumpAndPollCancelled();

    int m_nWarningCount = 0;
    int m_nErrorCount = 0;
    CVRK7BuildSettings* m_pBuildSettings = nullptr;
    std::vector<std::string> m_CreatedSetupFiles;
    // The build's folder in the temporary folder, marked as this build's while it runs so that
    // the folder of a build that was killed is removed by the next one; it goes with the builder.
    CPrivateFolder m_tempBuildFolder;
    bool m_bLiveOutput;
    // Every line followed by "\r\n", when live output is off (the front ends fill it).
    std::string m_strLogText;
    // Lines buffered since the last message pump (the front ends count them).
    int m_nBufferedLineCount = 0;

private:
    // Reports error 1032 for the exception being handled; returns 1032.
    int ReportResourceFailure(const char* doing);
    // The parts of the driver, each 0 to go on or the number of the error that ends the build.
    int PrepareTempBuildFolder();
    int CopyProject();
    int RunSteps(CBuildArchive& archive, CBuildConfig* config);
    int SignOutput(CBuildArchive& archive, const CBuildConfig& config);
    void WriteLogHead();
    void WriteSummary(const CBuildConfig& config, int64_t startTime);
    // Runs a pre-build or post-build program; 0, whatever became of it.
    int RunBuildProgram(const char* kind, const std::string& program, const std::string& arguments, bool wait);

    CDesignDoc* m_pDocument;
    // The first missing (2053) or unconvertible (2057) image of the image collection.
    int m_nFirstImageError = 0;
};
