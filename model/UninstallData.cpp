#include "model/UninstallData.h"

#include "common/QNXMLDocument.h"
#include "model/ProjectData.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLValues.h"

#include <strings.h>

VRK_IMPLEMENT_SERIAL(CUninstallData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// The support information of the installed-programs entry, in the order of both forms.
struct SupportInfoField {
    const char* name;
    std::string CUninstallData::*field;
};
constexpr SupportInfoField kSupportInfo[] = {
    {"CPSIPublisher", &CUninstallData::CPSIPublisher},
    {"CPSIPublisherURL", &CUninstallData::CPSIPublisherURL},
    {"CPSIHelpContactName", &CUninstallData::CPSIHelpContactName},
    {"CPSIHelpURL", &CUninstallData::CPSIHelpURL},
    {"CPSIProductVer", &CUninstallData::CPSIProductVer},
    {"CPSIRegOwner", &CUninstallData::CPSIRegOwner},
    {"CPSIRegCompany", &CUninstallData::CPSIRegCompany},
    {"CPSIUpdateInfoURL", &CUninstallData::CPSIUpdateInfoURL},
    {"CPSIReadmeLink", &CUninstallData::CPSIReadmeLink},
    {"CPSIComments", &CUninstallData::CPSIComments},
    {"CPSIInstallLocation", &CUninstallData::CPSIInstallLocation},
    {"CPSIVersionMajor", &CUninstallData::CPSIVersionMajor},
    {"CPSIVersionMinor", &CUninstallData::CPSIVersionMinor},
};

const char kUninstallErrorScript[] =
    "-- These actions are performed is an error occurs while the setup is uninstalling files.\r\n";
const char kShutdownScript[] =
    "\r\n-- Call this function at the end after all other On Shutdown actions.\r\n"
    "-- This will cause the system to be rebooted, if needed.\r\n"
    "-- Defined in _VRK70_Global_Functions.lua\r\n"
    "-- Do not edit this script unless you know what your are doing\r\n"
    "g_HandleSystemReboot();\r\n";

} // namespace

CUninstallData::CUninstallData() {
    SetDefaults();
}

void CUninstallData::SetDefaults() {
    CreateUninstall = 1;
    UninstallFilesFolder = "%AppFolder%\\Uninstall";
    CfgFile = "uninstall.xml";
    UninstallEXELocation = "%AppFolder%\\uninstall.exe";
    AllowSilent = 0;
    StartSilent = 0;
    ShowBGWindow = 0;
    OverwriteDatFile = 1;
    OverwriteCtrlPanel = 1;
    OverwriteSC = 1;
    CreateCPEntry = 1;
    RegKeyName = "%ProductName%%ProductVer%";
    CPDesc = "%ProductName%";
    CPSIPublisher = "%CompanyName%";
    CPSIPublisherURL = "%CompanyURL%";
    CPSIHelpContactName = "%CompanyName% Support Department";
    CPSIHelpURL = "%CompanyURL%";
    CPSIProductVer = "%ProductVer%";
    CPSIRegOwner.clear();
    CPSIRegCompany.clear();
    CPSIUpdateInfoURL.clear();
    CPSIReadmeLink.clear();
    CPSIComments.clear();
    CPSIInstallLocation = "%AppFolder%";
    CPSIVersionMajor.clear();
    CPSIVersionMinor.clear();
    UseCustomCPIcon = 0;
    CustCPIconFN.clear();
    CustCPIconIndex = 0;
    ArchiveOnlyValue = 0;
    CreateAppFldSC = 0;
    AppFldSCDesc = "Uninstall %ProductName%";
    UseCustomAppFldSCIcon = 0;
    AppFldCustomIconFN.clear();
    AppFolderSCIconIndex = 0;
    SCComment = "Removes %ProductName% from your computer.";
    LFCreate = 1;
    LFFilename = "%TempFolder%\\%ProductName% Uninstall Log.txt";
    LFCmdLineOverride = 0;
    LFWriteMode = 0;
    LFActionDetailLevel = 1;
    RemoveAll();
    MainWindow.ShowBackGroundWindow = 0;
    MainWindow.Headline = "%ProductName% Uninstall";
    MainWindow.SubHeading = "v%ProductVer%";
    MainWindow.Footer = "%Copyright% %CompanyName%. All rights reserved. %CompanyURL%";
    Events.RemoveAll();
    EnsureDefaultEvents();
}

void CUninstallData::RemoveAll() {
    BeforeScreens.RemoveAll();
    AfterScreens.RemoveAll();
    Events.RemoveAll();
    DuringScreens.Reset();
    MainWindow.SetDefaults();
}

CQNEvent* CUninstallData::FindEvent(const std::string& name) const {
    for (const auto& event : Events)
        if (strcasecmp(event->m_strName.c_str(), name.c_str()) == 0)
            return event.get();
    return nullptr;
}

void CUninstallData::EnsureDefaultEvents() {
    struct Default {
        const char* name;
        const char* script;
        const char* args;
    };
    const Default defaults[] = {
        {kEventOnStartup, "", ""},
        {kEventOnPreUninstall, "", ""},
        {kEventOnUninstallError, kUninstallErrorScript, "number e_ErrorCode, string e_ErrorMsgID"},
        {kEventOnPostUninstall, "", ""},
        {kEventOnShutdown, kShutdownScript, ""},
    };
    for (const Default& event : defaults)
        if (!FindEvent(event.name))
            Events.AddTail(new CQNEvent(event.name, event.script, event.args));
}

void CUninstallData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << CreateUninstall << CfgFile << UninstallFilesFolder
           << UninstallEXELocation;
        ar << AllowSilent << StartSilent << ShowBGWindow;
        MainWindow.Serialize(ar);
        ar << OverwriteDatFile << OverwriteCtrlPanel << OverwriteSC << CreateCPEntry;
        ar << RegKeyName << CPDesc << UseCustomCPIcon << CustCPIconFN << CustCPIconIndex;
        for (const SupportInfoField& info : kSupportInfo)
            ar << this->*info.field;
        ar << ArchiveOnlyValue << CreateAppFldSC << AppFldSCDesc << SCComment
           << UseCustomAppFldSCIcon << AppFldCustomIconFN << AppFolderSCIconIndex;
        ar << LFCreate << LFFilename << LFCmdLineOverride << LFWriteMode;
        BeforeScreens.Serialize(ar);
        DuringScreens.Serialize(ar);
        AfterScreens.Serialize(ar);
        Events.Serialize(ar);
        return;
    }
    int32_t version;
    ar >> version >> CreateUninstall >> CfgFile >> UninstallFilesFolder >> UninstallEXELocation;
    ar >> AllowSilent >> StartSilent >> ShowBGWindow;
    MainWindow.Serialize(ar);
    ar >> OverwriteDatFile >> OverwriteCtrlPanel >> OverwriteSC >> CreateCPEntry;
    ar >> RegKeyName >> CPDesc >> UseCustomCPIcon >> CustCPIconFN >> CustCPIconIndex;
    for (const SupportInfoField& info : kSupportInfo)
        ar >> this->*info.field;
    ar >> ArchiveOnlyValue >> CreateAppFldSC >> AppFldSCDesc >> SCComment >>
        UseCustomAppFldSCIcon >> AppFldCustomIconFN >> AppFolderSCIconIndex;
    ar >> LFCreate >> LFFilename >> LFCmdLineOverride >> LFWriteMode;
    BeforeScreens.RemoveAll();
    AfterScreens.RemoveAll();
    DuringScreens.Reset();
    BeforeScreens.Serialize(ar);
    DuringScreens.Serialize(ar);
    AfterScreens.Serialize(ar);
    Events.RemoveAll();
    Events.Serialize(ar);
}

bool CUninstallData::WriteXML(CQNXMLDocument& doc) const {
    doc.AddChildElement("UninstallData");
    doc.EnterElement();
    WriteXMLInt(doc, "CreateUninstall", CreateUninstall);
    WriteXMLString(doc, "CfgFile", CfgFile);
    WriteXMLString(doc, "UninstallFilesFolder", UninstallFilesFolder);
    WriteXMLString(doc, "UninstallEXELocation", UninstallEXELocation);
    WriteXMLInt(doc, "AllowSilent", AllowSilent);
    WriteXMLInt(doc, "StartSilent", StartSilent);
    WriteXMLInt(doc, "ShowBGWindow", ShowBGWindow);
    MainWindow.WriteXML(doc);
    WriteXMLInt(doc, "OverwriteDatFile", OverwriteDatFile);
    WriteXMLInt(doc, "OverwriteCtrlPanel", OverwriteCtrlPanel);
    WriteXMLInt(doc, "OverwriteSC", OverwriteSC);
    WriteXMLInt(doc, "CreateCPEntry", CreateCPEntry);
    WriteXMLString(doc, "RegKeyName", RegKeyName);
    WriteXMLString(doc, "CPDesc", CPDesc);
    WriteXMLInt(doc, "UseCustomCPIcon", UseCustomCPIcon);
    WriteXMLString(doc, "CustCPIconFN", CustCPIconFN);
    WriteXMLInt(doc, "CustCPIconIndex", CustCPIconIndex);
    for (const SupportInfoField& info : kSupportInfo)
        WriteXMLString(doc, info.name, this->*info.field);
    WriteXMLInt(doc, "CreateAppFldSC", CreateAppFldSC);
    WriteXMLString(doc, "AppFldSCDesc", AppFldSCDesc);
    WriteXMLString(doc, "SCComment", SCComment);
    WriteXMLInt(doc, "UseCustomAppFldSCIcon", UseCustomAppFldSCIcon);
    WriteXMLString(doc, "AppFldCustomIconFN", AppFldCustomIconFN);
    WriteXMLInt(doc, "AppFolderSCIconIndex", AppFolderSCIconIndex);
    WriteXMLByte(doc, "LFCreate", LFCreate);
    WriteXMLString(doc, "LFFilename", LFFilename);
    WriteXMLByte(doc, "LFCmdLineOverride", LFCmdLineOverride);
    WriteXMLByte(doc, "LFWriteMode", LFWriteMode);
    WriteXMLByte(doc, "LFActionDetailLevel", LFActionDetailLevel);
    // The screen writers keep their message tables in step, so they are not const.
    auto& self = const_cast<CUninstallData&>(*this);
    WriteXMLScreenList(doc, self.BeforeScreens, "BeforeScreens");
    DuringScreens.WriteXML(doc);
    WriteXMLScreenList(doc, self.AfterScreens, "AfterScreens");
    WriteXMLEventList(doc, Events);
    doc.LeaveElement();
    return true;
}

bool CUninstallData::ReadXML(CQNXMLDocument& doc, XMLReadProblems* problems) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement("UninstallData"))
        return false;
    doc.EnterElement();
    ReadXMLInt(doc, "CreateUninstall", CreateUninstall);
    ReadXMLString(doc, "CfgFile", CfgFile);
    ReadXMLString(doc, "UninstallFilesFolder", UninstallFilesFolder);
    ReadXMLString(doc, "UninstallEXELocation", UninstallEXELocation);
    ReadXMLInt(doc, "AllowSilent", AllowSilent);
    ReadXMLInt(doc, "StartSilent", StartSilent);
    ReadXMLInt(doc, "ShowBGWindow", ShowBGWindow);
    ReadXMLInt(doc, "OverwriteDatFile", OverwriteDatFile);
    ReadXMLInt(doc, "OverwriteCtrlPanel", OverwriteCtrlPanel);
    ReadXMLInt(doc, "OverwriteSC", OverwriteSC);
    ReadXMLInt(doc, "CreateCPEntry", CreateCPEntry);
    ReadXMLString(doc, "RegKeyName", RegKeyName);
    ReadXMLString(doc, "CPDesc", CPDesc);
    ReadXMLInt(doc, "UseCustomCPIcon", UseCustomCPIcon);
    ReadXMLString(doc, "CustCPIconFN", CustCPIconFN);
    ReadXMLInt(doc, "CustCPIconIndex", CustCPIconIndex);
    for (const SupportInfoField& info : kSupportInfo)
        ReadXMLString(doc, info.name, this->*info.field);
    ReadXMLInt(doc, "CreateAppFldSC", CreateAppFldSC);
    ReadXMLString(doc, "AppFldSCDesc", AppFldSCDesc);
    ReadXMLString(doc, "SCComment", SCComment);
    ReadXMLInt(doc, "UseCustomAppFldSCIcon", UseCustomAppFldSCIcon);
    ReadXMLString(doc, "AppFldCustomIconFN", AppFldCustomIconFN);
    ReadXMLInt(doc, "AppFolderSCIconIndex", AppFolderSCIconIndex);
    ReadXMLByte(doc, "LFCreate", LFCreate);
    ReadXMLString(doc, "LFFilename", LFFilename);
    ReadXMLByte(doc, "LFCmdLineOverride", LFCmdLineOverride);
    ReadXMLByte(doc, "LFWriteMode", LFWriteMode);
    ReadXMLByte(doc, "LFActionDetailLevel", LFActionDetailLevel);
    doc.ResetChildPosition();
    MainWindow.ReadXML(doc);
    ReadXMLScreenList(doc, BeforeScreens, "BeforeScreens", false, problems);
    doc.ResetChildPosition();
    if (!DuringScreens.ReadXML(doc) && problems)
        problems->push_back("DuringInstScreenData of UninstallData: " +
                            DuringScreens.GetErrorText());
    ReadXMLScreenList(doc, AfterScreens, "AfterScreens", false, problems);
    ReadXMLEventList(doc, Events, problems);
    EnsureDefaultEvents();
    doc.LeaveElement();
    return true;
}

void CUninstallData::ExpandConstants(const CSessionVariableManager& variables) {
    for (std::string* text :
         {&CPDesc, &CustCPIconFN, &RegKeyName, &CfgFile, &UninstallEXELocation,
          &UninstallFilesFolder, &AppFldSCDesc, &AppFldCustomIconFN, &SCComment})
        *text = variables.ExpandSessionVariables(*text);
    for (const SupportInfoField& info : kSupportInfo)
        this->*info.field = variables.ExpandSessionVariables(this->*info.field);
    LFFilename = variables.ExpandSessionVariables(LFFilename);
    for (auto* list : {&BeforeScreens, &AfterScreens, &DuringScreens.GetScreens()})
        for (const auto& screen : *list)
            screen->ExpandSessionVariables(variables);
    for (const auto& event : Events)
        event->m_strScript = variables.ExpandSessionVariables(event->m_strScript);
    MainWindow.ExpandConstants(variables);
}
