/*
 * Builds an HTML report of the script lines that look like old table loops. CheckProject walks the
 * project; its scripts end up in CheckScriptText, which tests single lines and counts warnings.
 * Findings travel back up as strings, and a level adds its heading only if something came from
 * below, so sections without findings vanish. The report stays in memory until WriteReport saves
 * it, so CheckProject has to run first. The warning count and the plug-in list decide whether
 * there is anything to save.
 */
#include "codeedit/Lua50To51Checker.h"

#include "common/TextFormatting.h"
#include "platform/AtomicWrite.h"
#include "platform/Prompt.h"
#include "platform/RemoveFile.h"

#include <cstdio>

namespace {

// Two places are filled: the project path goes into the first %s, the time into the second.
constexpr const char* kHeader =
    "<h1>Varkona 9 - Project Conversion Report</h1>\r\n<p>\r\n%s<br>\r\n%s<br>\r\n</p>\r\n\r\n<p>For the most part, "
    "your Varkona 7 and 8 projects will convert over automatically. However, there is one important change that was "
    "introduced to the Lua 5.1 scripting language used in Varkona 9. When using a <i>for loop</i> to iterate through "
    "a table, you must now use the <i>pairs()</i> function as part of your loop. The following example illustrates "
    "the change. More details can be found in the Help file.</p>\r\n\r\n<p>\r\n<b>Old Syntax</b><br>\r\n<code><pre>"
    "\r\nfor x, y in my_table do\r\n     Dialog.Message(x, y)\r\nend\r\n</pre></code>\r\n</p>\r\n\r\n<p>\r\n<b>New "
    "Syntax</b><br>\r\n<code><pre>\r\nfor x, y in pairs(my_table) do\r\n     Dialog.Message(x, y)\r\nend\r\n</pre>"
    "</code>\r\n</p>\r\n\r\n<hr>\r\n<h2>Results of Project Analysis</h2>\r\n<p>The following conversion report will "
    "attempt to alert you to any instances of the old syntax. You'll want to look at each instance and update your "
    "script as needed.</p>\r\n";

// Fixed English names, so the header does not change with the locale as strftime's month names
// would.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Fills the one %s of a fixed format with a text from the project, HTML-escaped.
std::string Fill(const char* format, const std::string& text) {
    const std::string f = format;
    // The format must contain %s. Without it, at + 2 would wrap round to 1 and the format would be
    // repeated from its second character.
    const size_t at = f.find("%s");
    return f.substr(0, at) + EscapeHtml(text) + f.substr(at + 2);
}

// Lines end at CR LF only; empty lines are kept.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // The rest after the last break is a line too, even when empty, so the result has at least one
    // entry.
    lines.push_back(text.substr(start));
    return lines;
}

bool IsOldForLoop(const std::string& line) {
    // The three pieces must follow one another on one line. In "for k, v in t do" they are found
    // at 0, 8 and 13; "for i = 1, 10 do" fails for lack of " in ". What stands between " in " and
    // " do" is not examined, so a loop over pairs(t) is listed as well.
    const size_t forAt = line.find("for ");
    if (forAt == std::string::npos)
        return false;
    const size_t inAt = line.find(" in ", forAt);
    return inAt != std::string::npos && line.find(" do", inAt) != std::string::npos;
}

} // namespace

CVRKHTMLLua50ToLua51Checker::CVRKHTMLLua50ToLua51Checker() = default;

std::tm CVRKHTMLLua50ToLua51Checker::Now() const {
    // A clock that was set replaces the system time for both the header and the file name.
    if (m_now)
        return m_now();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string CVRKHTMLLua50ToLua51Checker::CheckScriptText(const std::string& script) {
    std::string findings;
    const std::vector<std::string> lines = SplitCrLf(script);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsOldForLoop(lines[i]))
            continue;
        // Counted here, where the script tests meet, so callers must not count the returned
        // findings again.
        ++m_nWarnings;
        char number[16];
        std::snprintf(number, sizeof number, "%03d", int(i + 1));
        findings += "[Line: " + std::string(number) + "] " + EscapeHtml(lines[i]) + "<br>\r\n";
    }
    return findings;
}

std::string CVRKHTMLLua50ToLua51Checker::CheckEventScript(const CScriptCheckProject::Script& event) {
    if (event.script.empty())
        return std::string();
    std::string findings = CheckScriptText(event.script);
    if (findings.empty())
        return findings;
    // The name is put in front only now that there are findings; an event without a name shows its
    // lines alone.
    if (!event.name.empty())
        findings = Fill("<b>%s:</b><br>\r\n", event.name) + findings;
    return "<p>" + findings + "</p>\r\n";
}

std::string CVRKHTMLLua50ToLua51Checker::CheckScreen(const CScriptCheckProject::Screen& screen) {
    std::string result;
    for (const CScriptCheckProject::Script& event : screen.events)
        result += CheckEventScript(event);
    // The screen's heading depends on its events' results, so it is added after the loop.
    return result.empty() ? result : Fill("<h3><i>%s</i></h3>\r\n", screen.name) + result;
}

std::string CVRKHTMLLua50ToLua51Checker::CheckDependency(const CScriptCheckProject::Dependency& dependency) {
    std::string result;
    // Pointers avoid copying the scripts; they stay valid because the dependency outlives this
    // call.
    const std::pair<const char*, const std::string*> scripts[] = {{"Detection Script", &dependency.detectScript},
                                                                  {"Installation Script", &dependency.installScript}};
    for (const auto& [heading, script] : scripts) {
        if (script->empty())
            continue;
        const std::string findings = CheckScriptText(*script);
        if (!findings.empty())
            result += "<p>" + Fill("<b>%s</b><br>\r\n", heading) + findings + "</p>\r\n";
    }
    return result.empty() ? result : Fill("<hr><h3>%s</h3>\r\n", dependency.name) + result;
}

std::string CVRKHTMLLua50ToLua51Checker::CheckStages(const std::vector<CScriptCheckProject::Stage>& stages) {
    std::string section;
    for (const CScriptCheckProject::Stage& stage : stages) {
        std::string found;
        for (const CScriptCheckProject::Screen& screen : stage.screens)
            found += CheckScreen(screen);
        // A stage whose screens found nothing adds no heading, and if that holds for all stages
        // the empty result makes CheckProject drop the whole section.
        if (!found.empty())
            section += Fill("<hr><h3>%s</h3>\r\n", stage.name) + found;
    }
    return section;
}

void CVRKHTMLLua50ToLua51Checker::CheckProject(const CScriptCheckProject* project) {
    // Cleared before the null test, so that a call without a project does not leave the previous
    // report or plug-ins behind.
    m_LegacyPlugins.clear();
    m_strReport.clear();
    if (!project)
        return;
    // Must be set before the header is formatted, because FormatReportHeader prints m_strPathName.
    m_strPathName = project->pathName;
    m_strReport = FormatReportHeader();
    m_LegacyPlugins = project->plugins;

    const std::string globals = CheckEventScript(project->globalFunctions);
    if (!globals.empty())
        m_strReport += "<h2>Global Functions</h2>\r\n" + globals;
    // Both event lists share this: the section heading is written only after the list has produced
    // findings.
    const auto events = [&](const std::vector<CScriptCheckProject::Script>& list, const char* heading) {
        std::string found;
        for (const CScriptCheckProject::Script& event : list)
            found += CheckEventScript(event);
        if (!found.empty())
            m_strReport += heading + found;
    };
    events(project->actionEvents, "<hr><h2>Project Action Events</h2>\r\n");
    events(project->uninstallActionEvents, "<hr><h2>Uninstall Action Events</h2>\r\n");
    const std::string screens = CheckStages(project->screenStages);
    if (!screens.empty())
        m_strReport += "<hr><h2>Project Screen Events</h2>\r\n" + screens;
    const std::string uninstallScreens = CheckStages(project->uninstallScreenStages);
    if (!uninstallScreens.empty())
        m_strReport += "<hr><h2>Uninstall Screen Events</h2>\r\n" + uninstallScreens;
    std::string dependencies;
    for (const CScriptCheckProject::Dependency& dependency : project->dependencies)
        dependencies += CheckDependency(dependency);
    if (!dependencies.empty())
        m_strReport += "<hr><h2>Dependencies</h2>\r\n" + dependencies;
    // Comes last because the footer reads the warning count, which the sections above have been
    // raising, and the plug-in list stored earlier.
    m_strReport += FormatReportFooter();
}

std::string CVRKHTMLLua50ToLua51Checker::FormatReportHeader() const {
    const std::tm t = Now();
    char time[64];
    // A 12-hour clock: tm_hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 01 PM. tm_year counts
    // from 1900, so 124 prints as 24.
    std::snprintf(time, sizeof time, "%02d-%s-%02d  %02d:%02d:%02d %s\r\n\r\n", t.tm_mday, kMonths[t.tm_mon % 12],
                  t.tm_year % 100, t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, t.tm_min, t.tm_sec,
                  t.tm_hour < 12 ? "AM" : "PM");
    // Only the path passes through the escaping of Fill; the time is made of digits and fixed
    // words and is put in as it is.
    const std::string header = Fill(kHeader, m_strPathName);
    const size_t at = header.find("%s");
    return header.substr(0, at) + time + header.substr(at + 2);
}

std::string CVRKHTMLLua50ToLua51Checker::FormatReportFooter() const {
    if (m_LegacyPlugins.empty())
        return std::string();
    std::string footer;
    // With no warnings, a report has to list plug-ins to be saved at all, so this sentence is
    // needed only in the plug-in footer.
    if (m_nWarnings == 0)
        footer += "<p>No instances of the old <i>for loop</i> syntax were found.</p>\r\n";
    footer += "\r\n<hr>\r\n<h2>Legacy Plugins</h2>\r\n";
    footer += "<p>The project being imported contains plugins that are not compatible with Varkona 9. Plugins used in "
              "Varkona 7, or 8 were created with version 1 of the Quentara Plugin SDK and are not supported in Varkona "
              "9.</p>\r\n";
    footer += "<p>In order for your project to work you will have to obtain updated versions of the plugins listed "
              "below. Once you have the updated version of these plugins simply install them into the correct plugin "
              "directory and your project should work properly. If you have already installed versions of the listed "
              "plugins that were created using version 2 of the Quentara Plugin SDK then no further action is "
              "necessary.</p>\r\n";
    footer += "<p>The following is a list of Action plugins that will need to be updated in order for your project to "
              "work:</p>\r\n";
    footer += "<h3>Action Plugins</h3>\r\n<ul>\r\n";
    // Plug-in paths come from the project, so they are escaped like script lines.
    for (const std::string& plugin : m_LegacyPlugins)
        footer += "<li>" + EscapeHtml(plugin) + "</li>\r\n";
    footer += "</ul>\r\n\r\n";
    return footer;
}

std::string CVRKHTMLLua50ToLua51Checker::GetReportPath() const {
    // Both separators count. Without one the folder stays empty and the name stays "Unsaved",
    // which makes a path relative to the current directory.
    const size_t slash = m_strPathName.find_last_of("/\\");
    std::string folder, name = "Unsaved";
    if (slash != std::string::npos) {
        folder = m_strPathName.substr(0, slash + 1);
        name = m_strPathName.substr(slash + 1);
        // Only the last extension goes: "my.app.prj" becomes "my.app". The dot is looked for in
        // the name alone, so one in a folder name does no harm.
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    const std::tm t = Now();
    char stamp[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the additions: 2 and 124 become 03 and
    // 2024. The hour is on the 24-hour clock here, unlike in the header, and dashes replace the
    // colons, which Windows file names cannot hold.
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d_%02d-%02d-%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return folder + name + "_" + stamp + ".html";
}

bool CVRKHTMLLua50ToLua51Checker::WriteReport(std::string* writtenPath) {
    // Tested before the path is made, so an existing file is not touched when there is nothing to
    // save.
    if (!HasFindings()) {
        ShowMessage(kNothingToReport, kNothingToReportCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Kept in a variable because GetReportPath reads the clock: a second call could name a
    // different file.
    const std::string path = GetReportPath();
    // A read-only report of the same name is replaced, not kept: the save would give the new
    // report the old one's permissions.
    RemoveFile(path);
    if (vrk::WriteFileAtomic(path, m_strReport) != 0)
        return false;
    // Set only after a successful save; on failure the caller's string keeps its old value.
    if (writtenPath)
        *writtenPath = path;
    return true;
}
