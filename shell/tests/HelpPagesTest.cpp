// The shipped help as a user meets it in this build tree: every topic of the topic map has its
// page, the contents page lists each of them by area, every link inside both help folders leads
// to a page that exists, and every shipped action has its reference page in both.
#include "actions/ActionTemplateManager.h"
#include "shell/VRKHelpTopicDisplayer.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// The program folder of this build tree, where the data folders are linked and the action
// pages written.
fs::path ProgramFolder() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin"; }
fs::path DesignHelp() { return ProgramFolder() / "Docs/vrkhelp"; }
fs::path EditorHelp() { return ProgramFolder() / "ScriptEditorHelp"; }

std::vector<fs::path> Pages(const fs::path& root) {
    std::vector<fs::path> pages;
    for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink))
        if (entry.is_regular_file() && entry.path().extension() == ".htm")
            pages.push_back(entry.path());
    return pages;
}

// The targets of a page's href and src attributes, as written.
std::vector<std::string> Links(const fs::path& page) {
    static const std::regex link(R"re((?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    const std::string text = ReadFileText(page.string());
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it)
        links.push_back((*it)[1]);
    return links;
}

// The file a link of the page leads to; empty for an address outside the help (a scheme such
// as "https:") or an anchor of the page itself.
fs::path Target(const fs::path& page, std::string link) {
    if (link.empty() || link[0] == '#' || std::regex_search(link, std::regex("^[A-Za-z][A-Za-z0-9+.-]*:")))
        return {};
    link = link.substr(0, link.find('#'));
    return (page.parent_path() / link).lexically_normal();
}

std::vector<CVRKHelpTopicID> MapTopics() {
    CVRKHelpTopicDisplayer help;
    EXPECT_TRUE(help.LoadTopicMap((ProgramFolder() / "Data/_help_map.xml").string(), "vrkhelp.chm",
                                  (ProgramFolder() / "Docs/vrkhelp.chm").string()));
    return help.GetTopics();
}

} // namespace

TEST(HelpPages, EveryTopicOfTheMapHasItsPageAndTheContentsListIt) {
    const std::vector<CVRKHelpTopicID> topics = MapTopics();
    ASSERT_FALSE(topics.empty());
    std::set<fs::path> listed;
    const fs::path contents = DesignHelp() / "index.htm";
    for (const std::string& link : Links(contents))
        if (const fs::path target = Target(contents, link); !target.empty())
            listed.insert(target);
    for (const CVRKHelpTopicID& topic : topics) {
        SCOPED_TRACE(topic.m_strID);
        ASSERT_FALSE(topic.m_strPath.empty());
        const fs::path page = (DesignHelp() / topic.m_strPath.substr(1)).lexically_normal();
        EXPECT_TRUE(fs::is_regular_file(page)) << page;
        if (page != contents.lexically_normal()) {
            EXPECT_TRUE(listed.count(page)) << "the contents page does not list " << page;
        }
    }
}

TEST(HelpPages, EveryLinkLeadsToAPageThatExists) {
    for (const fs::path& root : {DesignHelp(), EditorHelp()}) {
        const std::vector<fs::path> pages = Pages(root);
        EXPECT_GT(pages.size(), 1u) << root;
        for (const fs::path& page : pages)
            for (const std::string& link : Links(page))
                if (const fs::path target = Target(page, link); !target.empty()) {
                    EXPECT_TRUE(fs::is_regular_file(target)) << page << " links to " << link << ", which is not there";
                }
    }
}

TEST(HelpPages, EveryShippedActionHasItsReferencePageInBothHelps) {
    CActionTemplateManager catalogue;
    ASSERT_TRUE(catalogue.LoadTemplates((ProgramFolder() / "Data/Actions").string()));
    ASSERT_FALSE(catalogue.GetTemplates().empty());
    for (const auto& action : catalogue.GetTemplates())
        for (const fs::path& root : {DesignHelp(), EditorHelp()}) {
            const fs::path page = root / "Program_Reference/Actions" / (action->m_strName + ".htm");
            ASSERT_TRUE(fs::is_regular_file(page)) << page;
            const std::string text = ReadFileText(page.string());
            for (const auto& argument : action->m_Arguments)
                EXPECT_NE(text.find("<code>" + argument->m_strName + "</code>"), std::string::npos)
                    << page << " does not describe " << argument->m_strName;
        }
}
