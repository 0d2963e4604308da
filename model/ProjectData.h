// The project-wide settings: the setup's log file, silent mode and archive check, the privilege
// level, the project's descriptive texts, base folders, theme and skin, the background window,
// the system requirements, and the lists of action plug-ins, dependency modules, primer files
// and event scripts.
#pragma once

#include "actions/ActionPluginInfo.h"
#include "common/QNEvent.h"
#include "model/MainWindowSettings.h"
#include "model/PrimerFile.h"
#include "model/SetupDependency.h"
#include "model/VRKSetupRequirements.h"
#include "model/XMLRecordLists.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <string>
#include <vector>

class CActionPluginManager;
class CQNXMLDocument;
class CSessionVariableManager;

// Names of the project's default events; wherever events are looked up by name these are used.
inline constexpr const char* kEventGlobalFunctions = "Global Functions";
inline constexpr const char* kEventOnStartup = "On Startup";
inline constexpr const char* kEventOnPreInstall = "On Pre Install";
inline constexpr const char* kEventOnInstallError = "On Install Error";
inline constexpr const char* kEventOnPostInstall = "On Post Install";
inline constexpr const char* kEventOnShutdown = "On Shutdown";

// What reading a project's data needs from the rest of the project file and the program.
struct ProjectDataReadContext {
    // The version of the program that wrote the file, for the conditions of older files.
    std::string projectFileVersion;
    // The installed action plug-ins, whose files and names the project's plug-ins take.
    const CActionPluginManager* installedPlugins = nullptr;
    // Receives a line for every record that could not be read.
    XMLReadProblems* problems = nullptr;
};

class CProjectData : public CObject {
    VRK_DECLARE_SERIAL(CProjectData)
public:
    CProjectData();

    void SetDefaults();
    // Appends each default event that no event of the same name (ignoring case) stands for.
    void CreateDefaultEventScripts();
    // The first event of that name ignoring case, or null.
    CQNEvent* FindEvent(const std::string& name) const;
    void SetSkin(bool useSkin, const std::string& skinFile, const std::string& colorScheme);

    // The privilege level is not part of the archive form: loading one keeps it.
    void Serialize(CArchive& ar) override;
    // Adds a "ProjectData" child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the next "ProjectData" element below the current element; false (nothing changed)
    // without one. Missing fields keep their values, missing lists read as empty, missing
    // default events are added again. A record of a list that could not be read is reported
    // in the context's problems; the rest of the project data is read all the same.
    bool ReadXML(CQNXMLDocument& doc, const ProjectDataReadContext& context = {});

    // The texts that reach the setup: the work strings, the primer files' paths, the dependency
    // modules, the log file and the background window.
    void ExpandConstants(const CSessionVariableManager& variables);

    uint8_t Create = 1;
    std::string Filename;
    uint8_t WriteMode = 0;
    uint8_t ActionDetailLevel = 1;
    uint8_t EnableSilentMode = 0;
    uint8_t StartInSilentMode = 0;
    uint8_t VerifyArchive = 0;
    uint8_t UserProfile = 0;
    int32_t UserPrivilegeLevel = 2;
    std::string ProjectTheme;
    std::string ProjFileDesc;
    std::string ProjFileAuthor;
    std::string ProjFileCompany;
    std::string ProjFileCopyright;
    std::string ProjFileURL;
    std::string ProjFileEmail;
    std::string ProjFileNotes;
    std::string ProjFileCreatedVer;
    std::string ProjFileSavedVer;
    std::string BaseFolderArchive;
    std::string BaseFolderExternal;
    bool UseSkinFile = false;
    std::string SkinFilename;
    std::string SkinSubStyle;
    CMainWindowSettings MainWindow;
    CVRKSetupRequirements Requirements;
    CObjectList<CActionPluginInfo> ActionPlugins;
    CObjectList<CSetupDependency> DependencyModules;
    CObjectList<CPrimerFile> PrimerFiles;
    CObjectList<CQNEvent> Events;
    // Texts that the Resources sheet keeps while it is open; never saved, but expanded with the
    // rest for the build.
    std::vector<std::string> WorkStrings;
};

// The colour schemes of a skin file: the name of every file section of its theme list that
// carries both a "ColorSchemes" and a "Sizes" line, in file order. Empty when the file is
// missing, is no skin or lacks its theme list.
void GetSkinColorSchemes(const std::string& skinFile, std::vector<std::string>& schemes);
// The same from the text of a theme list.
void ParseSkinColorSchemes(const std::string& themesIni, std::vector<std::string>& schemes);
