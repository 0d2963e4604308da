// The script editor's action catalogue: one per process, holding the action definitions, the
// constants, the global variables and the code templates that every editor window is given.
#pragma once

#include "actions/ActionTemplateManager.h"
#include "codeedit/CodeTemplate.h"

#include <string>
#include <utility>
#include <vector>

namespace qnse {

class CActionTemplateManager : public ::CActionTemplateManager {
public:
    using NamedValue = std::pair<std::string, std::string>;

    static CActionTemplateManager* GetInstance();
    static void DeleteInstance();

    // Loads the actions, then (each only when the one before loaded) the constants (root
    // "Constants", "Constant" elements with "Name" and "Value"), the global variables (root
    // "Globals", "GlobalVar" elements) and the code templates. What could not be loaded stays
    // empty; true when all four loaded.
    bool Initialize(const std::string& actionsFolder, const std::string& constantsFile,
                    const std::string& globalVarsFile, const std::string& codeTemplatesFile);

    const std::vector<NamedValue>& GetConstants() const { return m_constants; }
    const std::vector<NamedValue>& GetGlobalVariables() const { return m_globals; }
    CCodeTemplateManager& GetCodeTemplates() { return m_codeTemplates; }

private:
    std::vector<NamedValue> m_constants;
    std::vector<NamedValue> m_globals;
    CCodeTemplateManager m_codeTemplates;
};

// The NAME and VALUE children of every ITEM element under the root ROOT of the file; false
// when the file cannot be read or has another root.
bool LoadNamedValues(const std::string& path, const char* root, const char* item,
                     std::vector<std::pair<std::string, std::string>>& values);

}  // namespace qnse
