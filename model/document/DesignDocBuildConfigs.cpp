/*
 * Carries the renaming or removal of a build configuration into the name lists of archive files,
 * external files, primer files, global includes, dependency modules and action plugins. Both
 * document methods pass an edit to the same walk, which changes the lists in place, so a further
 * kind of item with such a list has to be added only there.
 */
#include "model/document/DesignDoc.h"

namespace {

// Applies EDIT to the name list of every item limited to configurations, in the project's order.
template <class Edit>
void ForEachConfigList(CDesignDoc& doc, Edit edit) {
    for (const auto& file : doc.m_ArchiveFiles)
        edit(file->BuildConfigs);
    for (const auto& file : doc.m_ExternalFiles)
        edit(file->BuildConfigs);
    for (const auto& primer : doc.m_ProjectData.PrimerFiles)
        edit(primer->BuildConfigs);
    for (const auto& include : doc.m_GlobalIncludes.GetFiles())
        edit(include->BuildConfigs);
    for (const auto& module : doc.m_ProjectData.DependencyModules)
        edit(module->BuildConfigs);
    for (const auto& plugin : doc.m_ProjectData.ActionPlugins)
        edit(plugin->m_BuildConfigs);
}

} // namespace

void CDesignDoc::RenameBuildConfiguration(const std::string& oldName, const std::string& newName) {
    ForEachConfigList(*this, [&](CBuildConfigNameList& list) { CBuildConfigManager::RenameConfigName(oldName, newName, list); });
}

void CDesignDoc::RemoveBuildConfiguration(const std::string& name) {
    ForEachConfigList(*this, [&](CBuildConfigNameList& list) { CBuildConfigManager::DropConfigName(name, list); });
}
