/*
 * Writes small XML descriptions into a temporary folder, loads them as runtime modules and checks
 * which files become records, what the fields hold and how lookup by name behaves. Files with a
 * wrong root, cut-off XML or another extension must be passed over without harm to the rest. A
 * folder that cannot be found must give one prompt and an empty list.
 */
#include "model/VRK7RuntimeModuleManager.h"

#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The root element is a parameter so that the same well-formed content can also be written under a
// root the loader has to refuse.
std::string Description(const std::string& root, const std::string& name) {
    return "<" + root + "><Name>" + name +
           "</Name><Description>Runs scripts</Description><Size>1.2 MB</Size>"
           "<Filename>mod.bin</Filename><InfoFile>mod.txt</InfoFile></" + root + ">";
}

} // namespace

TEST(RuntimeModules, DescriptionsOfTheFolderLoadAndAreFoundByNameInAnyCase) {
    CTempFolder temp;
    const std::string good = temp.Write("Runtimes/lua.xml", Description("VRK70RTMODULE", "Lua Engine"));
    temp.Write("Runtimes/other.xml", Description("SOMETHINGELSE", "Other"));
    temp.Write("Runtimes/broken.xml", "<VRK70RTMODULE><Name>");
    temp.Write("Runtimes/sparse.xml", "<VRK70RTMODULE><Name>Sparse</Name></VRK70RTMODULE>");
    temp.Write("Runtimes/notes.txt", Description("VRK70RTMODULE", "Text"));

    CVRK7RuntimeModuleManager manager;
    manager.LoadModules(temp / "Runtimes\\");
    // Of the five files only lua.xml and sparse.xml count: a name alone is enough, and its other
    // texts stay empty.
    EXPECT_EQ(manager.GetModules().GetCount(), 2u);
    const CVRK7RTMData* lua = manager.FindModule("LUA engine");
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(lua->m_strName, "Lua Engine");
    EXPECT_EQ(lua->m_strDescription, "Runs scripts");
    EXPECT_EQ(lua->m_strSize, "1.2 MB");
    EXPECT_EQ(lua->m_strFilename, "mod.bin");
    EXPECT_EQ(lua->m_strInfoFile, "mod.txt");
    EXPECT_EQ(lua->m_strDescriptionPath, good);
    EXPECT_EQ(manager.FindModule("Other"), nullptr);
    ASSERT_NE(manager.FindModule("sparse"), nullptr);
    EXPECT_EQ(manager.FindModule("sparse")->m_strDescription, "");

    CVRK7RTMData copy;
    copy.CopyFrom(*lua);
    EXPECT_EQ(copy.m_strDescriptionPath, good);
    EXPECT_EQ(copy.m_strInfoFile, "mod.txt");
}

TEST(RuntimeModules, RefusedFileLeavesTheRecordAlone) {
    CTempFolder temp;
    const std::string other = temp.Write("other.xml", Description("SOMETHINGELSE", "Other"));
    CVRK7RTMData module;
    module.m_strName = "Kept";
    EXPECT_FALSE(module.LoadFromFile(other));
    EXPECT_FALSE(module.LoadFromFile(temp / "missing.xml"));
    EXPECT_EQ(module.m_strName, "Kept");
}

TEST(RuntimeModules, MissingFolderIsReportedAndEmptiesTheList) {
    CTempFolder temp;
    temp.Write("Runtimes/lua.xml", Description("VRK70RTMODULE", "Lua"));
    CVRK7RuntimeModuleManager manager;
    manager.LoadModules(temp / "Runtimes");
    // The list must hold something first, or the later check for an empty list would prove
    // nothing.
    ASSERT_EQ(manager.GetModules().GetCount(), 1u);

    CTestPrompt prompt;
    manager.LoadModules(temp / "Nowhere/");
    EXPECT_TRUE(manager.GetModules().IsEmpty());
    ASSERT_EQ(prompt.Messages().size(), 1u);
    // The folder is named without the trailing slash it was passed with.
    EXPECT_EQ(prompt.Messages()[0].text, "Invalid Runtime Modules folder: " + (temp / "Nowhere"));
    EXPECT_EQ(prompt.Messages()[0].caption, "Error");
}
