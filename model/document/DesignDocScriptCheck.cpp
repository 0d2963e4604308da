// The check of a converted older project's scripts for loops written for Lua 5.0.
#include "codeedit/Lua50To51Checker.h"
#include "model/document/DesignDoc.h"
#include "screens/VRKScreenBase.h"

namespace {

// Copies one screen list into the checker's form, keeping the order of screens and of their
// events. Unlike EventsOf it filters nothing out.
CScriptCheckProject::Stage StageOf(const char* name, const CObjectList<CVRKScreenBase>& screens) {
    CScriptCheckProject::Stage stage{name, {}};
    for (const auto& screen : screens) {
        CScriptCheckProject::Screen entry{screen->GetName(), {}};
        for (const auto& event : screen->GetEvents())
            entry.events.push_back({event->m_strName, event->m_strScript});
        stage.screens.push_back(std::move(entry));
    }
    return stage;
}

// Every event but the global functions, in list order.
std::vector<CScriptCheckProject::Script> EventsOf(const CObjectList<CQNEvent>& events) {
    std::vector<CScriptCheckProject::Script> scripts;
    for (const auto& event : events)
        if (event->m_strName != kEventGlobalFunctions)
            scripts.push_back({event->m_strName, event->m_strScript});
    return scripts;
}

} // namespace

// Gathers every script of the project into one structure and has it checked. The result is empty
// both when no check was pending and when the check found nothing, so a caller cannot tell these
// apart.
std::string CDesignDoc::RunPendingScriptCheck() {
    if (!m_nScriptCheckPending)
        return std::string();
    // Both flags are cleared before the work starts, so the check runs once per request: a second
    // call returns at the test above, even if this one ends early.
    m_nScriptCheckPending = 0;
    m_runState->scriptCheckPending = false;

    CScriptCheckProject project;
    project.pathName = m_strPathName;
    for (const auto& plugin : m_ProjectData.ActionPlugins)
        project.plugins.push_back(plugin->m_strRelativePath);
    // The project's global functions go in on their own, as EventsOf leaves them out of the event
    // lists. Without such an event the field keeps its initial state.
    if (const CQNEvent* globals = m_ProjectData.FindEvent(kEventGlobalFunctions))
        project.globalFunctions = {globals->m_strName, globals->m_strScript};
    project.actionEvents = EventsOf(m_ProjectData.Events);
    project.uninstallActionEvents = EventsOf(m_UninstallData.Events);
    project.screenStages = {StageOf("Before Installing", m_BeforeInstallingScreens),
                            StageOf("While Installing", m_DuringInstallingScreens.GetScreens()),
                            StageOf("After Installing", m_AfterInstallingScreens)};
    project.uninstallScreenStages = {StageOf("Before Uninstalling", m_UninstallData.BeforeScreens),
                                     StageOf("While Uninstalling", m_UninstallData.DuringScreens.GetScreens()),
                                     StageOf("After Uninstalling", m_UninstallData.AfterScreens)};
    for (const auto& module : m_ProjectData.DependencyModules)
        project.dependencies.push_back({module->Name, module->DetectScript, module->InstallScript});

    // The checker sees the whole project in one call, so everything has to be gathered before this
    // point.
    CVRKHTMLLua50ToLua51Checker checker;
    checker.CheckProject(&project);
    std::string report;
    if (checker.HasFindings())
        checker.WriteReport(&report);
    return report;
}
