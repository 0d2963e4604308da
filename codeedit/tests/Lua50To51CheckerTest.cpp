/*
 * Checks the search for old for loops in scripts and the HTML report made of the findings. Single
 * scripts go in first, then a whole project, whose scripts are gathered section by section into
 * one report, and last comes the writing of that report to disk. The checkers come from Checker,
 * which puts in a fixed clock, because the time stands in the report and in its file name and both
 * are compared as exact text.
 */
#include "codeedit/Lua50To51Checker.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/NameForms.h"
#include "testsupport/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The moment is 5 March 2019, 14:07:33. tm_year counts from 1900 and tm_mon from 0, so 2 is March.
// The report shows it as 05-Mar-19 02:07:33 PM, the file name as 05-03-2019_14-07-33.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2019 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 33;
    return t;
}

CVRKHTMLLua50ToLua51Checker Checker() {
    CVRKHTMLLua50ToLua51Checker checker;
    checker.m_now = FixedTime;
    return checker;
}

TEST(Lua50To51Checker, TheLoopRuleLineByLine) {
    struct Case {
        std::string script;
        std::string findings;
        int warnings;
    };
    // The rule goes by the look of a line, not by Lua's grammar: a comment counts, and so does a
    // loop that already uses pairs, while a tab before "in", or a "do" on the next line, keeps a
    // loop from being found. Lines end at CR LF and are numbered from 1, blank ones included.
    const Case cases[] = {
        {"a = 1\r\n\r\nfor k, v in pairs(t) do", "[Line: 003] for k, v in pairs(t) do<br>\r\n", 1},
        {"for i = 1, 10 do\r\nend", "", 0},
        {"-- for each x in list do", "[Line: 001] -- for each x in list do<br>\r\n", 1},
        {"for k, v\tin t do", "", 0},
        {"for a in t do\nfor b in u do", "[Line: 001] for a in t do\nfor b in u do<br>\r\n", 1},  // LF only: one line
        {"for x in <b>t</b> do", "[Line: 001] for x in &lt;b&gt;t&lt;/b&gt; do<br>\r\n", 1},
        {"for x in t\r\ndo", "", 0},
    };
    for (const Case& c : cases) {
        // A new checker for each row, so that the warning count is that of this script alone.
        CVRKHTMLLua50ToLua51Checker checker = Checker();
        EXPECT_EQ(checker.CheckScriptText(c.script), c.findings) << c.script;
        EXPECT_EQ(checker.GetWarningCount(), c.warnings) << c.script;
    }
    CVRKHTMLLua50ToLua51Checker checker = Checker();
    // An event's findings stand in one paragraph under its title, whose angle brackets are escaped
    // as those in the script are.
    EXPECT_EQ(checker.CheckEventScript({"On <Startup>", "x = 1\r\n\r\nfor k, v in pairs(t) do"}),
              "<p><b>On &lt;Startup&gt;:</b><br>\r\n[Line: 003] for k, v in pairs(t) do<br>\r\n</p>\r\n");
    EXPECT_EQ(checker.CheckEventScript({"Empty", ""}), "");
}

// Holds four old loops, one each in the global functions, the action events, the screen events and
// the dependencies. The numeric loop in On Startup, the stage without screens and the plain call
// on Finish are there to be left out of the report.
CScriptCheckProject Project() {
    CScriptCheckProject project;
    project.pathName = "/work/setups/Demo.vrk";
    project.globalFunctions = {"Global Functions", "for k in t do"};
    project.actionEvents = {{"On Startup", "for i = 1, 2 do"}, {"On Shutdown", "for a, b in c do"}};
    project.screenStages = {{"Before Installing", {{"Welcome", {{"On Next", "for x in y do"}}}}},
                            {"While Installing", {}},
                            {"After Installing", {{"Finish", {{"On Next", "done()"}}}}}};
    project.dependencies = {{"Runtime", "", "for p in q do"}};
    return project;
}

TEST(Lua50To51Checker, TheReportListsEachSectionOnce) {
    CVRKHTMLLua50ToLua51Checker checker = Checker();
    const CScriptCheckProject project = Project();
    checker.CheckProject(&project);
    const std::string& report = checker.GetReportText();
    EXPECT_EQ(checker.GetWarningCount(), 4);
    EXPECT_NE(report.find("/work/setups/Demo.vrk<br>\r\n05-Mar-19  02:07:33 PM\r\n\r\n<br>"), std::string::npos);
    const size_t globals = report.find("<h2>Global Functions</h2>");
    // On Shutdown right after the heading shows that On Startup, which has no finding, gets no
    // paragraph.
    const size_t actions = report.find("<hr><h2>Project Action Events</h2>\r\n<p><b>On Shutdown:</b>");
    const size_t screens = report.find("<hr><h2>Project Screen Events</h2>\r\n<hr><h3>Before Installing</h3>\r\n"
                                       "<h3><i>Welcome</i></h3>\r\n<p><b>On Next:</b>");
    const size_t dependencies = report.find("<hr><h2>Dependencies</h2>\r\n<hr><h3>Runtime</h3>\r\n<p><b>Installation "
                                            "Script</b><br>\r\n[Line: 001] for p in q do<br>\r\n</p>\r\n");
    ASSERT_NE(globals, std::string::npos);
    ASSERT_NE(actions, std::string::npos);
    ASSERT_NE(screens, std::string::npos);
    ASSERT_NE(dependencies, std::string::npos);
    EXPECT_TRUE(globals < actions && actions < screens && screens < dependencies);
    EXPECT_EQ(report.find("for k in t do"), report.rfind("for k in t do")) << "global functions appear once";
    EXPECT_EQ(report.find("After Installing"), std::string::npos);
    EXPECT_EQ(report.find("Legacy Plugins"), std::string::npos);
    EXPECT_EQ(checker.GetReportPath(), "/work/setups/Demo_05-03-2019_14-07-33.html");

    // With no path there is no folder or project name to build on, so the report's name starts
    // with Unsaved.
    CScriptCheckProject unsaved;
    checker.CheckProject(&unsaved);
    EXPECT_EQ(checker.GetReportPath(), "Unsaved_05-03-2019_14-07-33.html");
    // A null project empties the report rather than leaving the text of the one before.
    checker.CheckProject(nullptr);
    EXPECT_EQ(checker.GetReportText(), "");
}

TEST(Lua50To51Checker, PluginsAloneGiveANoInstancesReportAndNeitherWritesNothing) {
    CTempFolder temp;
    CTestPrompt prompt;
    CVRKHTMLLua50ToLua51Checker checker = Checker();
    // A read-only report of the same name is replaced by a new one, in a folder of plain letters
    // as in one named with letters above 127 (program text; the host's UTF-8 beside it).
    for (const CNameForms& name : {kPlainName, kAccentedName}) {
        const std::string folder = name.text, hostFolder = name.host;
        CScriptCheckProject project;
        project.pathName = temp / folder + "/Old.vrk";
        project.plugins = {"Tools/<Old>.lmd"};
        checker.CheckProject(&project);
        // A listed plugin counts as a finding by itself, even when no script holds an old loop.
        ASSERT_TRUE(checker.HasFindings());
        // The fixed clock makes the report's name known beforehand, so an old file can be put in
        // its way.
        const std::string hostPath = temp.Write(hostFolder + "/Old_05-03-2019_14-07-33.html", "stale");
        chmod(hostPath.c_str(), 0444);
        std::string written;
        ASSERT_TRUE(checker.WriteReport(&written)) << folder;
        EXPECT_EQ(written, temp / folder + "/Old_05-03-2019_14-07-33.html");
        const std::string report = ReadFileText(hostPath);
        EXPECT_EQ(report, checker.GetReportText());
        EXPECT_NE(std::filesystem::status(hostPath).permissions() & std::filesystem::perms::owner_write,
                  std::filesystem::perms::none)
            << folder << ": the read-only report was kept";
        EXPECT_NE(report.find("<p>No instances of the old <i>for loop</i> syntax were found.</p>\r\n\r\n<hr>\r\n"
                              "<h2>Legacy Plugins</h2>"),
                  std::string::npos);
        EXPECT_NE(report.find("<ul>\r\n<li>Tools/&lt;Old&gt;.lmd</li>\r\n</ul>\r\n\r\n"), std::string::npos);
    }
    // The successful writes show no message, so the single one expected below belongs to the clean
    // project.
    EXPECT_TRUE(prompt.Messages().empty());

    CScriptCheckProject clean;
    clean.pathName = temp / "Clean.vrk";
    checker.CheckProject(&clean);
    EXPECT_FALSE(checker.HasFindings());
    EXPECT_FALSE(checker.WriteReport());
    EXPECT_FALSE(std::filesystem::exists(temp / "Clean_05-03-2019_14-07-33.html"));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, CVRKHTMLLua50ToLua51Checker::kNothingToReport);
    EXPECT_EQ(prompt.Messages()[0].caption, "Nothing to Report!");
}

} // namespace
