/*
 * Runs the resource pages over the document's own lists, which they change in place. A serialized
 * copy taken before the sheet opens lets Cancel put the lists back. After OK the plug-in names are
 * compared with those from before, and the action templates are loaded again only if they differ,
 * ahead of the undo state.
 */
#include "designer/ResourcesSheet.h"

#include "codeedit/ui/EventScriptsSheet.h"
#include "common/ui/QNResizePropSheet.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "settings/projectsettings/ui/PluginsPage.h"
#include "settings/projectsettings/ui/PrimerFilesPage.h"
#include "settings/resources/ui/DependencyModulesPropPage.h"
#include "settings/resources/ui/GlobalIncludesScriptFilesPage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The plug-ins page is the last; CDesignSheets::Provides has the same bound written out, so the
// two must change together.
constexpr int kLastPage = 4;

// Returns copied names, which stay valid when the sheet removes the plug-in objects.
std::vector<std::string> PluginNames(const CProjectData& data) {
    std::vector<std::string> names;
    for (const auto& plugin : data.ActionPlugins)
        names.push_back(plugin->m_strName);
    return names;
}

// The lists the pages edit in place, in one archive.
void SerializeLists(CDesignDoc& document, CArchive& ar) {
    // Storing and loading share this sequence, so each list is read where it was written. A list
    // added here also has to be emptied on Cancel.
    document.m_GlobalIncludes.Serialize(ar);
    document.m_ProjectData.DependencyModules.Serialize(ar);
    document.m_ProjectData.PrimerFiles.Serialize(ar);
    document.m_ProjectData.ActionPlugins.Serialize(ar);
}

} // namespace

bool ShowResources(CDesignDoc& document, int page, QWidget* parent) {
    if (page < 0 || page > kLastPage)
        return false;
    CProjectData& data = document.m_ProjectData;
    const std::vector<std::string> pluginsBefore = PluginNames(data);
    std::vector<uint8_t> saved;
    saved.reserve(0x8000);
    {
        // The block destroys the storing archive before the buffer can be read back.
        CArchive store(saved, CArchive::store);
        SerializeLists(document, store);
    }
    // The sheet's pages in order; without the global functions' page, later indexes move down.
    CQNResizePropSheet sheet("Resources", parent, page);
    sheet.m_strPlacementName = "ResourcesDialog";
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    CDependencyModulesPropPage modules(data.DependencyModules);
    CPrimerFilesPage primer(data.PrimerFiles, &document.m_BuildConfigMgr);
    CGlobalFunctionsPage functions(document);
    CGlobalIncludesScriptFilesPage scripts(document);
    CPluginsPage plugins(data.ActionPlugins, document.m_ActionPlugins, &document.m_BuildConfigMgr);
    for (CPropertyPage* p : std::initializer_list<CPropertyPage*>{&modules, &primer, &functions, &scripts, &plugins})
        sheet.AddPage(p);
    if (sheet.DoModal() != IDOK) {
        document.m_GlobalIncludes.DeleteAll();
        data.DependencyModules.RemoveAll();
        data.PrimerFiles.RemoveAll();
        data.ActionPlugins.RemoveAll();
        CArchive load(saved, CArchive::load);
        SerializeLists(document, load);
        return false;
    }
    const std::vector<std::string> pluginsAfter = PluginNames(data);
    // Order does not matter: A, B against B, A is no change, while A, C against A, B is one,
    // because C is not among the old names.
    const bool pluginsChanged =
        pluginsAfter.size() != pluginsBefore.size() ||
        std::any_of(pluginsAfter.begin(), pluginsAfter.end(), [&](const std::string& name) {
            return std::find(pluginsBefore.begin(), pluginsBefore.end(), name) == pluginsBefore.end();
        });
    if (pluginsChanged) {
        std::vector<std::string> paths;
        for (const auto& plugin : data.ActionPlugins)
            paths.push_back(plugin->m_strRelativePath);
        document.m_ActionTemplates.LoadPluginTemplates(paths, document.m_ActionPlugins);
    }
    document.SaveUndoState();
    document.SetModifiedFlag();
    return true;
}
