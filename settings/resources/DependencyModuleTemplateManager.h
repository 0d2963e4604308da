// Ready-made dependency modules: one template file ("*.xml", root DependencyTemplate holding
// one Dependency element) per module in the program's Dependencies folder. The manager reads
// them all, copies one into the open project by name, and reads and writes single template
// files for the dependency modules page's Browse and Export commands.
#pragma once

#include "platform/ObjectList.h"

#include <memory>
#include <string>

class CSetupDependency;

class CDependencyModuleTemplateManager {
public:
    static constexpr const char* ROOT = "DependencyTemplate";

    // Replaces the templates with those of the templates folder, in the folder's listing order
    // (subfolders are not read). Files that are no template are skipped silently.
    void LoadTemplates();
    const CObjectList<CSetupDependency>& GetTemplates() const { return m_templates; }

    // Copies the first template of the name (any letter case) into the project's dependency
    // modules, unless a module of that name is there already. False only when no template has the name.
    bool AddToProject(const std::string& name, CObjectList<CSetupDependency>& project) const;

    // A module read from a template file, or null for a file that is no template.
    static std::unique_ptr<CSetupDependency> ReadTemplateFile(const std::string& path);
    // Stamps the module with today's revision date and writes it as a template file. The file
    // is written whole beside the target and renamed over it (a read-only target too), so a
    // failed save keeps the old file. True when it was saved.
    static bool WriteTemplateFile(CSetupDependency& module, const std::string& path);

private:
    CObjectList<CSetupDependency> m_templates;
};
