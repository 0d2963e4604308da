// The action catalogue: the built-in action definitions of the Actions folder, followed by the
// actions of the plug-ins the project uses.
#pragma once

#include "actions/ActionTemplate.h"

#include <memory>
#include <string>
#include <vector>

class CActionPluginManager;

class CActionTemplateManager {
public:
    bool LoadTemplates(const std::string& folder);
    // Replaces the plug-in actions by those of the plug-ins the project names (relative
    // paths, in the project's order); warns about plug-ins that cannot be read.
    bool LoadPluginTemplates(const std::vector<std::string>& projectPlugins,
                             const CActionPluginManager& installed);
    const CActionTemplate* FindTemplate(const std::string& name) const;

    const std::vector<std::unique_ptr<CActionTemplate>>& GetTemplates() const { return m_Templates; }

private:
    std::vector<std::unique_ptr<CActionTemplate>> m_Templates;
};
