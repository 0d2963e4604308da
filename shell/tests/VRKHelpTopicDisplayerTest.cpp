/*
 * Checks how a topic name becomes a page in the help viewer: the map file gives the page's path,
 * the viewer is asked to show it, and then to sync its contents. RecordingViewer and CTestPrompt
 * stand in for the real viewer and message box, so a test reads the requests and errors back as
 * text. Action help takes another way, through two callbacks that look up the action and ask its
 * plug-in.
 */
#include "platform/HelpViewer.h"
#include "shell/VRKHelpTopicDisplayer.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Shows nothing and keeps each request for the test to compare. Setting result to false makes
// DisplayTopic fail; a sync is stored as the file, a bar and the sync string.
class RecordingViewer : public CHelpViewer {
public:
    bool DisplayTopic(const std::string& display) override {
        shown.push_back(display);
        return result;
    }
    void SyncTopic(const std::string& file, const std::string& sync) override { synced.push_back(file + "|" + sync); }
    std::vector<std::string> shown, synced;
    bool result = true;
};

class HelpTopics : public testing::Test {
protected:
    std::string Map(const std::string& xml, const std::string& name = "_help_map.xml") {
        const fs::path path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps the CR LF line ends as written.
        std::ofstream(path, std::ios::binary) << xml;
        return path.string();
    }
    bool Load(const std::string& mapFile) { return m_help.LoadTopicMap(mapFile, "vrkhelp.chm", "/doc/vrkhelp.chm"); }

    // Members are built in the order they are declared: m_dir takes its path from m_folder, so
    // m_folder has to stay above it.
    CTempFolder m_folder;
    const fs::path m_dir{m_folder.Path()};
    CInstalled<CHelpViewer, RecordingViewer> m_viewer;
    CTestPrompt m_prompt;
    CVRKHelpTopicDisplayer m_help;
};

// Holds the odd cases on purpose: an element that is no Topic, an ID used twice and a Topic
// without an ID.
const char* const kGoodMap =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<VRK7TopicIDMap>\r\n"
    "<Topic><ID>INSERT_FILE_REFERENCE</ID><Path>/Dialogs/Insert_File.htm</Path></Topic>\r\n"
    "<Note>ignored</Note>\r\n"
    "<Topic><ID>CALCULATE_FILE_CRC</ID><Path>/Tools/CRC.htm</Path></Topic>\r\n"
    "<Topic><ID>INSERT_FILE_REFERENCE</ID><Path>/Dialogs/Second.htm</Path></Topic>\r\n"
    "<Topic><Path>/Nameless.htm</Path></Topic>\r\n"
    "</VRK7TopicIDMap>\r\n";

} // namespace

TEST_F(HelpTopics, KnownTopicShowsItsPageWithTheDisplayAndSyncStrings) {
    ASSERT_TRUE(Load(Map(kGoodMap)));
    // All four Topic elements are kept, the repeated and the nameless one included; only the Note
    // is dropped.
    EXPECT_EQ(m_help.GetTopics().size(), 4u);
    EXPECT_TRUE(m_help.ShowTopic("INSERT_FILE_REFERENCE"));
    ASSERT_EQ(m_viewer.shown.size(), 1u);
    // The display string is the full help file, "::", the path and ">Varkona". The sync string
    // uses the short file name and has no ending after the path.
    EXPECT_EQ(m_viewer.shown[0], "/doc/vrkhelp.chm::/Dialogs/Insert_File.htm>Varkona") << "the first of two wins";
    EXPECT_EQ(m_viewer.synced[0], "/doc/vrkhelp.chm::/Dialogs/Insert_File.htm>Varkona|vrkhelp.chm::/Dialogs/Insert_File.htm");
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(HelpTopics, UnknownOrDifferentlyCasedNameShowsNothing) {
    ASSERT_TRUE(Load(Map(kGoodMap)));
    // Topic names are compared with their letter case, unlike the action names further down.
    EXPECT_FALSE(m_help.ShowTopic("insert_file_reference"));
    EXPECT_FALSE(m_help.ShowTopic("NO_SUCH_TOPIC"));
    EXPECT_TRUE(m_viewer.shown.empty());
    EXPECT_TRUE(m_prompt.Messages().empty()) << "an unknown topic is silent";
}

TEST_F(HelpTopics, ViewerFailureIsReportedButSyncStillRuns) {
    ASSERT_TRUE(Load(Map(kGoodMap)));
    // The topic is known, so the failure comes from the viewer alone; ShowTopic returns false but
    // has still asked for the sync.
    m_viewer.result = false;
    EXPECT_FALSE(m_help.ShowTopic("CALCULATE_FILE_CRC"));
    EXPECT_EQ(m_viewer.synced.size(), 1u);
    CServiceScope<CHelpViewer> noViewer(nullptr);
    EXPECT_FALSE(m_help.ShowTopic("CALCULATE_FILE_CRC")) << "no viewer installed";
}

TEST_F(HelpTopics, BrokenMapsAreReportedOnceAndLeaveNoTopic) {
    // A good map goes in first, so the empty topic list after the first row shows that a failed
    // load drops the topics already held.
    ASSERT_TRUE(Load(Map(kGoodMap)));
    const std::string missing = (m_dir / "none.xml").string();
    struct Row {
        std::string file;
        std::string message;
    } rows[] = {
        {"", "Help topic ID filename is empty"},
        {missing, "Help topic ID file does not exist: " + missing},
        {Map("<VRK7TopicIDMap><Topic>", "broken.xml"), "Invalid XML file: " + (m_dir / "broken.xml").string()},
        {Map("<TopicMap><Topic><ID>A</ID></Topic></TopicMap>", "other.xml"),
         "Invalid help topic ID file: " + (m_dir / "other.xml").string()},
    };
    for (const Row& row : rows) {
        // Each row has its own prompt, so the count of one covers this load alone.
        CTestPrompt prompt;
        EXPECT_FALSE(Load(row.file)) << row.message;
        ASSERT_EQ(prompt.Messages().size(), 1u) << row.message;
        EXPECT_EQ(prompt.Messages()[0].text, row.message);
        EXPECT_EQ(prompt.Messages()[0].caption, "Error");
        // The type also holds button bits, so the mask picks out the icon before comparing.
        EXPECT_EQ(prompt.Messages()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
        EXPECT_TRUE(m_help.GetTopics().empty());
        EXPECT_EQ(m_help.GetDisplayFile(), "/doc/vrkhelp.chm") << "help file names are taken anyway";
    }
}

TEST_F(HelpTopics, ActionHelpOpensTheActionPageOrAsksThePlugin) {
    Load(Map(kGoodMap));
    // The plug-in callback captures these two by reference, so a later change to pluginShows
    // reaches it after it has been handed over.
    std::vector<std::string> pluginCalls;
    bool pluginShows = true;
    m_help.SetActionSources(
        [](const std::string& name) -> std::optional<CActionHelpSource> {
            // A default source means the help file itself has the page, pluginSupplied sends the
            // request to the named plug-in, and nullopt means the action is unknown.
            if (name == "File.Copy" || name == "tree.collapsenode" || name == "TREE.COLLAPSENODE")
                return CActionHelpSource{};
            if (name == "Zip.Extract")
                return CActionHelpSource{CActionHelpSource::pluginSupplied, "Zip\\Zip.lmd"};
            if (name == "Gone.Action")
                return CActionHelpSource{CActionHelpSource::pluginSupplied, "Gone\\Gone.lmd"};
            return std::nullopt;
        },
        [&](const std::string& plugin, const std::string& action) -> std::optional<bool> {
            pluginCalls.push_back(plugin + ":" + action);
            // No value means the plug-in is not installed, which ShowActionHelp counts as success;
            // otherwise the plug-in's own answer decides.
            if (plugin == "Gone\\Gone.lmd")
                return std::nullopt;
            return pluginShows;
        });

    EXPECT_TRUE(m_help.ShowActionHelp("File.Copy"));
    EXPECT_TRUE(m_help.ShowActionHelp("tree.collapsenode"));
    EXPECT_TRUE(m_help.ShowActionHelp("TREE.COLLAPSENODE"));
    ASSERT_EQ(m_viewer.shown.size(), 3u);
    EXPECT_EQ(m_viewer.shown[0], "/doc/vrkhelp.chm::/Program_Reference/Actions/File.Copy.htm>Varkona");
    EXPECT_EQ(m_viewer.synced[0], m_viewer.shown[0] + "|vrkhelp.chm::/Program_Reference/Actions/File.Copy.htm");
    // The page name is not always the action name with ".htm" added: this one has an underscore
    // and its own capitals, whichever way the action was typed.
    EXPECT_EQ(m_viewer.shown[1], "/doc/vrkhelp.chm::/Program_Reference/Actions/Tree_CollapseNode.htm>Varkona");
    EXPECT_EQ(m_viewer.shown[2], m_viewer.shown[1]) << "any letter case";

    EXPECT_TRUE(m_help.ShowActionHelp("Zip.Extract"));
    EXPECT_TRUE(m_help.ShowActionHelp("Gone.Action")) << "a plug-in that is not installed shows nothing";
    pluginShows = false;
    EXPECT_FALSE(m_help.ShowActionHelp("Zip.Extract"));
    EXPECT_EQ(pluginCalls, (std::vector<std::string>{"Zip\\Zip.lmd:Zip.Extract", "Gone\\Gone.lmd:Gone.Action",
                                                     "Zip\\Zip.lmd:Zip.Extract"}));
    EXPECT_FALSE(m_help.ShowActionHelp("No.Such"));
    // One message comes from the plug-in's refusal and one from the unknown action; Gone.Action
    // adds none.
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Help could not be displayed for that topic.");
    EXPECT_EQ(m_prompt.Messages()[1].text, "The action \"No.Such\" does not have a help topic");
}

TEST_F(HelpTopics, ActionPageThatDoesNotOpenIsNotSynced) {
    Load(Map(kGoodMap));
    // The action is found as one with a page in the help file, so the plug-in callback can stay
    // empty.
    m_help.SetActionSources([](const std::string&) { return std::optional<CActionHelpSource>(CActionHelpSource{}); },
                            {});
    m_viewer.result = false;
    EXPECT_FALSE(m_help.ShowActionHelp("File.Copy"));
    // ShowTopic syncs even after a failed display; action help stops there.
    EXPECT_TRUE(m_viewer.synced.empty());
}
