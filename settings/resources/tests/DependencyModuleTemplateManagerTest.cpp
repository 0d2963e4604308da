/*
 * Tests loading, copying, reading and writing of dependency templates on real files below the test
 * roots. The fixture finds the templates folder through the same GetProgramFolder(9) call that
 * LoadTemplates makes, so files put there by Write are the ones the manager sees. The cases cover
 * which files count as templates, whether a written module reads back equal, and what a failed
 * save leaves on disk.
 */
#include "common/DirectoryManager.h"
#include "model/SetupDependency.h"
#include "platform/Prompt.h"
#include "settings/resources/DependencyModuleTemplateManager.h"
#include "testsupport/FileContents.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using Names = std::vector<std::string>;

class DependencyTemplatesTest : public ::testing::Test {
protected:
    // The members are constructed before SetUp runs, so the test roots are in place when the
    // folder is asked for.
    void SetUp() override { m_folder = GetProgramFolder(9); }
    void Write(const std::string& name, const std::string& text) {
        // Makes the folders above the file as well, which "sub/e.xml" needs.
        std::filesystem::create_directories(std::filesystem::path(m_folder + "/" + name).parent_path());
        std::ofstream(m_folder + "/" + name) << text;
    }
    // The configs text is inserted as it is, so a test can leave the BuildConfigs element out,
    // give it empty or fill it.
    static std::string Template(const std::string& name, const std::string& configs) {
        return "<DependencyTemplate><Dependency><Name>" + name + "</Name>" + configs +
               "</Dependency></DependencyTemplate>";
    }
    static Names NamesOf(const CObjectList<CSetupDependency>& modules) {
        Names names;
        for (const auto& module : modules)
            names.push_back(module->Name);
        return names;
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    std::string m_folder;
};

TEST_F(DependencyTemplatesTest, OnlyTemplatesOfTheFolderItselfLoadInListingOrder) {
    // b.xml is written before a.xml, so the expected order, with Runtime from a.xml first, is not
    // just the order of writing. c.xml drops out for its root element, notes.txt for its extension
    // and sub/e.xml for its folder.
    Write("b.xml", Template("RUNTIME", "<BuildConfigs></BuildConfigs>"));
    Write("a.xml", Template("Runtime", ""));
    Write("c.xml", "<VRK70Messages/>");
    Write("d.xml", Template("Limited", "<BuildConfigs><Cfg>Release</Cfg></BuildConfigs>"));
    Write("notes.txt", Template("Text", ""));
    Write("sub/e.xml", Template("Nested", ""));
    CDependencyModuleTemplateManager templates;
    templates.LoadTemplates();
    const CObjectList<CSetupDependency>& list = templates.GetTemplates();
    EXPECT_EQ(NamesOf(list), (Names{"Runtime", "RUNTIME", "Limited"}));
    // A missing BuildConfigs element means "All", while an element that is present but empty gives
    // an empty list; the two must not be treated alike.
    EXPECT_EQ(list[0]->BuildConfigs, Names{"All"});
    EXPECT_TRUE(list[1]->BuildConfigs.empty());
    EXPECT_EQ(list[2]->BuildConfigs, Names{"Release"});
    EXPECT_TRUE(m_prompt.Messages().empty());

    CObjectList<CSetupDependency> project;
    // Both Runtime and RUNTIME match, and the first in the list is copied. The second call finds
    // that copy in the project and returns true without adding another, so one module remains.
    EXPECT_TRUE(templates.AddToProject("runtime", project));
    EXPECT_TRUE(templates.AddToProject("RunTime", project));
    EXPECT_FALSE(templates.AddToProject("Missing", project));
    ASSERT_EQ(NamesOf(project), Names{"Runtime"});
    // A copy of its own, with the template's configurations.
    EXPECT_NE(project[0], list[0]);
    EXPECT_TRUE(templates.AddToProject("limited", project));
    EXPECT_EQ(project[1]->BuildConfigs, Names{"Release"});

    templates.LoadTemplates();
    // Three and not six: the second load replaced the first.
    EXPECT_EQ(templates.GetTemplates().GetCount(), 3u);
}

TEST_F(DependencyTemplatesTest, TheShippedTemplatesLoad) {
    std::filesystem::create_directories(m_folder);
    std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data/Dependencies", m_folder,
                          std::filesystem::copy_options::recursive);
    CDependencyModuleTemplateManager templates;
    templates.LoadTemplates();
    EXPECT_EQ(NamesOf(templates.GetTemplates()),
              (Names{"Generic Redistributable", "Visual Basic 5.0 Runtime", "Visual Basic 6.0 Runtime"}));
    for (const auto& module : templates.GetTemplates()) {
        // The script must define the very function that DetectFunction names, or the module would
        // call something that is not there.
        EXPECT_NE(module->DetectScript.find("function " + module->DetectFunction + "()"), std::string::npos);
        EXPECT_EQ(module->BuildConfigs, Names{"All"});
    }
}

TEST_F(DependencyTemplatesTest, AnExportReadsBackEqualAndReplacesAReadOnlyFile) {
    CSetupDependency module;
    // The values hold what a text format loses most easily: markup characters, both kinds of line
    // ending, indentation and backslashes.
    module.Name = "Tools & <Things>";
    module.RevisionDate = "long ago";
    module.RuntimeTempFolder = "tools";
    module.Description = "Line one\r\nLine two";
    module.DetectScript = "function Found()\n    return a < b;\nend";
    module.DetectFunction = "Found";
    module.InstallScript = "Install();";
    module.SupportFiles.AddTail(new CDependencyFile("C:\\a.dll"));
    module.SupportFiles.AddTail(new CDependencyFile("#VRKDIR#\\b.dll"));
    module.BuildConfigs = {"Debug", "Release"};
    const std::string path = m_t / "out.xml";
    // The old file is made read-only after it is written. Replacing it by a rename needs write
    // permission on the folder and not on the file, so the export still succeeds.
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0444);

    ASSERT_TRUE(CDependencyModuleTemplateManager::WriteTemplateFile(module, path));
    // Writing stamps the date into the module passed in, so the comparison below is against the
    // new date and not "long ago".
    EXPECT_NE(module.RevisionDate, "long ago");
    const std::unique_ptr<CSetupDependency> read = CDependencyModuleTemplateManager::ReadTemplateFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, module.Name);
    EXPECT_EQ(read->RevisionDate, module.RevisionDate);
    EXPECT_EQ(read->RuntimeTempFolder, module.RuntimeTempFolder);
    EXPECT_EQ(read->Description, module.Description);
    EXPECT_EQ(read->DetectScript, module.DetectScript);
    EXPECT_EQ(read->DetectFunction, module.DetectFunction);
    EXPECT_EQ(read->InstallScript, module.InstallScript);
    ASSERT_EQ(read->SupportFiles.GetCount(), 2u);
    EXPECT_EQ(read->SupportFiles[1]->File, "#VRKDIR#\\b.dll");
    EXPECT_EQ(read->BuildConfigs, module.BuildConfigs);
    EXPECT_FALSE(CDependencyModuleTemplateManager::ReadTemplateFile(m_t / "missing.xml"));
}

TEST_F(DependencyTemplatesTest, AFailedExportKeepsTheOldFile) {
    const std::string path = m_t / "out.xml";
    std::ofstream(path) << "old";
    CSetupDependency module;
    module.Name = "Big";
    // A file-size limit below the template's size makes the save fail, for the superuser too.
    bool written = true;
    {
        // The opening and closing root tags alone take 20 and 21 characters, 41 in all, so no
        // template fits into 32 bytes. The inner block keeps the limit to this one save.
        const FileSizeLimit limit(32);
        written = CDependencyModuleTemplateManager::WriteTemplateFile(module, path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFileText(path), "old");
}

} // namespace
