// The project's session-variable list: it takes in the built-in variables of the defaults file
// and gives the built-in variables their values as they are on the designer's machine, so
// that texts with variable references can be resolved while the project is designed. Folders
// of the machine a setup runs on (Windows, System, Fonts, Program Files, Common Files) get
// their usual Windows values.
#pragma once

#include "model/base/SessionVariableManager.h"

#include <string>

class CDTSessionVarMgr : public CSessionVariableManager {
public:
    // Appends the variables of the defaults file (the file "_default_session_vars.xml").
    void LoadDefaults();
    // The base reading, then the defaults the list lacks; returns the base result.
    bool ReadXML(CQNXMLDocument& doc, bool replace) override;
    // Appends, in file order, every variable of the defaults file whose exact name this list
    // does not hold, with the file's Name, Type and Value. A missing or broken file adds
    // nothing.
    void AddMissingDefaults();
    // Sets the built-in variables, in a fixed order, each with SetVariable (name, value, type
    // 0): an existing variable keeps its Type, a new one gets Type 0 and is never saved.
    void SetDesignTimeValues() override;
    // Whether NAME is one of the built-in variables that SetDesignTimeValues sets: the setup
    // gives each its value on the machine it runs on, whatever value the project holds.
    static bool IsFilledByTarget(const std::string& name);
    // The folder of the DAO library: the "Path" of the first DAO key of the registry that
    // exists (a path to the .dll itself gives its folder); when nothing exists there,
    // "%CommonFilesFolder%\Microsoft Shared\DAO" expanded through this list.
    std::string GetDAOPath() const;

    std::string m_defaultsFile;
};
