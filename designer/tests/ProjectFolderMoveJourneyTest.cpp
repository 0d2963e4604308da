// A project that names its files through its own folder ("#PROJECTFILEDIR#"), saved elsewhere
// through the program's own set-up: its autosave copy and a Save As into a sibling folder still
// reach every file. Each copy builds unattended and its setup reads back whole.
#include "designer/tests/DesignProgramFixture.h"

#include "cmake/TestPaths.h"
#include "shell/ui/tests/ProgramRun.h"
#include "testsupport/SetupReadBack.h"

#include <algorithm>

namespace fs = std::filesystem;

TEST_F(DesignProgramFixture, TheAutosaveCopyAndASaveAsElsewhereStillReachEveryFile) {
    fs::create_directories(m_t / "work");
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_t / "work/project", fs::copy_options::recursive);
    m_t.Write("work/project/more/added.txt", "added under the project's folder\n");
    const std::string project = m_t / "work/project/sample.vrk";
    CBuildSwitches switches;
    switches.projectPath = project;
    StartProgram(switches);
    AddFolderFiles(m_t / "work/project/more");
    const auto added = std::find_if(Doc().m_ArchiveFiles.begin(), Doc().m_ArchiveFiles.end(),
                                    [](const auto& entry) { return entry->FileName == "added.txt"; });
    ASSERT_NE(added, Doc().m_ArchiveFiles.end());
    EXPECT_EQ((*added)->FullName, "#PROJECTFILEDIR#/more/added.txt") << "kept through the project's folder";
    Save(project);

    ASSERT_TRUE(Doc().AutoSave());
    std::string autosave;
    for (const auto& entry : fs::directory_iterator(m_t / "work/project/Autosave"))
        autosave = entry.path().string();
    ASSERT_FALSE(autosave.empty());
    EXPECT_EQ(Doc().GetPathName(), project) << "the autosave copy leaves the project where it is";

    fs::create_directories(m_t / "work/sibling");
    const std::string sibling = m_t / "work/sibling/sample.vrk";
    Save(sibling);
    EXPECT_EQ(Doc().GetPathName(), sibling);
    EXPECT_FALSE(Doc().IsModified());
    // The document in the window names the same files as the copy it saved.
    Doc().SetBuiltInConstants();
    for (const auto& entry : Doc().m_ArchiveFiles)
        EXPECT_TRUE(fs::is_regular_file(Doc().ExpandDesignTimePath(entry->FullName))) << entry->FullName;

    const std::string files = m_t / "work/project/files/";
    const std::vector<std::string> expected = {ReadFileText(files + "readme.txt"), ReadFileText(files + "license.txt"),
                                               ReadFileText(m_t / "work/project/more/added.txt")};
    // Every copy builds into the sample's output beside the old project folder.
    const std::string setup = m_t / "work/out/sample/Default/sample_setup.exe";
    for (const std::string& copy : {project, autosave, sibling}) {
        fs::remove(setup);
        const ProgramRun run = RunProgram(m_t, "'" + copy + "' /BUILD /STDOUT");
        ASSERT_EQ(run.status, 0) << copy << "\n" << run.out << run.err;
        std::vector<std::string> read = ReadSetupBack(setup);
        std::sort(read.begin(), read.end());
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(read, sorted) << copy;
    }
}
