// Where a setup installs is the author's choice: a drive, a network share, a folder beside a
// folder variable's or none at all build as "vrkdesign p.vrk /BUILD" builds them, and the
// setup holds each destination as the project gives it. An empty one is said by a warning
// that names the file.
#include "builder/CommandLineBuild.h"
#include "builder/SetupBuilderUnattended.h"
#include "builder/config/BuildConfig.h"
#include "builder/tests/ContentsFixture.h"
#include "builder/tests/RuntimeFixture.h"
#include "testsupport/FileContents.h"
#include "testsupport/SetupHeadReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

class DestinationsBuild : public RuntimeTest {};

TEST_F(DestinationsBuild, EveryDestinationTheAuthorGivesIsHeldAsGiven) {
    const std::vector<std::string> destinations = {
        "C:\\Tools", "D:\\", "%AppFolder%\\..\\Shared", "\\\\server\\share\\x", "%AppFolder%\\ok", ""};
    CDesignDoc& doc = Doc();
    doc.DeleteContents();
    doc.m_Preferences.NoUPX = 1;
    ASSERT_TRUE(doc.m_Preferences.Save());
    const std::string files = m_t.MakeFolder("files");
    for (size_t i = 0; i < destinations.size(); ++i) {
        auto* file = new CSetupFileData;
        file->FileName = "f" + std::to_string(i) + ".txt";
        file->FullName = files + "/" + file->FileName;
        m_t.Write("files/" + file->FileName, "goes to " + destinations[i]);
        file->Dest = destinations[i];
        doc.m_ArchiveFiles.AddTail(file);
    }
    auto* language = new CVRKLanguageMap;
    language->m_strName = "English";
    language->m_nPrimary = 9;
    language->m_nDefault = 1;
    doc.m_Languages.AddTail(language);
    doc.m_BuildConfigMgr.AddBuildConfig("Default")->OutputFolder = m_t.MakeFolder("out");
    const std::string project = m_t / "project.vrk";
    ASSERT_TRUE(doc.OnSaveDocument(project));

    CBuildSwitches switches;
    switches.build = true;
    switches.projectPath = project;
    switches.configName = "Default";
    switches.logPath = m_t / "build.log";
    testing::internal::CaptureStderr();
    const int result = RunUnattendedBuild(
        switches, [](CDesignDoc& document) { return std::make_unique<SetupBuilderUnattended>(&document); });
    const std::string stderrText = testing::internal::GetCapturedStderr();
    const std::string log = ReadFileText(switches.logPath);
    ASSERT_EQ(result, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    const std::string warning = "Warning 7503: No destination folder is set for " + files +
                                "/f5.txt: the setup holds it with an empty destination, as the project does.";
    EXPECT_NE(log.find(warning), std::string::npos) << log;
    EXPECT_NE(stderrText.find(warning), std::string::npos) << stderrText;

    CSetupHeadContents head;
    std::string error;
    ASSERT_TRUE(CSetupHeadReader().ReadFile(m_t / "out/setup.exe", head, error)) << error;
    const CSetupHeadEntry* config = head.Entry("qnsetup.dat");
    ASSERT_NE(config, nullptr);
    CContentsBuilder reader(&Doc());
    int64_t times[2] = {};
    ReadConfigFile(config->data, reader, times);
    std::map<std::string, std::string> held;
    for (size_t i = 0; i < reader.m_ArchiveFiles.GetCount(); ++i)
        held[reader.m_ArchiveFiles[i]->FileName] = reader.m_ArchiveFiles[i]->Dest;
    ASSERT_EQ(held.size(), destinations.size());
    for (size_t i = 0; i < destinations.size(); ++i)
        EXPECT_EQ(held["f" + std::to_string(i) + ".txt"], destinations[i]) << i;
}

} // namespace
