// The project's global script includes: Lua files that every build of the setup carries as
// global scripts, each limited to build configurations. A new project starts with the
// program's own global functions script as a required entry.
#pragma once

#include "builder/config/BuildConfigManager.h"
#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;
class CSessionVariableManager;

class CGlobalIncludeLuaFile : public CObject {
    VRK_DECLARE_SERIAL(CGlobalIncludeLuaFile)
public:
    static constexpr const char* ELEMENT = "GlobalIncludeScriptFile";

    CGlobalIncludeLuaFile();

    // 1 for an entry the program added itself; the page warns before it is removed.
    int32_t Required = 0;
    // The file as the user gave it: absolute, relative, a bare name, or with design-time
    // constants and %Name% session variables.
    std::string Filename;
    // The whole text of the file; only the build's copy fills it.
    std::string Script;
    CBuildConfigNameList BuildConfigs;

    void Serialize(CArchive& ar) override;
    // Replaces the path by its expansion through the variables (the build's copy does this).
    void ExpandSessionVariables(const CSessionVariableManager& variables);
    // A GlobalIncludeScriptFile element (Filename, QNReq, BuildConfigs) as the next child of
    // the current element; returns 1.
    int WriteXML(CXMLOutput out) const;
    // Reads a GlobalIncludeScriptFile element: the child position or the first such child of
    // the current element, or the current element itself. 0 when there is none, else 1. A
    // record without BuildConfigs belongs to no configuration.
    int ReadXML(CQNXMLDocument& doc);
};

class CGlobalIncludeLuaFileManager {
public:
    // The global functions script every new project includes.
    static constexpr const char* GLOBAL_FUNCTIONS_SCRIPT = "_VRK70_Global_Functions.lua";

    CGlobalIncludeLuaFileManager() = default;
    virtual ~CGlobalIncludeLuaFileManager() = default;

    CObjectList<CGlobalIncludeLuaFile>& GetFiles() { return m_files; }
    const CObjectList<CGlobalIncludeLuaFile>& GetFiles() const { return m_files; }

    void DeleteAll() { m_files.RemoveAll(); }
    // Appends the global functions script as a required entry for every configuration: by its
    // bare name when such a file lies in the working folder, else in the program's include
    // scripts folder through the "#VRKDIR#" constant.
    void AddDefaultIncludes();
    // The folder of the program's include scripts, without a final separator: the stored
    // folder while it exists, else the program folder followed by "Includes/Scripts".
    std::string GetScriptsFolder();
    // Where a build reads an include named FILENAME: a full path as it stands, any other name in
    // the scripts folder (never the current folder), with "/" for every separator.
    std::string GetIncludePath(const std::string& filename);

    // The object-list form; loading replaces every entry. The scripts folder is not stored.
    void Serialize(CArchive& ar);

private:
    CObjectList<CGlobalIncludeLuaFile> m_files;
    std::string m_scriptsFolder;
};
