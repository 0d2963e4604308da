#include "builder/CommandLineBuild.h"

#include "builder/BuildConfigSnapshot.h"
#include "builder/SetupBuilderBase.h"
#include "builder/SetupBuilderUnattended.h"
#include "builder/VRK7BuildSettings.h"
#include "model/document/DesignDoc.h"
#include "platform/FullPath.h"
#include "platform/TextCase.h"

#include <cstdio>
#include <new>
#include <system_error>

namespace {

constexpr std::string_view kBuild = "/BUILD";
constexpr std::string_view kConfig = "/CONFIG:";
constexpr std::string_view kStdout = "/STDOUT";
constexpr std::string_view kLog = "/LOG:";
constexpr std::string_view kConst = "/CONST:";
constexpr std::string_view kRegistryInit = "/REGISTRYINIT";

bool MatchesSwitch(std::string_view argument, std::string_view switchText, bool wholeArgument) {
    if (switchText.empty() || argument.size() < switchText.size())
        return false;
    if (wholeArgument && argument.size() != switchText.size())
        return false;
    return AsciiEqualNoCase(argument.substr(0, switchText.size()), switchText);
}

bool IsProgramSwitch(std::string_view argument) {
    for (std::string_view whole : {kBuild, kStdout, kRegistryInit})
        if (MatchesSwitch(argument, whole, true))
            return true;
    for (std::string_view prefix : {kConfig, kLog, kConst})
        if (MatchesSwitch(argument, prefix, false))
            return true;
    return false;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "/" and letters, up to the end or to a ":" and its value, with no further "/": a switch, even
// one this program does not know ("/STDUOT"), never a path ("/home/u/p.vrk").
bool LooksLikeSwitch(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '/' || argument.find('/', 1) != std::string_view::npos)
        return false;
    size_t end = 1;
    while (end < argument.size() && IsAsciiLetter(argument[end]))
        ++end;
    return end > 1 && (end == argument.size() || argument[end] == ':');
}

// The text after a prefix switch's own letters, when the switch is there.
std::string SwitchValue(const std::vector<std::string>& args, std::string_view prefix) {
    const std::string found = FindCommandLineSwitch(args, prefix, false);
    return found.size() > prefix.size() ? found.substr(prefix.size()) : std::string();
}

bool HasExtension(const std::string& path, std::string_view extension) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return AsciiEqualNoCase(std::string_view(path).substr(dot + 1), extension);
}

// Why an argument of a build's command line changes nothing.
std::string IgnoredArgumentLine(const std::string& argument) {
    if (LooksLikeSwitch(argument))
        return "Unknown switch ignored: " + argument;
    if (!argument.empty() && argument[0] == '-')
        return "Option ignored: " + argument + " (a project's name does not begin with \"-\")";
    return "Argument ignored: " + argument + " (only one project is built)";
}

// What a build does without the value of a switch given empty.
std::string EmptyValueLine(const std::string& argument) {
    const char* meaning = MatchesSwitch(argument, kConfig, false) ? "the project's first build configuration is built"
                          : MatchesSwitch(argument, kLog, false)  ? "no log file is written"
                                                                  : "no constants file is read";
    return "Switch without a value: " + argument + " (" + meaning + ")";
}

// A run that ends before its build says why wherever its user may look: standard error,
// standard output with "/STDOUT", and the end of the "/LOG:" file.
void WriteFailureLines(const CBuildSwitches& switches, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        WriteHostLine(stderr, line);
        if (switches.toStdout)
            WriteHostLine(stdout, line);
    }
    if (switches.logPath.empty())
        return;
    std::string reason;
    if (!AppendLogLines(switches.logPath, lines, reason))
        WriteHostLine(stderr, LogFileFailure(switches.logPath, reason));
}

} // namespace

std::string FindCommandLineSwitch(const std::vector<std::string>& args, std::string_view switchText,
                                  bool wholeArgument) {
    for (const std::string& argument : args)
        if (MatchesSwitch(argument, switchText, wholeArgument))
            return argument;
    return std::string();
}

CBuildSwitches ParseCommandLine(const std::vector<std::string>& args) {
    CBuildSwitches switches;
    switches.registryInit = !FindCommandLineSwitch(args, kRegistryInit, true).empty();
    switches.build = !FindCommandLineSwitch(args, kBuild, true).empty();
    if (switches.build) {
        switches.configName = SwitchValue(args, kConfig);
        switches.toStdout = !FindCommandLineSwitch(args, kStdout, true).empty();
        switches.logPath = SwitchValue(args, kLog);
        switches.constantsPath = SwitchValue(args, kConst);
        for (std::string_view prefix : {kConfig, kLog, kConst})
            if (const std::string found = FindCommandLineSwitch(args, prefix, false); found.size() == prefix.size())
                switches.emptyValues.push_back(found);
    }
    for (size_t i = 1; i < args.size(); ++i) {
        if (IsProgramSwitch(args[i]))
            continue;
        if (switches.projectPath.empty() && !args[i].empty() && args[i][0] != '-' && !LooksLikeSwitch(args[i]))
            switches.projectPath = args[i];
        else
            switches.ignored.push_back(args[i]);
    }
    return switches;
}

bool IsVersion7ProjectFile(const std::string& path) {
    return HasExtension(path, "vk7");
}

bool IsVersion8ProjectFile(const std::string& path) {
    return HasExtension(path, "vk8");
}

int RunCommandLineBuild(CDesignDoc& document, const CBuildSwitches& switches,
                        const CUnattendedBuilderFactory& makeBuilder) {
    document.m_nBuildRunning = 1;
    const auto& configs = document.m_BuildConfigMgr.GetConfigs();
    CBuildConfig* config = switches.configName.empty()
                               ? (configs.GetCount() ? configs[0] : nullptr)
                               : document.m_BuildConfigMgr.FindBuildConfig(switches.configName);
    int exitCode = kExitNoConfiguration;
    if (!config) {
        // A project without any configuration ends like a configuration that is not there:
        // the configuration is stored before the build and restored after it.
        WriteFailureLines(switches, {"Error (-3): Unattended build failed.  Could not find build configuration: " +
                                     switches.configName});
    } else {
        CBuildConfigSnapshot snapshot(*config);
        std::unique_ptr<SetupBuilderUnattended> builder = makeBuilder(document);
        builder->m_bToStdout = switches.toStdout ? 1 : 0;
        builder->m_bToLogFile = switches.logPath.empty() ? 0 : 1;
        builder->m_strLogFilePath = switches.logPath;
        CVRK7BuildSettings settings;
        settings.m_pBuildConfig = config;
        exitCode = builder->Build(&settings);
        // A build whose log was lost has not told its user what it did.
        if (exitCode == 0 && builder->LogFileFailed())
            exitCode = kExitLogNotWritten;
        builder.reset();
        snapshot.Restore();
    }
    document.m_nBuildRunning = 0;
    return exitCode;
}

std::string ProjectNotOpenedLine(const std::string& reason) {
    return "Error (-4): Unattended build failed.  " + reason;
}

int RefuseUnattendedBuild(const CBuildSwitches& switches, const std::string& reason) {
    WriteFailureLines(switches, {ProjectNotOpenedLine(reason)});
    return kExitProjectNotOpened;
}

namespace {

// The last word of a run that the system refused memory or a thread beyond what the build's own
// steps could say (the builder has removed the build's temporary folder and staged files by
// then): error 1032 wherever the run's lines go, or a fixed line on standard error when even
// that line finds no memory.
int EndRefusedRun(const CBuildSwitches& switches, const char* doing) {
    try {
        WriteFailureLines(switches, {"Error " + std::to_string(CSetupBuilderBase::kErrNoResources) + ": " +
                                     CSetupBuilderBase::ResourceFailureText(doing)});
    } catch (...) {
        std::fputs("Error 1032: Out of memory\n", stderr);
    }
    return CSetupBuilderBase::kErrNoResources;
}

int OpenAndBuild(const CBuildSwitches& switches, const CUnattendedBuilderFactory& makeBuilder) {
    // The project's folder names its files and output (#PROJECTFILEDIR#), so a project named
    // relative to the current folder is named in full before it is opened, or refused when it
    // cannot be.
    std::string path, refusal;
    if (!FullStartPath(switches.projectPath, path, refusal))
        return RefuseUnattendedBuild(switches, refusal);
    if (IsVersion7ProjectFile(path) || IsVersion8ProjectFile(path)) {
        WriteFailureLines(switches, {"Error (-5): Projects from previous versions of Varkona must be converted "
                                     "before use in the current version: " + path});
        return kExitOldProject;
    }
    CDesignRunState state;
    state.unattendedBuild = true;
    state.unattendedToStdout = switches.toStdout;
    state.constantsFile = switches.constantsPath;
    CDesignDoc document(&state);
    document.InstallPreferenceSources();
    if (path.empty() ? !document.OnNewDocument() : !document.OnOpenDocument(path)) {
        WriteFailureLines(switches, {ProjectNotOpenedLine("Could not open project file: " + path),
                                     "> " + (state.openFailure.empty() ? std::string("The project could not be read.")
                                                                       : state.openFailure)});
        return state.exitCode ? state.exitCode : kExitProjectNotOpened;
    }
    return RunCommandLineBuild(document, switches, makeBuilder);
}

} // namespace

int RunUnattendedBuild(const CBuildSwitches& switches, const CUnattendedBuilderFactory& makeBuilder) {
    for (const std::string& argument : switches.ignored)
        WriteHostLine(stderr, IgnoredArgumentLine(argument));
    for (const std::string& argument : switches.emptyValues)
        WriteHostLine(stderr, EmptyValueLine(argument));
    // A build of nothing named would make a default setup the user never described.
    if (switches.projectPath.empty()) {
        WriteFailureLines(switches, {ProjectNotOpenedLine("No project file was named: give the project's file "
                                                          "before /BUILD (an argument beginning with \"-\" is not one).")});
        return kExitProjectNotOpened;
    }
    // Memory or a thread refused while the project is read, or beyond what the build's steps
    // say, still ends the run with its number, never with an abort.
    try {
        return OpenAndBuild(switches, makeBuilder);
    } catch (const std::bad_alloc&) {
        return EndRefusedRun(switches, "opening and building the project");
    } catch (const std::system_error&) {
        return EndRefusedRun(switches, "opening and building the project");
    }
}

int ExitStatusOf(int exitCode) {
    const int status = exitCode & 0xFF;
    return status == 0 && exitCode != 0 ? 1 : status;
}
