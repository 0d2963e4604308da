// The Session Variables, Languages, Uninstall Settings, Resources and Build Configurations
// sections.
#include "importers/report/SetupReporter.h"

#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"

#include <cctype>

namespace {

const char* YesNo(bool flag) { return flag ? "Yes" : "No"; }

// The comma goes in only when something has been written, so there is none at either end: an empty
// list gives an empty text, and "A" with "B" gives "A, B".
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A path that names its file from a root ("/x", "\x", "C:\x", "\\server\x"): the build opens
// such an include as it is, so the report shows it as it is.
bool IsFullPath(const std::string& path) {
    // One leading separator is enough, which covers a network path as well as a path from the root
    // of the current drive.
    if (!path.empty() && IsPathSeparator(path[0]))
        return true;
    // The length is tested first, so the three characters exist when they are read. "C:\x" passes,
    // but "C:x" does not, because it depends on the current folder of that drive. The cast is
    // needed since isalpha is undefined for a negative char, which a non-ASCII byte can be.
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           IsPathSeparator(path[2]);
}

// For an unknown mode SHOWN becomes false and the caller leaves the whole line out, so the caller
// has to test the flag and not the text.
std::string SegmentText(const CBuildConfig& config, bool& shown) {
    shown = true;
    switch (config.SegmentSizeMode) {
    case 0: return "Web (Single File)";
    case 1: return "Smallest segment";
    case 2: return "CD (650 MB)";
    case 3: return "CD (700 MB)";
    case 4: return "DVD";
    case 5: {
        static const char* const units[] = {"bytes", "KB", "MB"};
        // The unit comes from the project and indexes the array, so it is checked against 0 to 2
        // first. Size 100 with unit 2 gives "Custom - 100 MB"; an unknown unit leaves only the
        // number.
        const int unit = config.CustomSegSizeMode;
        return "Custom - " + std::to_string(config.CustomSegSize) + " " + (unit >= 0 && unit < 3 ? units[unit] : "");
    }
    default: shown = false; return std::string();
    }
}

} // namespace

int CSetupReporter::WriteSessionVariables() {
    Add("", "Session Variables", 5);
    ReportStatus("Generating session variables...");
    const auto& variables = m_doc.m_SessionVarMgr.GetVariables();
    if (variables.GetCount() == 0)
        Add("", "No session variables.", 4);
    for (const auto& variable : variables) {
        // Design-time variables are not part of this section. The constants of each build
        // configuration are written by WriteBuildConfigurations from the configuration's own list.
        if (variable->m_nType == CSessionVar::TypeDesignTime)
            continue;
        Add("Variable name:", variable->m_strName, 0);
        Add("Variable value:", variable->m_strValue, 2);
    }
    return 1;
}

// The language ID is written as a decimal number and not turned into a name. There is no "none"
// paragraph here, so an empty list leaves the heading alone.
int CSetupReporter::WriteLanguages() {
    Add("", "Languages", 5);
    ReportStatus("Generating languages...");
    for (const auto& language : m_doc.m_Languages) {
        Add("Language name:", language->m_strName, 0);
        Add("Default language:", YesNo(language->m_nDefault), 1);
        Add("Primary language ID:", std::to_string(uint32_t(language->m_nPrimary)), 2);
    }
    return 1;
}

// All settings are written even when "Create uninstall:" is No, so the report also shows the
// values that the project keeps while the uninstall is switched off.
int CSetupReporter::WriteUninstallSettings() {
    Add("", "Uninstall Settings", 5);
    ReportStatus("Generating uninstall settings...");
    const CUninstallData& u = m_doc.m_UninstallData;
    Add("Create uninstall:", YesNo(u.CreateUninstall), 0);
    Add("Uninstall files folder:", u.UninstallFilesFolder, 1);
    Add("Configuration filename:", u.CfgFile, 1);
    Add("Executable path and filename:", u.UninstallEXELocation, 1);
    Add("List uninstall in control panel:", YesNo(u.CreateCPEntry), 1);
    Add("Control panel description:", u.CPDesc, 1);
    Add("Unique registry key:", u.RegKeyName, 1);
    Add("Create uninstall shortcut in start menu:", YesNo(u.CreateAppFldSC), 1);
    Add("Shortcut description:", u.AppFldSCDesc, 1);
    Add("Create log file:", YesNo(u.LFCreate), 1);
    Add("Log filename:", u.LFFilename, 2);
    return 1;
}

// The parts run in this fixed order under one main heading, each with its own subheading and
// progress line. None of them polls for Cancel, so the section runs to its end once it has
// started.
int CSetupReporter::WriteResources() {
    Add("", "Resources", 5);
    WriteDependencies();
    WritePrimerFiles();
    WriteGlobalFunctions();
    WriteScriptFiles();
    WritePlugins();
    return 1;
}

void CSetupReporter::WriteDependencies() {
    Add("", "Dependencies", 6);
    ReportStatus("Generating dependencies list...");
    const auto& modules = m_doc.m_ProjectData.DependencyModules;
    if (modules.GetCount() == 0)
        Add("", "No dependencies configured.", 4);
    for (const auto& module : modules) {
        Add("Dependency name:", module->Name, 0);
        Add("Revision date:", module->RevisionDate, 1);
        Add("Description:", module->Description, 1);
        Add("Function name:", module->DetectFunction, 2);
        // Detection and installation scripts use style 9, unlike the event scripts, which use
        // style 8.
        Add("Detection script:", module->DetectScript, 9);
        Add("Installation script:", module->InstallScript, 9);
        Add("Runtime folder name:", module->RuntimeTempFolder, 0);
        Add("Build configurations:", Joined(module->BuildConfigs), 2);
        Add("", "Dependency files:", 7);
        // The files belong to the module just written, so this test is made for each module; the
        // one at the top covers only a project without any modules.
        if (module->SupportFiles.GetCount() == 0)
            Add("", "There are no dependency files.", 4);
        for (const auto& file : module->SupportFiles)
            Add("", file->File, 4);
    }
}

void CSetupReporter::WritePrimerFiles() {
    Add("", "Primer Files", 6);
    ReportStatus("Generating primer files list...");
    const auto& primers = m_doc.m_ProjectData.PrimerFiles;
    if (primers.GetCount() == 0)
        Add("", "No primer files included.", 4);
    for (const auto& primer : primers) {
        Add("Source path:", primer->SourcePath, 1);
        Add("Build configurations:", Joined(primer->BuildConfigs), 1);
    }
}

// The constant serves both as the heading and as the event name to look for, so changing it
// changes the report's text too. The loop takes exactly the events that WriteActions skips. If the
// project has no such event, only the heading is written; the "none" paragraph is for an event
// whose script is empty.
void CSetupReporter::WriteGlobalFunctions() {
    Add("", kEventGlobalFunctions, 6);
    ReportStatus("Generating global functions...");
    for (const auto& event : m_doc.m_ProjectData.Events) {
        if (event->m_strName != kEventGlobalFunctions)
            continue;
        if (event->m_strScript.empty())
            Add("", "No global function script.", 4);
        else
            Add("Global function script:", event->m_strScript, 8);
    }
}

void CSetupReporter::WriteScriptFiles() {
    Add("", "Script Files", 6);
    ReportStatus("Generating script files...");
    // This tag goes out unescaped and must be matched by the closing one after the loop, so any
    // early return added between them has to close it as well.
    AddMarkup("<p>");
    const std::string folder = m_doc.m_GlobalIncludes.GetScriptsFolder();
    // A file name without a root is looked up in the scripts folder: "/home/u/scripts" and "a.lua"
    // give "/home/u/scripts/a.lua", while "C:\lib\a.lua" stays as it is.
    for (const auto& include : m_doc.m_GlobalIncludes.GetFiles()) {
        // The scripts folder is a path of this machine: its own separator joins the name.
        Add("Source path:", IsFullPath(include->Filename) ? include->Filename : folder + "/" + include->Filename, 1);
        Add("Build configurations:", Joined(include->BuildConfigs), 1);
    }
    AddMarkup("</p>");
}

void CSetupReporter::WritePlugins() {
    Add("", "Plugins", 6);
    ReportStatus("Generating plugins list...");
    const auto& plugins = m_doc.m_ProjectData.ActionPlugins;
    // Returns before the paragraph is opened, so the opening and closing tags below stay in pairs.
    if (plugins.GetCount() == 0) {
        Add("", "No plugins included.", 4);
        return;
    }
    AddMarkup("<p>");
    for (const auto& plugin : plugins) {
        // The path is shown relative, as the project stores it, and is not joined to a folder as
        // the script files are.
        Add("Plugin path:", plugin->m_strRelativePath, 1);
        Add("Build configurations:", Joined(plugin->m_BuildConfigs), 1);
    }
    AddMarkup("</p>");
}

int CSetupReporter::WriteBuildConfigurations() {
    Add("", "Build Configurations", 5);
    ReportStatus("Generating build configurations...");
    for (const auto& config : m_doc.m_BuildConfigMgr.GetConfigs()) {
        Add("", "Configuration", 6);
        Add("Configuration name:", config->Name, 0);
        Add("Output folder:", config->OutputFolder, 1);
        Add("Setup filename:", config->Filename, 1);
        // SegmentText sets the flag on every path, so the call has to come before the test.
        bool shown = false;
        const std::string segments = SegmentText(*config, shown);
        if (shown)
            Add("Segment size:", segments, 1);
        // The two strings are references into the configuration, which saves copies but means that
        // a row must not outlive this pass of the outer loop. The table lets the pre-build and
        // post-build programs share the same lines.
        struct Program {
            const char* label;
            const std::string& program;
            const std::string& arguments;
            uint8_t wait;
        };
        const Program programs[] = {
            {"Pre-build program:", config->PreBuildProg, config->PreBuildCmdLine, config->PreBuildWait},
            {"Post-build program:", config->PostBuildProg, config->PostBuildCmdLine, config->PostBuildWait},
        };
        for (const Program& program : programs) {
            // Without a program, its arguments and wait flag mean nothing, so all three lines are
            // dropped, even if the project still holds arguments.
            if (program.program.empty())
                continue;
            Add(program.label, program.program, 1);
            // Empty arguments read "None", so that the line does not look cut off.
            Add("Command line arguments:", program.arguments.empty() ? std::string("None") : program.arguments, 1);
            Add("Wait for program to finish running:", YesNo(program.wait), 1);
        }
        Add("", "Design-time constants", 7);
        // Tested for each configuration, since every one has its own constants; the same name may
        // appear under several with different values.
        if (config->Vars.GetCount() == 0)
            Add("", "No design-time constants.", 4);
        for (const auto& constant : config->Vars) {
            Add("Constant name:", constant->Name, 0);
            Add("Constant value:", constant->Value, 2);
        }
    }
    return 1;
}
