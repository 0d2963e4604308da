#include "screens/ScreenProject.h"

namespace {
CScreenProject* g_project = nullptr;
}

CScreenProject* CScreenProject::Current() { return g_project; }

CScreenProject* CScreenProject::Install(CScreenProject* project) {
    CScreenProject* previous = g_project;
    g_project = project;
    return previous;
}

std::string ExpandProjectVariables(const std::string& text) {
    return g_project ? g_project->ExpandVariables(text) : text;
}

int IsPerUserShortcutProject() { return g_project && !g_project->IsAllUsersShortcuts() ? 1 : 0; }

void SetProjectSessionVariable(const std::string& name, const std::string& value) {
    if (g_project)
        g_project->SetSessionVariable(name, value, 10);
}
