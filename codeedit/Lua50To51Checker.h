// The check of an older project's scripts after it was converted: scripts written for Lua 5.0
// could loop over a table with "for k, v in t do", which Lua 5.1 writes with pairs(t). Every
// script line that looks like such a loop is listed in an HTML report beside the project,
// together with the project's action plug-ins, which were made for the older plug-in kit. The
// check is a substring test per line: it points at loops to review, it does not parse Lua.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// What the check reads of a project.
struct CScriptCheckProject {
    struct Script {
        std::string name;
        std::string script;
    };
    struct Screen {
        std::string name;
        std::vector<Script> events;
    };
    struct Stage {
        std::string name;
        std::vector<Screen> screens;
    };
    struct Dependency {
        std::string name;
        std::string detectScript;
        std::string installScript;
    };
    // The project file, empty when it was never saved.
    std::string pathName;
    // The action plug-ins, by their paths relative to the Plugins folder.
    std::vector<std::string> plugins;
    // The global-functions event, and the other install and uninstall events in list order.
    Script globalFunctions;
    std::vector<Script> actionEvents;
    std::vector<Script> uninstallActionEvents;
    // Before, while and after installing; the same for uninstalling.
    std::vector<Stage> screenStages;
    std::vector<Stage> uninstallScreenStages;
    std::vector<Dependency> dependencies;
};

class CVRKHTMLLua50ToLua51Checker {
public:
    // The clock of the report's header and name (local time); tests set their own.
    std::function<std::tm()> m_now;

    CVRKHTMLLua50ToLua51Checker();

    // Fills the report from the project; no project leaves it empty with no findings.
    void CheckProject(const CScriptCheckProject* project);
    int GetWarningCount() const { return m_nWarnings; }
    bool HasFindings() const { return m_nWarnings != 0 || !m_LegacyPlugins.empty(); }
    const std::string& GetReportText() const { return m_strReport; }
    // The report beside the project: "<folder><name>_dd-mm-YYYY_HH-MM-SS.html" ("Unsaved" for a
    // project never saved).
    std::string GetReportPath() const;
    // Writes the report, replacing a file of that name (a read-only one too); false when it
    // cannot be written. Without findings nothing is written and the user is told so.
    bool WriteReport(std::string* writtenPath = nullptr);

    // The loop rule over one script: a finding line per loop, counted as a warning.
    std::string CheckScriptText(const std::string& script);
    std::string CheckEventScript(const CScriptCheckProject::Script& event);

    static constexpr const char* kNothingToReport = "No warnings have been found in the project.";
    static constexpr const char* kNothingToReportCaption = "Nothing to Report!";

private:
    std::string CheckScreen(const CScriptCheckProject::Screen& screen);
    std::string CheckDependency(const CScriptCheckProject::Dependency& dependency);
    std::string CheckStages(const std::vector<CScriptCheckProject::Stage>& stages);
    std::string FormatReportHeader() const;
    std::string FormatReportFooter() const;
    std::tm Now() const;

    std::string m_strReport;
    int m_nWarnings = 0;
    std::vector<std::string> m_LegacyPlugins;
    std::string m_strPathName;
};
