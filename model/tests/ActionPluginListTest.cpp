/*
 * Checks how the project's action plug-in list is read from XML against the plug-ins installed in
 * the program folder: a plug-in found there supplies its file path and name, while one that is not
 * found keeps only what its element says.
 */
#include "actions/ActionPluginManager.h"
#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "model/XMLRecordLists.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

namespace {

class ActionPluginList : public testing::Test {
protected:
    CTestRoots m_temp;
};

} // namespace

TEST_F(ActionPluginList, InstalledPluginsLendTheirFileAndNameAndTheOthersKeepTheirElement) {
    // A plug-in described by its folder's template file is listed without loading it.
    const std::string folder = GetProgramFolder(7) + "/Sub";
    // Write takes paths relative to the test root, so the root and the separator after it are cut
    // off.
    const std::string relative = folder.substr(m_temp.Path().size() + 1);
    // The content is only a stub, which is enough because the template file supplies the name.
    m_temp.Write(relative + "/listed.lmd", "MZ");
    m_temp.Write(relative + "/_plugin_template.xml",
                 "<PluginTemplates><Plugin><File>listed.lmd</File><Name>Listed</"
                 "Name><SDKVersion>2</SDKVersion>"
                 "</Plugin></PluginTemplates>");
    CActionPluginManager installed;
    installed.ScanPluginFolder();
    ASSERT_NE(installed.FindPlugin("Sub\\listed.lmd"), nullptr);

    CObjectList<CActionPluginInfo> list;
    // Left over from before, to show that reading replaces the list instead of adding to it.
    list.AddTail(new CActionPluginInfo)->m_strRelativePath = "stale.lmd";
    CQNXMLDocument doc(
        "<r><ActionPlugins><Plugin><RelativePath>SUB\\Listed.lmd</RelativePath></Plugin>"
        "<Plugin><RelativePath>Gone\\gone.lmd</RelativePath><BuildConfigs><Cfg>Debug</Cfg>"
        "</BuildConfigs></Plugin></ActionPlugins></r>");
    // The lookup ignores case: "SUB\Listed.lmd" finds "Sub\listed.lmd".
    doc.FindElement();
    ASSERT_TRUE(ReadXMLActionPlugins(doc, list, &installed));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list[0]->m_strFilePath, folder + "/listed.lmd");
    EXPECT_EQ(list[0]->m_strName, "Listed");
    EXPECT_EQ(list[0]->m_strRelativePath, "SUB\\Listed.lmd")
        << "the project keeps its own spelling";
    EXPECT_EQ(list[1]->m_strFilePath, "");
    EXPECT_EQ(list[1]->m_strName, "");
    EXPECT_EQ(list[1]->m_BuildConfigs, std::vector<std::string>{"Debug"});

    CQNXMLDocument empty("<r/>");
    empty.FindElement();
    // A missing ActionPlugins element counts as success and empties the list.
    EXPECT_TRUE(ReadXMLActionPlugins(empty, list, &installed));
    EXPECT_TRUE(list.IsEmpty());
}
