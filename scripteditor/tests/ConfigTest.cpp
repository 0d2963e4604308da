/*
 * Checks how configuration, command line and help work together, on files written below a
 * temporary folder that CScriptEditorRoots provides. The folder test runs a table of cases: it
 * writes a row's files, passes its arguments through the switch lookup, hands any file found to
 * the directory manager and compares the ids. The other tests cover path resolving, text
 * conversion, switch parsing and the strings sent to the help viewer. The directory manager and
 * the help handler are single instances shared by the whole process, so the order of setup
 * matters.
 */
#include "scripteditor/CommandLine.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/HelpHandler.h"
#include "scripteditor/RelativePathHandler.h"
#include "scripteditor/SEConfig.h"
#include "scripteditor/tests/ScriptEditorRoots.h"

#include "platform/FileFind.h"
#include "platform/HelpViewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Wraps the given elements in the root that CQNSEConfig::Load asks for; a row that tests a wrong
// root writes its text directly.
std::string Config(const std::string& children) {
    return "<?xml version=\"1.0\"?>\n<QNScriptEditor>\n" + children + "</QNScriptEditor>\n";
}

// One run of the folder test. The expected paths are grouped for reading and do not follow the id
// order of the directory manager: helpFile is file 2, constantsFile file 3, globalVarsFile file 4,
// codeTemplatesFile file 6 and configFile file 7.
struct FolderCase {
    const char* why;
    // Files below the temporary folder ("bin/" is the program folder), with their text.
    std::map<std::string, std::string> files;
    // The command line after the program path.
    std::vector<std::string> args;
    // Expected paths below the temporary folder ("~" is the per-user folder); "" for empty.
    std::string actionsFolder, helpFile, constantsFile, globalVarsFile, codeTemplatesFile, configFile;
};

// Relative paths in these files count from "bin/", so "../cfg/g.xml" is expected as "cfg/g.xml".
// In the last row the configuration fails to load, yet file 7 still names it, because
// SetConfigFile stores the path before reading it. That row has no default file either, so the
// built-in paths remain.
const FolderCase kFolderCases[] = {
    {"no configuration file anywhere: the defaults beside the program",
     {},
     {"a.lua"},
     "bin/Data/Actions", "bin/ScriptEditorHelp", "bin/Data/_constants.xml", "bin/Data/_globalvars.xml",
     "bin/Data/_code_templates.xml", ""},
    {"an actions folder relative to the program folder, in the default file beside the program",
     {{"bin/QNScriptEditor.config.xml", Config("<ActionsFolder Path=\"MyActions\"/>")}, {"bin/MyActions/x.xml", ""}},
     {},
     "bin/MyActions", "bin/ScriptEditorHelp", "bin/Data/_constants.xml", "bin/Data/_globalvars.xml",
     "bin/Data/_code_templates.xml", ""},
    {"an actions folder that does not exist leaves the default",
     {{"bin/QNScriptEditor.config.xml", Config("<ActionsFolder Path=\"Missing\"/>")}},
     {},
     "bin/Data/Actions", "bin/ScriptEditorHelp", "bin/Data/_constants.xml", "bin/Data/_globalvars.xml",
     "bin/Data/_code_templates.xml", ""},
    {"/CONFIG: naming a missing file: the default file beside the program counts, file 7 stays empty",
     {{"bin/QNScriptEditor.config.xml", Config("<CodeTemplatesFile Path=\"t.xml\"/>")}, {"bin/t.xml", ""}},
     {"/CONFIG:/nowhere/se.xml"},
     "bin/Data/Actions", "bin/ScriptEditorHelp", "bin/Data/_constants.xml", "bin/Data/_globalvars.xml", "bin/t.xml",
     ""},
    {"a /CONFIG: file with ConstantsFile but no HelpFile changes only the constants (order of elements free)",
     {{"cfg/se.xml", Config("<Other/><ConstantsFile Path=\"Data\\my_constants.xml\"/>")},
      {"bin/Data/my_constants.xml", ""}},
     {"/CONFIG:cfg/se.xml"},
     "bin/Data/Actions", "bin/ScriptEditorHelp", "bin/Data/my_constants.xml", "bin/Data/_globalvars.xml",
     "bin/Data/_code_templates.xml", "cfg/se.xml"},
    {"the switch in lower case, every path overridden; the first element of a name counts",
     {{"cfg/se.xml", Config("<HelpFile Path=\"h\" HelpTitle=\"Main\"/><HelpFile Path=\"g\"/>"
                            "<GlobalVarsFile Path=\"" + std::string("../cfg/g.xml") + "\"/>"
                            "<ActionsFolder Path=\"A\"/>")},
      {"bin/h/index.htm", ""}, {"cfg/g.xml", ""}, {"bin/A/a.xml", ""}, {"bin/g/index.htm", ""}},
     {"b.lua", "/config:cfg/se.xml"},
     "bin/A", "bin/h", "bin/Data/_constants.xml", "cfg/g.xml", "bin/Data/_code_templates.xml", "cfg/se.xml"},
    {"a file without the QNScriptEditor root is ignored",
     {{"cfg/se.xml", "<Other><ConstantsFile Path=\"c.xml\"/></Other>"}, {"bin/c.xml", ""}},
     {"/CONFIG:cfg/se.xml"},
     "bin/Data/Actions", "bin/ScriptEditorHelp", "bin/Data/_constants.xml", "bin/Data/_globalvars.xml",
     "bin/Data/_code_templates.xml", "cfg/se.xml"},
};

TEST(ScriptEditorConfig, FoldersAndFilesFollowTheConfiguration) {
    for (const FolderCase& row : kFolderCases) {
        SCOPED_TRACE(row.why);
        // Made before the first query, because the constructor of the directory manager reads the
        // program and user folders at that moment.
        CScriptEditorRoots roots;
        for (const auto& [path, text] : row.files)
            roots.Write(path, text);
        // The program runs in the temporary folder, so that a relative "/CONFIG:" path is found.
        std::vector<std::string> args{roots / "bin/QNScriptEditor"};
        // "/CONFIG:" has 8 characters, so substr(0, 8) keeps the switch as typed and the rest
        // becomes a full path below the temporary folder. "/CONFIG:/nowhere/se.xml" does not go on
        // with "cfg" and passes unchanged.
        for (const std::string& arg : row.args)
            args.push_back(arg.rfind("/CONFIG:cfg", 0) == 0 || arg.rfind("/config:cfg", 0) == 0
                               ? arg.substr(0, 8) + (roots / arg.substr(8))
                               : arg);
        const std::string config = qnse::GetConfigSwitchFile(args);
        // A switch that names a missing file gives an empty string. SetConfigFile is then not
        // called, file 7 stays empty and the default configuration decides.
        if (!config.empty())
            qnse::CDirectoryManager::GetInstance()->SetConfigFile(config);

        // An empty expectation must stay empty; joined to the roots it would become a path.
        auto expect = [&roots](const std::string& relative) {
            return relative.empty() ? std::string() : roots / relative;
        };
        EXPECT_EQ(qnse::GetFolder(0), expect(row.actionsFolder));
        EXPECT_EQ(qnse::GetFolder(1), roots.Program());
        EXPECT_EQ(qnse::GetFolder(2), roots.User());
        EXPECT_EQ(qnse::GetFolder(3), roots / "home/Documents/");
        // 4 is the first id past the four folders.
        EXPECT_EQ(qnse::GetFolder(4), "");
        EXPECT_EQ(qnse::GetFile(0), roots.User() + "AppData.ini");
        EXPECT_EQ(qnse::GetFile(1), roots.User() + "XTP.xml");
        EXPECT_EQ(qnse::GetFile(2), expect(row.helpFile));
        EXPECT_EQ(qnse::GetFile(3), expect(row.constantsFile));
        EXPECT_EQ(qnse::GetFile(4), expect(row.globalVarsFile));
        EXPECT_EQ(qnse::GetFile(5), roots.User() + "_codeprefs.xml");
        EXPECT_EQ(qnse::GetFile(6), expect(row.codeTemplatesFile));
        EXPECT_EQ(qnse::GetFile(7), expect(row.configFile));
        // 8 is one past the last file and -1 one before the first, so both ends of the range check
        // are tried.
        EXPECT_EQ(qnse::GetFile(8), "");
        EXPECT_EQ(qnse::GetFile(-1), "");
        EXPECT_TRUE(FolderExists(roots.User())) << "the per-user folder is made at the first query";
    }
}

TEST(ScriptEditorConfig, ResolvePathTriesTheValueThenTheProgramFolder) {
    CScriptEditorRoots roots;
    roots.Write("bin/Data/x.xml");
    // Lies outside "bin/", so it can be found only as the value itself, not under the program
    // folder.
    const std::string outside = roots.Write("elsewhere/y.xml");
    CQNSEConfig config;
    EXPECT_EQ(config.GetBaseFolder(), roots.Program());
    EXPECT_EQ(config.ResolvePath(""), "");
    EXPECT_EQ(config.ResolvePath(outside), outside);
    EXPECT_EQ(config.ResolvePath("\\Data\\x.xml\\"), roots.Program() + "Data\\x.xml")
        << "separators at both ends are dropped before joining";
    EXPECT_EQ(config.ResolvePath("Data/none.xml"), "Data/none.xml") << "nothing found: the value unchanged";
}

// A path relative to a current folder named with "é" is made full in the program's text: the
// folder's name is converted, not joined on as the host spells it.
TEST(ScriptEditorConfig, ARelativePathTakesTheCurrentFolderInTheProgramsText) {
    CScriptEditorRoots roots;
    // C3 A9 is "é" in UTF-8, as the host names the folder; the program's text has the single byte
    // E9 for the same letter.
    const std::string hostFolder = roots / "caf\xC3\xA9";
    std::filesystem::create_directories(hostFolder + "/Data");
    std::ofstream(hostFolder + "/Data/x.xml") << "<x/>";
    // The current folder belongs to the whole process, so it is remembered here and put back
    // straight after the one call that needs the change.
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(hostFolder.c_str()), 0);
    // With an empty base only the current folder can supply the file, so this covers the first try
    // of MakeAbsolute.
    const std::string found = CRelativePathHandler::MakeAbsolute("", "Data/x.xml");
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    // The old current folder is back, so the file has to be found through the base, given here in
    // the program's text.
    const std::string joined = CRelativePathHandler::MakeAbsolute(roots / "caf\xE9", "Data/x.xml");
    EXPECT_EQ(found, roots / "caf\xE9/Data/x.xml");
    // Shows that the E9 spelling also leads back to the file on disk.
    EXPECT_TRUE(FileExists(found));
    EXPECT_EQ(joined, roots / "caf\xE9/Data/x.xml");
}

TEST(ScriptEditorConfig, CommandLineSwitches) {
    // "/Configure" shares seven characters with "/CONFIG:" but has "u" where the colon should be.
    // The bare "/CONFIG:" matches with nothing after it, which leaves "/config:/a/b.xml" to supply
    // the value.
    const std::vector<std::string> args{"/p/QNScriptEditor", "/Configure", "/CONFIG:", "/config:/a/b.xml", "x.lua"};
    EXPECT_EQ(qnse::GetCommandLineSwitch(args, "/CONFIG:", false, true), "/a/b.xml")
        << "an empty value does not stop the scan";
    // Without the colon "/Configure" is the first match, and it comes back whole in its own letter
    // case.
    EXPECT_EQ(qnse::GetCommandLineSwitch(args, "/config", false, false), "/Configure");
    // Three arguments begin with this name, but their lengths of 10, 8 and 16 differ from its 7,
    // so an exact search finds none.
    EXPECT_EQ(qnse::GetCommandLineSwitch(args, "/CONFIG", true, false), "");
    EXPECT_EQ(qnse::GetCommandLineSwitch(args, "/none", false, true), "");

    qnse::CQNSECommandLineInfo info;
    // Parse expects no program path, so the list starts with a real argument. The first plain one,
    // "a.lua", becomes the main file, and the later ones keep their order.
    info.Parse({"/REGISTRYINIT", "a.lua", "/CONFIG:/x/c.xml", "/home/u/b.lua", "c.lua", "/NOLOGO"});
    EXPECT_EQ(info.m_strFileName, "a.lua");
    EXPECT_EQ(info.m_extraFiles, (std::vector<std::string>{"/home/u/b.lua", "c.lua"}))
        << "a full path is a file, a single word after / a switch";
}

// Stands in for the help viewer and keeps the strings it receives, in order, so the test can
// compare them afterwards. SyncTopic records only its second argument, since the first repeats
// what DisplayTopic was given.
class CRecordingViewer : public CHelpViewer {
public:
    bool DisplayTopic(const std::string& display) override {
        shown.push_back(display);
        return true;
    }
    void SyncTopic(const std::string&, const std::string& sync) override { synced.push_back(sync); }
    std::vector<std::string> shown, synced;
};

TEST(ScriptEditorHelp, TopicsOpenInTheConfiguredWindowType) {
    CScriptEditorRoots roots;
    CRecordingViewer viewer;
    // The earlier viewer is kept to be put back below. The recording one is a local object and
    // must not stay installed after the test ends.
    CHelpViewer* old = CHelpViewer::Install(&viewer);
    const std::string config = roots.Write("se.xml", Config("<HelpFile Path=\"Help\" HelpTitle=\"Main\"/>"));
    // The folder must exist before SetConfigFile runs: a help path that names nothing is dropped,
    // and file 2 would be the default help.
    roots.MakeFolder("bin/Help");
    qnse::CDirectoryManager::GetInstance()->SetConfigFile(config);
    // The handler keeps its own copy of the path, so the rewrite of the configuration below can
    // change the window type but not the help file.
    qnse::CHelpHandler::GetInstance()->SetHelpFile(qnse::GetFile(2));

    EXPECT_TRUE(qnse::ShowHelpTopic("/a.htm"));
    // The same file without HelpTitle: the next request has to fall back to the default window
    // type.
    roots.Write("se.xml", Config("<HelpFile Path=\"Help\"/>"));
    EXPECT_TRUE(qnse::ShowHelpTopic("/b.htm")) << "the configuration is read again at each request";
    EXPECT_FALSE(qnse::ShowHelpTopicForId("ADD_ACTION_PLUGIN")) << "no topic ids in the script editor";
    CHelpViewer::Install(old);

    const std::string help = roots / "bin/Help";
    // Both requests show the same help folder; only the part after ">" changes, from the
    // configured title to the default.
    EXPECT_EQ(viewer.shown, (std::vector<std::string>{help + "::/a.htm>Main", help + "::/b.htm>QNScriptEditor Help"}));
    // The contents are addressed by the last part of the path, "Help", and carry no window type.
    EXPECT_EQ(viewer.synced, (std::vector<std::string>{"Help::/a.htm", "Help::/b.htm"}));
}

}  // namespace
