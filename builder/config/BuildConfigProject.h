// What the build configurations ask of the open project: when a configuration is renamed or
// removed, every project item's build-configuration name list follows. The project document
// installs itself; without an open project nothing is asked.
#pragma once

#include <string>

class CBuildConfigProject {
public:
    virtual ~CBuildConfigProject() = default;

    // Every item's list that names OLDNAME names NEWNAME instead (at its end).
    virtual void RenameBuildConfiguration(const std::string& oldName, const std::string& newName) = 0;
    // Every item's list loses NAME; lists reading "All" stay.
    virtual void RemoveBuildConfiguration(const std::string& name) = 0;

    // The open project, or null.
    static CBuildConfigProject* Current();
    // Installs the open project (not owned) and returns the one it replaces.
    static CBuildConfigProject* Install(CBuildConfigProject* project);
};
