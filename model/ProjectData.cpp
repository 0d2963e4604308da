#include "model/ProjectData.h"

#include "common/QNXMLDocument.h"
#include "common/SkinResourceFile.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLValues.h"

#include <sstream>
#include <strings.h>

VRK_IMPLEMENT_SERIAL(CProjectData, 2 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

struct DefaultEvent {
    const char* name;
    const char* args;
    const char* script;
};

const DefaultEvent kDefaultEvents[] = {
    {kEventGlobalFunctions, "", ""},
    {kEventOnStartup, "", ""},
    {kEventOnPreInstall, "", ""},
    {kEventOnInstallError, "number e_ErrorCode, string e_ErrorMsgID",
     "-- These actions are performed is an error occurs while the setup is installing files.\r\n"},
    {kEventOnPostInstall, "", ""},
    {kEventOnShutdown, "",
     "\r\n-- Call this function at the end after all other On Shutdown actions.\r\n"
     "-- This will cause the system to be rebooted, if needed.\r\n"
     "-- Defined in _VRK70_Global_Functions.lua\r\n"
     "-- Do not edit this script unless you know what your are doing\r\n"
     "g_HandleSystemReboot();\r\n"},
};

using P = CProjectData;
// The ProjFile strings in the order of the XML form.
const std::pair<const char*, std::string P::*> kProjFileStrings[] = {
    {"ProjFileDesc", &P::ProjFileDesc},           {"ProjFileAuthor", &P::ProjFileAuthor},
    {"ProjFileCompany", &P::ProjFileCompany},     {"ProjFileNotes", &P::ProjFileNotes},
    {"ProjFileCopyright", &P::ProjFileCopyright}, {"ProjFileURL", &P::ProjFileURL},
    {"ProjFileEmail", &P::ProjFileEmail},         {"ProjFileCreatedVer", &P::ProjFileCreatedVer},
    {"ProjFileSavedVer", &P::ProjFileSavedVer},
};

// A skin module without this string is not one the setup can load.
constexpr uint16_t kSkinSignatureString = 5000;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

CProjectData::CProjectData() {
    SetDefaults();
}

void CProjectData::SetDefaults() {
    Create = 1;
    Filename = "%TempFolder%\\%ProductName% Setup Log.txt";
    WriteMode = 0;
    ActionDetailLevel = 1;
    EnableSilentMode = 0;
    StartInSilentMode = 0;
    VerifyArchive = 0;
    UserProfile = 0;
    UserPrivilegeLevel = 2;
    ProjectTheme = "Default";
    UseSkinFile = false;
    SkinFilename.clear();
    SkinSubStyle.clear();
    MainWindow.SetDefaults();
    Requirements.Reset();
    for (const auto& [name, field] : kProjFileStrings)
        (this->*field).clear();
    BaseFolderArchive.clear();
    BaseFolderExternal.clear();
    ActionPlugins.RemoveAll();
    DependencyModules.RemoveAll();
    PrimerFiles.RemoveAll();
    WorkStrings.clear();
    Events.RemoveAll();
    CreateDefaultEventScripts();
}

void CProjectData::CreateDefaultEventScripts() {
    for (const DefaultEvent& event : kDefaultEvents)
        if (!FindEvent(event.name))
            Events.AddTail(new CQNEvent(event.name, event.script, event.args));
}

CQNEvent* CProjectData::FindEvent(const std::string& name) const {
    for (const auto& event : Events)
        if (strcasecmp(event->m_strName.c_str(), name.c_str()) == 0)
            return event.get();
    return nullptr;
}

void CProjectData::SetSkin(bool useSkin, const std::string& skinFile,
                           const std::string& colorScheme) {
    UseSkinFile = useSkin;
    SkinFilename = skinFile;
    SkinSubStyle = colorScheme;
}

void CProjectData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << Create << Filename << WriteMode << ActionDetailLevel << EnableSilentMode
           << StartInSilentMode << VerifyArchive << UserProfile;
    } else {
        int32_t version;
        ar >> version >> Create >> Filename >> WriteMode >> ActionDetailLevel >> EnableSilentMode >>
            StartInSilentMode >> VerifyArchive >> UserProfile;
    }
    MainWindow.Serialize(ar);
    Requirements.Serialize(ar);
    for (std::string* text :
         {&ProjectTheme, &ProjFileDesc, &ProjFileAuthor, &ProjFileCompany, &ProjFileCopyright,
          &ProjFileURL, &ProjFileEmail, &ProjFileNotes, &ProjFileCreatedVer, &ProjFileSavedVer,
          &BaseFolderArchive, &BaseFolderExternal}) {
        if (ar.IsStoring())
            ar << *text;
        else
            ar >> *text;
    }
    if (ar.IsStoring()) {
        ar << uint8_t(UseSkinFile ? 1 : 0) << SkinFilename << SkinSubStyle;
    } else {
        uint8_t useSkin;
        ar >> useSkin >> SkinFilename >> SkinSubStyle;
        UseSkinFile = useSkin != 0;
        ActionPlugins.RemoveAll();
        DependencyModules.RemoveAll();
        PrimerFiles.RemoveAll();
        Events.RemoveAll();
    }
    ActionPlugins.Serialize(ar);
    DependencyModules.Serialize(ar);
    PrimerFiles.Serialize(ar);
    Events.Serialize(ar);
}

bool CProjectData::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement("ProjectData") || !doc.EnterElement())
        return false;
    doc.AddChildElement("LogFile");
    doc.EnterElement();
    WriteXMLByte(doc, "Create", Create);
    WriteXMLString(doc, "Filename", Filename);
    WriteXMLByte(doc, "WriteMode", WriteMode);
    WriteXMLByte(doc, "ActionDetailLevel", ActionDetailLevel);
    doc.LeaveElement();
    WriteXMLByte(doc, "EnableSilentMode", EnableSilentMode);
    WriteXMLByte(doc, "StartInSilentMode", StartInSilentMode);
    WriteXMLByte(doc, "VerifyArchive", VerifyArchive);
    WriteXMLByte(doc, "UserProfile", UserProfile);
    WriteXMLInt(doc, "UserPrivilegeLevel", UserPrivilegeLevel);
    MainWindow.WriteXML(doc);
    Requirements.WriteXML(doc);
    doc.AddChildElement("Launcher");
    WriteXMLString(doc, "ProjectTheme", ProjectTheme);
    for (const auto& [name, field] : kProjFileStrings)
        WriteXMLString(doc, name, this->*field);
    WriteXMLString(doc, "BaseFolderArchive", BaseFolderArchive);
    WriteXMLString(doc, "BaseFolderExternal", BaseFolderExternal);
    WriteXMLBool(doc, "UseSkinFile", UseSkinFile);
    WriteXMLString(doc, "SkinFilename", SkinFilename);
    WriteXMLString(doc, "SkinSubStyle", SkinSubStyle);
    WriteXMLActionPlugins(doc, ActionPlugins);
    WriteXMLDependencyModules(doc, DependencyModules);
    WriteXMLPrimerFiles(doc, PrimerFiles);
    WriteXMLEventList(doc, Events);
    doc.LeaveElement();
    return true;
}

bool CProjectData::ReadXML(CQNXMLDocument& doc, const ProjectDataReadContext& context) {
    doc.ResetChildPosition();
    if (!doc.FindElement("//ProjectData"))
        return false;
    doc.ResetChildPosition();
    if (doc.FindChildElement("LogFile") && doc.EnterElement()) {
        ReadXMLByte(doc, "Create", Create);
        ReadXMLString(doc, "Filename", Filename);
        ReadXMLByte(doc, "WriteMode", WriteMode);
        ReadXMLByte(doc, "ActionDetailLevel", ActionDetailLevel);
        doc.LeaveElement();
    }
    for (auto [name, field] : {std::pair{"EnableSilentMode", &EnableSilentMode},
                               {"StartInSilentMode", &StartInSilentMode},
                               {"UserProfile", &UserProfile},
                               {"VerifyArchive", &VerifyArchive}})
        ReadXMLByte(doc, name, *field);
    ReadXMLInt(doc, "UserPrivilegeLevel", UserPrivilegeLevel);
    for (const auto& [name, field] : kProjFileStrings)
        ReadXMLString(doc, name, this->*field);

    // Either may be missing from a file; each then keeps what it holds.
    doc.ResetChildPosition();
    MainWindow.ReadXML(doc);
    doc.ResetChildPosition();
    Requirements.ReadXML(doc, context.projectFileVersion);

    ReadXMLString(doc, "ProjectTheme", ProjectTheme);
    ReadXMLString(doc, "BaseFolderArchive", BaseFolderArchive);
    ReadXMLString(doc, "BaseFolderExternal", BaseFolderExternal);
    ReadXMLBool(doc, "UseSkinFile", UseSkinFile);
    ReadXMLString(doc, "SkinFilename", SkinFilename);
    ReadXMLString(doc, "SkinSubStyle", SkinSubStyle);

    ReadXMLActionPlugins(doc, ActionPlugins, context.installedPlugins, context.problems);
    ReadXMLDependencyModules(doc, DependencyModules, context.problems);
    ReadXMLPrimerFiles(doc, PrimerFiles, context.problems);
    ReadXMLEventList(doc, Events, context.problems);
    CreateDefaultEventScripts();
    doc.LeaveElement();
    return true;
}

void CProjectData::ExpandConstants(const CSessionVariableManager& variables) {
    for (std::string& text : WorkStrings)
        text = variables.ExpandSessionVariables(text);
    for (const auto& file : PrimerFiles)
        file->SourcePath = variables.ExpandSessionVariables(file->SourcePath);
    for (const auto& module : DependencyModules)
        module->ExpandConstants(variables);
    Filename = variables.ExpandSessionVariables(Filename);
    MainWindow.ExpandConstants(variables);
}

void ParseSkinColorSchemes(const std::string& themesIni, std::vector<std::string>& schemes) {
    schemes.clear();
    std::string section, colorSchemes, sizes;
    std::istringstream lines(themesIni);
    std::string raw;
    while (std::getline(lines, raw)) {
        const std::string line = Trimmed(raw);
        // Comments and section headers are recognised by their first character.
        if (line.empty() || line[0] == ';')
            continue;
        if (strncasecmp(line.c_str(), "[file", 5) == 0) {
            section = line.size() > 7 ? line.substr(6, line.size() - 7) : std::string();
            colorSchemes.clear();
            sizes.clear();
            continue;
        }
        if (line[0] == '[') {
            section.clear();
            colorSchemes.clear();
            sizes.clear();
            continue;
        }
        const size_t equals = line.find('=', 1);
        if (section.empty() || equals == std::string::npos)
            continue;
        if (strncasecmp(line.c_str(), "ColorSchemes", 12) == 0)
            colorSchemes = Trimmed(line.substr(equals + 1));
        else if (strncasecmp(line.c_str(), "Sizes", 5) == 0)
            sizes = Trimmed(line.substr(equals + 1));
        if (!colorSchemes.empty() && !sizes.empty()) {
            schemes.push_back(section);
            section.clear();
        }
    }
}

void GetSkinColorSchemes(const std::string& skinFile, std::vector<std::string>& schemes) {
    schemes.clear();
    CSkinResourceFile skin;
    std::string themesIni;
    if (!skin.Open(skinFile) || !skin.GetThemesIni(themesIni) ||
        !skin.HasString(kSkinSignatureString))
        return;
    ParseSkinColorSchemes(themesIni, schemes);
}
