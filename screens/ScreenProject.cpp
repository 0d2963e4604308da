/*
 * Keeps the single slot that holds the open project and routes the free helper functions through
 * it. Each helper looks the project up again on every call, so it follows whatever Install last
 * set.
 */
#include "screens/ScreenProject.h"

#include "platform/ServiceSlot.h"

namespace {
CServiceSlot<CScreenProject*> g_project{"screen project"};
}

CScreenProject* CScreenProject::Current() { return g_project.Get(); }

CScreenProject* CScreenProject::Install(CScreenProject* project) { return g_project.Install(project); }

std::string ExpandProjectVariables(const std::string& text) {
    CScreenProject* project = CScreenProject::Current();
    return project ? project->ExpandVariables(text) : text;
}

int IsPerUserShortcutProject() {
    CScreenProject* project = CScreenProject::Current();
    // 0 therefore has two meanings: no project is open, or its shortcuts are for all users.
    return project && !project->IsAllUsersShortcuts() ? 1 : 0;
}

void SetProjectSessionVariable(const std::string& name, const std::string& value) {
    if (CScreenProject* project = CScreenProject::Current())
        project->SetSessionVariable(name, value, 10);
}
