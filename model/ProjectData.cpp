#include "model/ProjectData.h"

#include "common/QNXMLDocument.h"
#include "common/SkinResourceFile.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"
#include "platform/TextCase.h"

#include <sstream>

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
using Table = CFieldTable<P>;

const Table kLogFile = {
    {"Create", &P::Create},
    {"Filename", &P::Filename},
    {"WriteMode", &P::WriteMode},
    {"ActionDetailLevel", &P::ActionDetailLevel},
};

// The requirements' conditions and the lists are read by CProjectData::ReadXML, which knows the
// file's version and reports what it cannot read.
const Table kFields = {
    Table::ArchiveVersion{1},
    {"LogFile", kLogFile},
    {"EnableSilentMode", &P::EnableSilentMode},
    {"StartInSilentMode", &P::StartInSilentMode},
    {"VerifyArchive", &P::VerifyArchive},
    {"UserProfile", &P::UserProfile},
    {"UserPrivilegeLevel", &P::UserPrivilegeLevel, field::kXMLOnly},
    Table::Custom{[](CXMLOutput out, const P& p) {
                      p.MainWindow.WriteXML(out);
                      p.Requirements.WriteXML(out);
                      out.AddChild("Launcher", "");
                  },
                  nullptr,
                  [](CArchive& ar, P& p) {
                      p.MainWindow.Serialize(ar);
                      p.Requirements.Serialize(ar);
                  }},
    {"ProjectTheme", &P::ProjectTheme},
    {"ProjFileDesc", &P::ProjFileDesc},
    {"ProjFileAuthor", &P::ProjFileAuthor},
    {"ProjFileCompany", &P::ProjFileCompany},
    // The archive form has the notes after the e-mail address.
    {"ProjFileNotes", &P::ProjFileNotes, field::kXMLOnly},
    {"ProjFileCopyright", &P::ProjFileCopyright},
    {"ProjFileURL", &P::ProjFileURL},
    {"ProjFileEmail", &P::ProjFileEmail},
    {"ProjFileNotes", &P::ProjFileNotes, field::kArchiveOnly},
    {"ProjFileCreatedVer", &P::ProjFileCreatedVer},
    {"ProjFileSavedVer", &P::ProjFileSavedVer},
    {"BaseFolderArchive", &P::BaseFolderArchive},
    {"BaseFolderExternal", &P::BaseFolderExternal},
    {"UseSkinFile", &P::UseSkinFile},
    {"SkinFilename", &P::SkinFilename},
    {"SkinSubStyle", &P::SkinSubStyle},
    Table::Custom{[](CXMLOutput out, const P& p) {
                      WriteXMLActionPlugins(out, p.ActionPlugins);
                      WriteXMLDependencyModules(out, p.DependencyModules);
                      WriteXMLPrimerFiles(out, p.PrimerFiles);
                      WriteXMLEventList(out, p.Events);
                  },
                  nullptr,
                  [](CArchive& ar, P& p) {
                      if (ar.IsLoading()) {
                          p.ActionPlugins.RemoveAll();
                          p.DependencyModules.RemoveAll();
                          p.PrimerFiles.RemoveAll();
                          p.Events.RemoveAll();
                      }
                      p.ActionPlugins.Serialize(ar);
                      p.DependencyModules.Serialize(ar);
                      p.PrimerFiles.Serialize(ar);
                      p.Events.Serialize(ar);
                  }},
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
    for (std::string* text : {&ProjFileDesc, &ProjFileAuthor, &ProjFileCompany, &ProjFileNotes,
                              &ProjFileCopyright, &ProjFileURL, &ProjFileEmail, &ProjFileCreatedVer,
                              &ProjFileSavedVer})
        text->clear();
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
        if (AsciiEqualNoCase(event->m_strName, name))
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
    kFields.Serialize(ar, *this);
}

bool CProjectData::WriteXML(CXMLOutput out) const {
    if (!out.Open("ProjectData"))
        return false;
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CProjectData::ReadXML(CQNXMLDocument& doc, const ProjectDataReadContext& context) {
    // A project file has the section among the root's children; anywhere else it is found by a
    // search of the whole document, as it always was.
    doc.ResetChildPosition();
    const bool child = doc.GetPosition() && doc.FindChildElement("ProjectData") && doc.EnterElement();
    if (!child && !doc.FindElement("//ProjectData"))
        return false;
    kFields.ReadXML(doc, *this);
    // Either may be missing from a file; each then keeps what it holds.
    MainWindow.ReadXML(doc);
    doc.ResetChildPosition();
    Requirements.ReadXML(doc, context.projectFileVersion);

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
        if (AsciiStartsWithNoCase(line, "[file")) {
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
        if (AsciiStartsWithNoCase(line, "ColorSchemes"))
            colorSchemes = Trimmed(line.substr(equals + 1));
        else if (AsciiStartsWithNoCase(line, "Sizes"))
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
