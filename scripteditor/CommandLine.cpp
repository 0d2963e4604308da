/*
 * Reads the arguments in two independent ways. GetCommandLineSwitch looks a switch up by name, and
 * GetConfigSwitchFile builds on it to get an existing configuration file. Parse instead splits the
 * arguments into file names and switches, with IsSwitch deciding which is which.
 */
#include "scripteditor/CommandLine.h"

#include "platform/FileFind.h"
#include "platform/TextCase.h"

namespace qnse {

std::string GetCommandLineSwitch(const std::vector<std::string>& args, const std::string& name, bool exact,
                                 bool value) {
    const std::string wanted = AsciiUpperCase(name);
    for (const std::string& arg : args) {
        // An argument shorter than the name compares unequal here, so the substr below always
        // starts within the text.
        if (AsciiUpperCase(arg).compare(0, wanted.size(), wanted) != 0)
            continue;
        std::string result;
        if (exact) {
            // The beginning already matches, so equal length means the whole argument matches.
            if (arg.size() == wanted.size())
                result = arg;
        } else {
            result = value ? arg.substr(wanted.size()) : arg;
        }
        if (!result.empty())
            return result;
    }
    return {};
}

std::string GetConfigSwitchFile(const std::vector<std::string>& args) {
    const std::string path = GetCommandLineSwitch(args, "/CONFIG:", false, true);
    return !path.empty() && FileExists(ResolveCase(path)) ? ResolveCase(path) : std::string();
}

bool IsSwitch(const std::string& arg) {
    if (arg.empty() || arg[0] != '/')
        return false;
    const std::string upper = AsciiUpperCase(arg);
    // Tested before the slash rule, because "/CONFIG:/x/c.xml" has further slashes and would
    // otherwise count as a file name.
    if (upper.rfind("/CONFIG:", 0) == 0)
        return true;
    // Full paths of this machine begin with "/" too: a word with no further "/" is a switch,
    // anything deeper names a file.
    return arg.find('/', 1) == std::string::npos;
}

void CQNSECommandLineInfo::Parse(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg.empty() || IsSwitch(arg))
            continue;
        if (m_strFileName.empty())
            m_strFileName = arg;
        else
            m_extraFiles.push_back(arg);
    }
}

}  // namespace qnse
