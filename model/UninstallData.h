// Everything the setup needs to build and run its uninstaller: whether one is made, where its
// files go, its entry in the list of installed programs, its Start-menu shortcut, its log file,
// its background window, the screens it shows before, while and after uninstalling, and the
// scripts of its events.
#pragma once

#include "common/QNEvent.h"
#include "model/DuringInstallingScreenData.h"
#include "model/MainWindowSettings.h"
#include "model/XMLRecordLists.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "screens/VRKScreenBase.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;
class CSessionVariableManager;

// Names of the uninstaller's own default events (its start-up and shut-down events are named
// as the project's).
inline constexpr const char* kEventOnPreUninstall = "On Pre Uninstall";
inline constexpr const char* kEventOnUninstallError = "On Uninstall Error";
inline constexpr const char* kEventOnPostUninstall = "On Post Uninstall";

class CUninstallData : public CObject {
    VRK_DECLARE_SERIAL(CUninstallData)
public:
    CUninstallData();
    CUninstallData(const CUninstallData&) = delete;
    CUninstallData& operator=(const CUninstallData&) = delete;

    // Every setting to its default, no screens, the uninstaller's background texts and the
    // default events.
    void SetDefaults();
    // Deletes every screen and event and resets the while-uninstalling screens and the
    // background window.
    void RemoveAll();
    // The first event of that name ignoring case, or null.
    CQNEvent* FindEvent(const std::string& name) const;
    // Appends each default event that FindEvent does not find.
    void EnsureDefaultEvents();

    // The log's detail level is not part of the archive form: loading keeps it.
    void Serialize(CArchive& ar) override;
    // Adds an "UninstallData" child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the "UninstallData" child of the current element; false (nothing changed) without
    // one. Missing fields keep their values; a screen list that cannot be read stays as it was
    // and is described in problems.
    bool ReadXML(CQNXMLDocument& doc, XMLReadProblems* problems = nullptr);
    // The texts that reach the uninstaller, its screens, its event scripts and its background
    // window.
    void ExpandConstants(const CSessionVariableManager& variables);

    int32_t CreateUninstall = 1;
    std::string UninstallFilesFolder;
    std::string CfgFile;
    std::string UninstallEXELocation;
    int32_t AllowSilent = 0;
    int32_t StartSilent = 0;
    int32_t ShowBGWindow = 0;
    int32_t OverwriteDatFile = 1;
    int32_t OverwriteCtrlPanel = 1;
    int32_t OverwriteSC = 1;
    CMainWindowSettings MainWindow;
    int32_t CreateCPEntry = 1;
    std::string RegKeyName;
    std::string CPDesc;
    std::string CPSIPublisher;
    std::string CPSIPublisherURL;
    std::string CPSIHelpContactName;
    std::string CPSIHelpURL;
    std::string CPSIProductVer;
    std::string CPSIRegOwner;
    std::string CPSIRegCompany;
    std::string CPSIUpdateInfoURL;
    std::string CPSIReadmeLink;
    std::string CPSIComments;
    std::string CPSIInstallLocation;
    std::string CPSIVersionMajor;
    std::string CPSIVersionMinor;
    int32_t UseCustomCPIcon = 0;
    std::string CustCPIconFN;
    int32_t CustCPIconIndex = 0;
    // Carried by the archive form only; nothing sets it.
    int32_t ArchiveOnlyValue = 0;
    int32_t CreateAppFldSC = 0;
    std::string AppFldSCDesc;
    int32_t UseCustomAppFldSCIcon = 0;
    std::string AppFldCustomIconFN;
    int32_t AppFolderSCIconIndex = 0;
    std::string SCComment;
    uint8_t LFCreate = 1;
    std::string LFFilename;
    uint8_t LFCmdLineOverride = 0;
    uint8_t LFWriteMode = 0;
    uint8_t LFActionDetailLevel = 1;
    CObjectList<CVRKScreenBase> BeforeScreens;
    CDuringInstallingScreenData DuringScreens;
    CObjectList<CVRKScreenBase> AfterScreens;
    CObjectList<CQNEvent> Events;
};
