// The script editor's command line: script files to open, "/CONFIG:" followed by a
// configuration file, and other switches that change nothing. Full paths begin with "/" on this
// machine, so a switch is "/CONFIG:..." or a single word after "/" ("/REGISTRYINIT"); an
// argument such as "/home/u/a.lua" names a file.
#pragma once

#include <string>
#include <vector>

namespace qnse {

// Scans ARGS (the program path first) for the first argument that begins with NAME, letters
// compared without regard to case. With EXACT it counts only when it is exactly NAME and the
// result is the whole argument; otherwise the result is the whole argument or, with VALUE, the
// text after NAME. The scan goes on past an empty result; empty when nothing matches.
std::string GetCommandLineSwitch(const std::vector<std::string>& args, const std::string& name, bool exact,
                                 bool value);

// The file that "/CONFIG:" names, when it exists; empty otherwise.
std::string GetConfigSwitchFile(const std::vector<std::string>& args);

struct CQNSECommandLineInfo {
    // The first plain argument: the file that the program opens first; empty for a new document.
    std::string m_strFileName;
    // Every later plain argument, in the order given.
    std::vector<std::string> m_extraFiles;

    // Sorts ARGS (without the program path) into the file names; switches are passed over.
    void Parse(const std::vector<std::string>& args);
};

bool IsSwitch(const std::string& arg);

}  // namespace qnse
