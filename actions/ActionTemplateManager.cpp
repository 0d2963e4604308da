/*
 * Holds the catalogue of actions, which is built in two steps. LoadTemplates empties it and reads
 * the definition files of a folder; LoadPluginTemplates then adds the actions of the plug-ins that
 * a project names. The second step can be repeated for another project, since it first drops the
 * plug-in actions added before. The first step must not follow the second, because it discards the
 * plug-in actions as well.
 */
#include "actions/ActionTemplateManager.h"

#include "actions/ActionPluginManager.h"
#include "common/DirectoryManager.h"
#include "common/FileInfoArray.h"
#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"

#include <algorithm>

namespace {

const char* const kPluginCaption = "Error Reading Plugin Actions";

} // namespace

bool CActionTemplateManager::LoadTemplates(const std::string& folder) {
    m_Templates.clear();
    bool result = FolderExists(folder);

    CFileInfoArray files;
    // Sorted by name, as the files of a folder come on the system the program was made for.
    files.AddFolder(folder, "*.xml", false, CFileInfoArray::pathAscending, false, nullptr, nullptr);
    CQNXMLDocument doc;
    for (int i = 0; i < files.GetSize() && result; ++i) {
        doc.SetDocument("");
        // The first file that cannot be read or lacks the main element ends the loading with
        // false; definitions from the files sorted before it stay in the catalogue.
        if (!doc.LoadFile(files[i].GetFilePath().c_str()) || !doc.FindElement("ActionTemplates")) {
            result = false;
            break;
        }
        while (doc.FindChildElement("Action")) {
            auto definition = std::make_unique<CActionTemplate>();
            if (definition->LoadFromXML(doc))
                m_Templates.push_back(std::move(definition));
        }
    }
    return result;
}

const CActionTemplate* CActionTemplateManager::FindTemplate(const std::string& name) const {
    for (const auto& definition : m_Templates)
        if (definition->m_strName == name)
            return definition.get();
    return nullptr;
}

bool CActionTemplateManager::LoadPluginTemplates(const std::vector<std::string>& projectPlugins,
                                                 const CActionPluginManager& installed) {
    // Pointers to plug-in actions that FindTemplate gave out earlier are invalid from here on.
    std::erase_if(m_Templates, [](const auto& t) { return t->m_nSourceKind != CActionTemplate::builtIn; });

    std::vector<std::string> paths;
    // Repeated paths are dropped and the project's order is kept, so no plug-in is read or
    // reported twice under the same spelling. The order matters below, where the first action of a
    // name wins.
    for (const std::string& path : projectPlugins)
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);

    std::vector<std::string> missing;
    for (const std::string& path : paths) {
        const CActionPluginInfo* plugin = installed.FindPlugin(path);
        if (!plugin) {
            missing.push_back(path);
            continue;
        }
        CQNXMLDocument doc;
        if (!doc.SetDocument(plugin->m_strActionXML.c_str())) {
            ShowMessage("Failed to read XML from plugin: " + plugin->m_strName + "\n", kPluginCaption,
                                   MB_ICONEXCLAMATION);
            continue;
        }
        if (!doc.FindElement("ActionTemplates")) {
            ShowMessage("Failed to find main XML tag from plugin: " + plugin->m_strName + "\n",
                                   kPluginCaption, MB_ICONEXCLAMATION);
            continue;
        }
        while (doc.FindChildElement("Action")) {
            auto definition = std::make_unique<CActionTemplate>();
            // An action whose name is already taken is left out: a plug-in cannot replace a
            // built-in action, and of two plug-ins the one named first in the project wins.
            if (!definition->LoadFromXML(doc) || FindTemplate(definition->m_strName))
                continue;
            definition->m_nSourceKind = CActionTemplate::pluginSupplied;
            definition->m_strPluginPath = path;
            m_Templates.push_back(std::move(definition));
        }
    }

    // The plug-ins that were not found share one message, and each is probed again to give the
    // reason beside its path.
    if (!missing.empty()) {
        std::string text = "The following action plugins are referenced by\r\nthis project but could not be "
                           "loaded. Please\r\nre-install or address the issues for the plugins\r\nreferenced "
                           "below:\r\n\r\n";
        for (const std::string& path : missing)
            text += path + DescribePluginProblem(GetProgramFolder(7), path) + "\r\n";
        ShowMessage(text, kPluginCaption, MB_ICONEXCLAMATION);
    }
    // Problems with plug-ins are told to the user in messages and do not change the result.
    return true;
}
