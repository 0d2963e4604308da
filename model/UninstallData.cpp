#include "model/UninstallData.h"

#include "common/QNXMLDocument.h"
#include "model/ProjectData.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"
#include "platform/TextCase.h"

VRK_IMPLEMENT_SERIAL(CUninstallData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

using U = CUninstallData;
using Table = CFieldTable<U>;

// The screen lists, events and background window are read by CUninstallData::ReadXML, which
// reports what it cannot read.
const Table kFields = {
    Table::ArchiveVersion{1},
    {"CreateUninstall", &U::CreateUninstall},
    {"CfgFile", &U::CfgFile},
    {"UninstallFilesFolder", &U::UninstallFilesFolder},
    {"UninstallEXELocation", &U::UninstallEXELocation},
    {"AllowSilent", &U::AllowSilent},
    {"StartSilent", &U::StartSilent},
    {"ShowBGWindow", &U::ShowBGWindow},
    Table::Custom{[](CXMLOutput out, const U& u) { u.MainWindow.WriteXML(out); }, nullptr,
                  [](CArchive& ar, U& u) { u.MainWindow.Serialize(ar); }},
    {"OverwriteDatFile", &U::OverwriteDatFile},
    {"OverwriteCtrlPanel", &U::OverwriteCtrlPanel},
    {"OverwriteSC", &U::OverwriteSC},
    {"CreateCPEntry", &U::CreateCPEntry},
    {"RegKeyName", &U::RegKeyName},
    {"CPDesc", &U::CPDesc},
    {"UseCustomCPIcon", &U::UseCustomCPIcon},
    {"CustCPIconFN", &U::CustCPIconFN},
    {"CustCPIconIndex", &U::CustCPIconIndex},
    {"CPSIPublisher", &U::CPSIPublisher},
    {"CPSIPublisherURL", &U::CPSIPublisherURL},
    {"CPSIHelpContactName", &U::CPSIHelpContactName},
    {"CPSIHelpURL", &U::CPSIHelpURL},
    {"CPSIProductVer", &U::CPSIProductVer},
    {"CPSIRegOwner", &U::CPSIRegOwner},
    {"CPSIRegCompany", &U::CPSIRegCompany},
    {"CPSIUpdateInfoURL", &U::CPSIUpdateInfoURL},
    {"CPSIReadmeLink", &U::CPSIReadmeLink},
    {"CPSIComments", &U::CPSIComments},
    {"CPSIInstallLocation", &U::CPSIInstallLocation},
    {"CPSIVersionMajor", &U::CPSIVersionMajor},
    {"CPSIVersionMinor", &U::CPSIVersionMinor},
    {"ArchiveOnlyValue", &U::ArchiveOnlyValue, field::kArchiveOnly},
    {"CreateAppFldSC", &U::CreateAppFldSC},
    {"AppFldSCDesc", &U::AppFldSCDesc},
    {"SCComment", &U::SCComment},
    {"UseCustomAppFldSCIcon", &U::UseCustomAppFldSCIcon},
    {"AppFldCustomIconFN", &U::AppFldCustomIconFN},
    {"AppFolderSCIconIndex", &U::AppFolderSCIconIndex},
    {"LFCreate", &U::LFCreate},
    {"LFFilename", &U::LFFilename},
    {"LFCmdLineOverride", &U::LFCmdLineOverride},
    {"LFWriteMode", &U::LFWriteMode},
    {"LFActionDetailLevel", &U::LFActionDetailLevel, field::kXMLOnly},
    // The screen writers keep their message tables in step, so they are not const.
    Table::Custom{[](CXMLOutput out, const U& u) {
                      WriteXMLScreenList(out, const_cast<U&>(u).BeforeScreens, "BeforeScreens");
                      u.DuringScreens.WriteXML(out);
                      WriteXMLScreenList(out, const_cast<U&>(u).AfterScreens, "AfterScreens");
                      WriteXMLEventList(out, u.Events);
                  },
                  nullptr,
                  [](CArchive& ar, U& u) {
                      if (ar.IsLoading()) {
                          u.BeforeScreens.RemoveAll();
                          u.AfterScreens.RemoveAll();
                          u.DuringScreens.Reset();
                      }
                      u.BeforeScreens.Serialize(ar);
                      u.DuringScreens.Serialize(ar);
                      u.AfterScreens.Serialize(ar);
                      if (ar.IsLoading())
                          u.Events.RemoveAll();
                      u.Events.Serialize(ar);
                  }},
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
        if (AsciiEqualNoCase(event->m_strName, name))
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
    kFields.Serialize(ar, *this);
}

bool CUninstallData::WriteXML(CXMLOutput out) const {
    out.Open("UninstallData");
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CUninstallData::ReadXML(CQNXMLDocument& doc, XMLReadProblems* problems) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement("UninstallData"))
        return false;
    doc.EnterElement();
    kFields.ReadXML(doc, *this);
    MainWindow.ReadXML(doc);
    // A screen list that cannot be read is left out whole; the report names the list.
    auto lost = [problems](const std::string& list, const std::string& why) {
        if (problems)
            problems->push_back(list + " of UninstallData was left out: " + why);
    };
    auto readList = [&](CObjectList<CVRKScreenBase>& list, const char* name) {
        XMLReadProblems listProblems;
        if (!ReadXMLScreenList(doc, list, name, false, &listProblems))
            lost(name, listProblems.back());
        else if (problems)
            problems->insert(problems->end(), listProblems.begin(), listProblems.end());
    };
    readList(BeforeScreens, "BeforeScreens");
    doc.ResetChildPosition();
    if (!DuringScreens.ReadXML(doc, problems, "DuringInstScreenData of UninstallData"))
        lost("DuringInstScreenData", DuringScreens.GetErrorText());
    readList(AfterScreens, "AfterScreens");
    ReadXMLEventList(doc, Events, problems);
    EnsureDefaultEvents();
    doc.LeaveElement();
    return true;
}

void CUninstallData::ExpandConstants(const CSessionVariableManager& variables) {
    for (std::string* text :
         {&CPDesc, &CustCPIconFN, &RegKeyName, &CfgFile, &UninstallEXELocation,
          &UninstallFilesFolder, &AppFldSCDesc, &AppFldCustomIconFN, &SCComment, &CPSIPublisher,
          &CPSIPublisherURL, &CPSIHelpContactName, &CPSIHelpURL, &CPSIProductVer, &CPSIRegOwner,
          &CPSIRegCompany, &CPSIUpdateInfoURL, &CPSIReadmeLink, &CPSIComments,
          &CPSIInstallLocation, &CPSIVersionMajor, &CPSIVersionMinor, &LFFilename})
        *text = variables.ExpandSessionVariables(*text);
    for (auto* list : {&BeforeScreens, &AfterScreens, &DuringScreens.GetScreens()})
        for (const auto& screen : *list)
            screen->ExpandSessionVariables(variables);
    for (const auto& event : Events)
        event->m_strScript = variables.ExpandSessionVariables(event->m_strScript);
    MainWindow.ExpandConstants(variables);
}
