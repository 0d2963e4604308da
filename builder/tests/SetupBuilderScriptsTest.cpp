#include "builder/config/BuildConfig.h"
#include "builder/tests/StepBuilder.h"
#include "common/QNEvent.h"
#include "model/document/tests/DocumentFixture.h"

#include <filesystem>

namespace {

class ScriptsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        m_config.Name = "Release";
        m_config.OutputFolder = m_t.MakeFolder("output");
        m_builder = std::make_unique<CStepBuilder>(&Doc());
        m_builder->UseConfiguration(&m_config);
        m_builder->m_Languages.AddTail(new CVRKLanguageMap);
        COSConditionManager::SetAllOS(m_builder->m_ProjectData.Requirements.OSCond);
    }

    void AddInclude(const std::string& path) {
        auto* include = new CGlobalIncludeLuaFile;
        include->Filename = path;
        m_builder->m_GlobalIncludes.GetFiles().AddTail(include);
    }

    std::vector<std::string> IncludeNames() const {
        std::vector<std::string> names;
        for (const auto& include : m_builder->m_GlobalIncludes.GetFiles())
            names.push_back(include->Filename);
        return names;
    }

    CBuildConfig m_config;
    std::unique_ptr<CStepBuilder> m_builder;
};

TEST_F(ScriptsTest, FirstSyntaxErrorIsReportedWithItsPlaceAndLaterEventsAreNotChecked) {
    CObjectList<CQNEvent>& events = m_builder->m_ProjectData.Events;
    events.AddTail(new CQNEvent("On Preload", "", ""));
    events.AddTail(new CQNEvent("On Startup", "local a = 1\r\nlocal b = 2\r\n   if a = b then\r\nend", ""));
    events.AddTail(new CQNEvent("On Shutdown", "this does not compile either", ""));
    // A script that would fail if it ran: compiling never runs it.
    events.AddTail(new CQNEvent("On Exit", "error('ran')", ""));

    EXPECT_EQ(m_builder->ValidateProject(), 3100);
    EXPECT_EQ(m_builder->GetErrorCount(), 1);
    EXPECT_EQ(m_builder->m_lines.back(),
              "Error 3100: Script Error: [Location=\"Project Events\", Event \"On Startup\", Line=3] Error Detail: "
              "['then' expected near '='] in [if a = b then]");
}

TEST_F(ScriptsTest, ScriptErrorLinesAndLocations) {
    using namespace std::string_literals;
    struct Case {
        std::string script;
        int result;
        const char* line;
    };
    // More names and numbers than one chunk may hold: Lua refuses it without naming a line.
    std::string constants;
    for (int i = 0; i < 140000; ++i)
        constants += "g" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"", 0, nullptr},
        {"x = 1\r\ny = 2", 0, nullptr},
        // Two errors: only the first one the parser meets.
        {"x = = 1\r\ny = = 2", 3100,
         "Line=1] Error Detail: [unexpected symbol near '='] in [x = = 1]"},
        // The parser names the line after the last one: no source text.
        {"if x then\r\n", 3100,
         "Line=2] Error Detail: ['end' expected (to close 'if' at line 1) near '<eof>'] in []"},
        // The setup loads a script from a buffer, which refuses a "#!" first line (only lua and
        // luac, given a file, skip it): the build refuses it on its line.
        {"#!/usr/bin/env lua\r\nx = 1", 3100,
         "Line=1] Error Detail: [unexpected symbol near '#'] in [#!/usr/bin/env lua]"},
        {"#!/usr/bin/env lua\ny = = 2", 3100,
         "Line=1] Error Detail: [unexpected symbol near '#'] in [#!/usr/bin/env lua]"},
        {constants, 3100,
         "Line=0] Error Detail: [constant table overflow (Lua refused the script as a whole and names no line in "
         "it)] in []"},
        // The quoted line shows an escape sequence, a bell and a NUL as text.
        {"print('ok')\r\ns = '\x1B]0;title\x07\0' = 1"s, 3100,
         "Line=2] Error Detail: [unexpected symbol near '='] in [s = '\\x1B]0;title\\x07\\x00' = 1]"},
        {"x = 1\r\ny = \x1B[2J", 3100, "Line=2] Error Detail: [unexpected symbol near 'char(27)'] in [y = \\x1B[2J]"},
        // A UTF-8 byte-order mark, which Lua takes for a symbol, is named.
        {"\xEF\xBB\xBFx = 1", 3100,
         "Line=1] Error Detail: [unexpected symbol near '\xEF' (the script starts with a UTF-8 byte-order mark, "
         "which Lua does not read: save it without one)] in [\xEF\xBB\xBFx = 1]"},
    };
    for (const Case& c : cases) {
        CStepBuilder builder(&Doc());
        EXPECT_EQ(builder.ReportScriptError(c.script, "[Location=\"Here\", Event \"E\""), c.result)
            << c.script.substr(0, 80);
        if (c.line)
            EXPECT_EQ(builder.m_lines.back(),
                      std::string("Error 3100: Script Error: [Location=\"Here\", Event \"E\", ") + c.line);
        else
            EXPECT_TRUE(builder.m_lines.empty());
    }
}

TEST_F(ScriptsTest, ScreenEventsAreLocatedByTheirListAndScreen) {
    auto* welcome = new CDocTestScreen;
    welcome->SetName("Welcome");
    welcome->GetEvents().AddTail(new CQNEvent("On Next", "Screen.Next()", ""));
    auto* finished = new CDocTestScreen;
    finished->SetName("Finished");
    finished->GetEvents().AddTail(new CQNEvent("On Finish", "Screen.Close(", ""));
    m_builder->m_BeforeInstallingScreens.AddTail(welcome);
    m_builder->m_UninstallData.AfterScreens.AddTail(finished);
    EXPECT_EQ(m_builder->ValidateProject(), 3100);
    EXPECT_EQ(m_builder->m_lines.back().substr(0, 100),
              std::string("Error 3100: Script Error: [Location=\"After Uninstalling Screens: Finished\", Event \"On "
                          "Finish\", Line=1]")
                  .substr(0, 100));
}

TEST_F(ScriptsTest, IncludesAreReadAndTheGeneratedIncludeComesFirst) {
    const std::string own = m_t.Write("project/own.lua", "function Own() end");
    // A name relative to the scripts folder is found there.
    m_t.Write("bin/Includes/Scripts/shared.lua", "Shared = 1");
    AddInclude(own);
    AddInclude("shared.lua");
    EXPECT_EQ(m_builder->IncludeGlobalScripts(), 0);
    EXPECT_EQ(IncludeNames(), (std::vector<std::string>{"Constant Definitions", own, "shared.lua"}));
    const auto& files = m_builder->m_GlobalIncludes.GetFiles();
    EXPECT_EQ(files[1]->Script, "function Own() end");
    EXPECT_EQ(files[2]->Script, "Shared = 1");
    const std::string& generated = files[0]->Script;
    EXPECT_EQ(generated.find("IDOK=1;\r\n"), 0u);
    const size_t constants = generated.find("MB_OK=0;\r\n");
    const size_t control = generated.find("CTRL_BUTTON_BACK=101;\r\n");
    ASSERT_NE(constants, std::string::npos);
    ASSERT_NE(control, std::string::npos);
    EXPECT_LT(constants, control);
    EXPECT_TRUE(m_builder->HasLine("> Including script file: shared.lua"));
    // The generated include is itself valid Lua.
    EXPECT_EQ(m_builder->ReportScriptError(generated, "[Location=\"Constants\""), 0);
}

TEST_F(ScriptsTest, ConstantsFilesAndIncludeFailures) {
    const std::string data = m_t / "bin/Data";
    m_t.Write("bin/Data/_constants.xml", "<Constants><Constant><Name>A</Name><Value>1</Value></Constant>"
                                         "<Constant><Name>NOVALUE</Name></Constant>"
                                         "<Constant><Value>2</Value></Constant></Constants>");
    m_t.Write("bin/Data/_ctrl_IDs.xml", "<Constants><Constant><Name>B</Name><Value>2</Value></Constant></Constants>");
    EXPECT_EQ(m_builder->IncludeGlobalScripts(), 0);
    EXPECT_EQ(m_builder->m_GlobalIncludes.GetFiles()[0]->Script, "A=1;\r\nB=2;\r\n");

    for (const char* broken : {"_constants.xml", "_ctrl_IDs.xml"}) {
        CStepBuilder builder(&Doc());
        std::filesystem::rename(data + "/" + broken, data + "/saved.xml");
        EXPECT_EQ(builder.IncludeGlobalScripts(), 1023) << broken;
        EXPECT_EQ(builder.m_lines.back(), "Error 1023: Could not locate constants file: " + data + "/" + broken);
        EXPECT_TRUE(builder.m_GlobalIncludes.GetFiles().IsEmpty());
        std::filesystem::rename(data + "/saved.xml", data + "/" + broken);
    }

    AddInclude("nowhere.lua");
    CStepBuilder& builder = *m_builder;
    builder.m_GlobalIncludes.GetFiles().RemoveAll();
    AddInclude("nowhere.lua");
    // A file of the include's name in the folder the build was started from is not the include.
    m_t.Write("started/nowhere.lua", "Stray = 1");
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(m_t / "started");
    const int result = builder.IncludeGlobalScripts();
    std::filesystem::current_path(started);
    EXPECT_EQ(result, 1022);
    EXPECT_EQ(builder.m_lines.back(),
              "Error 1022: Failed to load global include file: " + m_t / "bin/Includes/Scripts/nowhere.lua" +
                  " (No such file or directory)");
    EXPECT_EQ(IncludeNames(), std::vector<std::string>{"nowhere.lua"});
}

// An include file is a script of the setup like an event's: one that does not compile stops the
// build with its file and line, and the includes after it are not read. The program's own
// global functions script, which every new project includes, compiles.
TEST_F(ScriptsTest, AnIncludeThatDoesNotCompileStopsTheBuildWithItsFileAndLine) {
    const std::string good = m_t.Write("project/good.lua", "function Good()\r\n  return 1\r\nend\r\n");
    const std::string broken = m_t.Write("project/broken.lua", "-- helpers\r\nfunction Broken( print('x' end\r\n");
    AddInclude(good);
    AddInclude(broken);
    AddInclude(m_t.Write("project/later.lua", "Later = 1"));
    EXPECT_EQ(m_builder->IncludeGlobalScripts(), 3100);
    EXPECT_EQ(m_builder->GetErrorCount(), 1);
    EXPECT_EQ(m_builder->m_lines.back(),
              "Error 3100: Script Error: [Location=\"Global Script File: " + broken +
                  "\", Line=2] Error Detail: [')' expected near '('] in [function Broken( print('x' end]");
    EXPECT_FALSE(m_builder->HasLine("> Including script file: " + m_t / "project/later.lua"));

    CStepBuilder shipped(&Doc());
    auto* include = new CGlobalIncludeLuaFile;
    include->Filename = CGlobalIncludeLuaFileManager::GLOBAL_FUNCTIONS_SCRIPT;
    shipped.m_GlobalIncludes.GetFiles().AddTail(include);
    EXPECT_EQ(shipped.IncludeGlobalScripts(), 0) << (shipped.m_lines.empty() ? "" : shipped.m_lines.back());
}

// The generated include is a script of the setup too: a constant whose value is no Lua stops
// the build, naming the generated include and the line of that constant.
TEST_F(ScriptsTest, AConstantThatIsNoLuaStopsTheBuildAtItsLine) {
    m_t.Write("bin/Data/_constants.xml", "<Constants><Constant><Name>A</Name><Value>1</Value></Constant>"
                                         "<Constant><Name>B</Name><Value>= 2</Value></Constant></Constants>");
    m_t.Write("bin/Data/_ctrl_IDs.xml", "<Constants/>");
    EXPECT_EQ(m_builder->IncludeGlobalScripts(), 3100);
    EXPECT_EQ(m_builder->m_lines.back(),
              "Error 3100: Script Error: [Location=\"Global Script File: Constant Definitions\", Line=2] Error "
              "Detail: ['=' expected near '=='] in [B== 2;]");
    EXPECT_TRUE(m_builder->m_GlobalIncludes.GetFiles().IsEmpty());
}

} // namespace
