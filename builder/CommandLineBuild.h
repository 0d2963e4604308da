// The design program's command line and the build it asks for with "/BUILD": the project is
// opened and built under one configuration without any window, every line going to standard
// output and a log file as the switches say, and the run ends with an exit code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDesignDoc;
class SetupBuilderUnattended;

// The switches of one run. The build's switches count only with "/BUILD".
struct CBuildSwitches {
    bool build = false;        // "/BUILD"
    std::string configName;    // "/CONFIG:<name>": empty builds the project's first configuration
    bool toStdout = false;     // "/STDOUT"
    std::string logPath;       // "/LOG:<file>"
    std::string constantsPath; // "/CONST:<file>"
    bool registryInit = false; // "/REGISTRYINIT": start, initialise and end without a window
    std::string projectPath;   // the first argument that is none of the program's switches
                               // and does not begin with "-"
    // The other arguments that are none of the program's switches: a mistyped switch, an
    // option ("-..."), a second project. A build names them on standard error.
    std::vector<std::string> ignored;
    // The value switches of a build ("/CONFIG:", "/LOG:", "/CONST:") that came with nothing
    // after them, as typed: the build goes on without them and says so on standard error.
    std::vector<std::string> emptyValues;
};

// Exit codes of an unattended run besides the build's own result.
enum : int {
    kExitNoConfiguration = -3,
    kExitProjectNotOpened = -4,
    kExitOldProject = -5,
    kExitLogNotWritten = -6, // the build succeeded, but its "/LOG:" file could not be written
};

// The first argument (the program's path first) equal to the switch, or beginning with it when
// not wholeArgument, compared without regard to case; returned as typed, else empty.
std::string FindCommandLineSwitch(const std::vector<std::string>& args, std::string_view switchText,
                                  bool wholeArgument);
// Reads the switches of a command line (args[0] is the program's path). Only the program's own
// switches are switches: any other argument that does not begin with "-", "/home/u/p.vrk" too,
// can name the project.
CBuildSwitches ParseCommandLine(const std::vector<std::string>& args);

// Projects of the two previous major versions, by extension ("vk7", "vk8", any case).
bool IsVersion7ProjectFile(const std::string& path);
bool IsVersion8ProjectFile(const std::string& path);

// Makes the builder of one unattended build of the document.
using CUnattendedBuilderFactory = std::function<std::unique_ptr<SetupBuilderUnattended>(CDesignDoc&)>;

// The Build command as the command line runs it, on the open document: finds the configuration
// ("/CONFIG:" or the first; -3 with its line on standard output when there is none), builds it
// with the unattended front end and restores the configuration as it was before the build.
// Returns the build's result, -3, or -6 when a build that succeeded could not write its log.
int RunCommandLineBuild(CDesignDoc& document, const CBuildSwitches& switches,
                        const CUnattendedBuilderFactory& makeBuilder);

// The line of an unattended run that cannot open its project, with the reason:
// "Error (-4): Unattended build failed.  REASON".
std::string ProjectNotOpenedLine(const std::string& reason);

// Ends an unattended run that cannot start with its project (a name the text cannot hold):
// the line of ProjectNotOpenedLine goes to standard error, to standard output with "/STDOUT" and
// to the "/LOG:" file, as for any project it cannot open. Returns -4.
int RefuseUnattendedBuild(const CBuildSwitches& switches, const std::string& reason);

// A whole unattended run: a document without any window, the project opened (-4 when it
// cannot be or none is named, -5 for an older version's project), then the build. Returns the
// run's exit code.
int RunUnattendedBuild(const CBuildSwitches& switches, const CUnattendedBuilderFactory& makeBuilder);

// The process exit status of an exit code: the code modulo 256 (-3 gives 253), except that a
// failure whose low byte is 0 (1024, 2048, ...) gives 1, so that a failed build never exits 0.
int ExitStatusOf(int exitCode);
