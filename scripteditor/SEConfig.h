// The script editor's configuration file: an XML file (root "QNScriptEditor") that may point
// the action definitions, constants, global variables, code templates and help somewhere else.
// It sits beside the program as "<program name>.config.xml" or is named by "/CONFIG:".
//
// A plain value: each record reads the file when it is built, so an edited file counts at the
// next use.
#pragma once

#include <string>

class CQNSEConfig {
public:
    // Loads PATH; when it is empty or does not load, the default file beside the program.
    explicit CQNSEConfig(const std::string& path = "");

    // False (the record left empty) for a file that cannot be read or parsed or that has no
    // "QNScriptEditor" root.
    bool Load(const std::string& path);
    // Loads "<program name>.config.xml" beside the program; false when it is not there.
    bool LoadDefault();
    // Empties every field but the base folder.
    void Clear();

    // The program folder, ending with "/".
    const std::string& GetBaseFolder();
    const std::string& GetConfigFile() const { return m_configFile; }
    std::string GetActionsFolder() { return ResolvePath(m_actionsFolder); }
    std::string GetConstantsFile() { return ResolvePath(m_constantsFile); }
    std::string GetGlobalVarsFile() { return ResolvePath(m_globalVarsFile); }
    std::string GetCodeTemplatesFile() { return ResolvePath(m_codeTemplatesFile); }
    std::string GetHelpFile() { return ResolvePath(m_helpFile); }
    // "ActionsPath" and "HelpTitle" of "HelpFile", as written.
    const std::string& GetActionsHelpPath() const { return m_actionsHelpPath; }
    const std::string& GetHelpTitle() const { return m_helpTitle; }

    // The value when it names something that exists, else the value under the base folder when
    // that exists, else the value unchanged; empty stays empty.
    std::string ResolvePath(const std::string& value);

    // The default configuration file of the running program.
    static std::string DefaultConfigFile();

private:
    std::string m_configFile;
    std::string m_actionsFolder;
    std::string m_constantsFile;
    std::string m_globalVarsFile;
    std::string m_codeTemplatesFile;
    std::string m_helpFile;
    std::string m_actionsHelpPath;
    std::string m_helpTitle;
    std::string m_baseFolder;
};
