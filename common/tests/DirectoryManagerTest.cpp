/*
 * Checks the paths that CDirectoryManager gives for its numbered folders and files, the shell and
 * registry lookups that supply the data folders, and CreateFolderPath. The manager builds its
 * paths from the platform roots at the first query and keeps them until DeleteInstance, so a test
 * that wants other roots sets them before it asks for any path. The open project is the exception:
 * its path comes from a callback at each query.
 */
#include "common/DirectoryManager.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"
#include "testsupport/TestRoots.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DirectoryManager : public ::testing::Test {
protected:
    // The source is static and would outlive the test, while the callback set below refers to a
    // local string of its test.
    void TearDown() override { CDirectoryManager::SetProjectPathSource(nullptr); }
    CTestRoots m_temp;
};

TEST_F(DirectoryManager, EveryFolderIdGivesItsPath) {
    const std::string program = m_temp.Path() + "/bin/";
    const std::string user = m_temp.Path() + "/home/.config/Quentara/Varkona/9.0";
    const std::string common = m_temp.Path() + "/home/.local/share/Quentara/Varkona/9.0";
    const std::string docs = m_temp.Path() + "/home/Documents";
    // The position in the list is the folder id, so a new entry in the middle shifts the ids after
    // it. Of these paths only the program folder, id 0, ends with a separator.
    const std::string expected[CDirectoryManager::FolderCount] = {
        program,
        program + "Themes",
        common + "/Themes",
        program + "Screens",
        common + "/Screens",
        user,
        common,
        program + "Includes/Plugins",
        program + "Data/Importers",
        program + "Dependencies",
        program + "Runtimes",
        docs + "/Varkona 9/Projects",
        program + "Data",
        program + "Includes",
        program + "Docs",
        "", // the open project's folder: none open
        program + "Languages",
        program + "Data/Actions",
        docs + "/Varkona 9/Output",
        program + "Data/x86",
        program + "Data/x64",
        program + "Includes/Skins",
    };
    for (int id = 0; id < CDirectoryManager::FolderCount; ++id)
        EXPECT_EQ(GetProgramFolder(id), expected[id]) << "folder " << id;
    // 22 is the first id past the end, as the ids run from 0 to 21.
    for (int id : {-1, 22, 1000})
        EXPECT_EQ(GetProgramFolder(id), "") << "folder " << id;
}

TEST_F(DirectoryManager, EveryFileIdGivesItsPath) {
    const std::string program = m_temp.Path() + "/bin/";
    const std::string user = m_temp.Path() + "/home/.config/Quentara/Varkona/9.0/";
    const std::string common = m_temp.Path() + "/home/.local/share/Quentara/Varkona/9.0/";
    const std::string data = program + "Data/";
    const std::string x86 = data + "x86/";
    const std::string x64 = data + "x64/";
    // The position is the file id here too: 12 is AppData.ini and 13 the open project. The x86 and
    // x64 files alternate for ids 23 to 26, then come three of each for 27 to 32, and alternate
    // again for 33 and 34, so no single offset leads from one to the other.
    const std::string expected[CDirectoryManager::FileCount] = {
        program + "Docs/vrkhelp.chm",
        data + "_help_map.xml",
        data + "_DefaultScreens.xml",
        user + "_cols_arc.xml",
        data + "_cols_arc.xml",
        user + "_cols_ext.xml",
        data + "_cols_ext.xml",
        user + "_filters.xml",
        data + "_def_filters.xml",
        user + "Custom.dic",
        data + "Custom.dic",
        data + "_code_templates.xml",
        user + "AppData.ini",
        "", // the open project: none open
        data + "_default_session_vars.xml",
        program + "Languages/language_map.xml",
        user + "cmdbars.dat",
        common + "vrk.xml",
        common + "update.exe",
        data + "_ctrl_IDs.xml",
        data + "_constants.xml",
        data + "lzma.exe",
        program + "QNScriptEditor.exe",
        x86 + "w32wiz.da2",
        x64 + "w32wiz.da2",
        x86 + "w32wiz.da1",
        x64 + "w32wiz.da1",
        x86 + "invokermanifest.bin",
        x86 + "highestavailablemanifest.bin",
        x86 + "requireadminmanifest.bin",
        x64 + "invokermanifest.bin",
        x64 + "highestavailablemanifest.bin",
        x64 + "requireadminmanifest.bin",
        x86 + "lua5.1.dll",
        x64 + "lua5.1.dll",
    };
    for (int id = 0; id < CDirectoryManager::FileCount; ++id)
        EXPECT_EQ(GetProgramFile(id), expected[id]) << "file " << id;
    for (int id : {-1, 35})
        EXPECT_EQ(GetProgramFile(id), "") << "file " << id;
}

TEST_F(DirectoryManager, FirstQueryCreatesOnlyTheTwoDataFolders) {
    EXPECT_FALSE(fs::exists(m_temp / "home"));
    // File 22 lies beside the program, yet asking for it creates both data folders: the first
    // query does this whatever the id.
    GetProgramFile(22);
    EXPECT_TRUE(fs::is_directory(m_temp / "home/.config/Quentara/Varkona/9.0"));
    EXPECT_TRUE(fs::is_directory(m_temp / "home/.local/share/Quentara/Varkona/9.0"));
    EXPECT_FALSE(fs::exists(m_temp / "home/Documents"));
    EXPECT_FALSE(fs::exists(m_temp / "bin"));
}

TEST_F(DirectoryManager, PathsAreBuiltOnceUntilTheManagerIsDestroyed) {
    std::string before = GetProgramFolder(5);
    CPlatformRoots moved = CPlatformRoots::Under(m_temp / "elsewhere");
    SetPlatformRoots(moved);
    // New roots alone change nothing, because the paths are already built.
    EXPECT_EQ(GetProgramFolder(5), before);
    // The next query builds a new manager, which reads the moved roots.
    CDirectoryManager::DeleteInstance();
    EXPECT_EQ(GetProgramFolder(5), moved.configHome + "/Quentara/Varkona/9.0");
}

TEST_F(DirectoryManager, OpenProjectFollowsEachQuery) {
    std::string project;
    // Captures by reference, so each later assignment to the string is what the next query sees.
    CDirectoryManager::SetProjectPathSource([&] { return project; });
    EXPECT_EQ(GetProgramFile(13), "");
    EXPECT_EQ(GetProgramFolder(15), "");
    project = "/work/projects/a.vrk";
    EXPECT_EQ(GetProgramFile(13), "/work/projects/a.vrk");
    // The folder is the project path up to and including its last separator, unlike most folders
    // in the table, which end without one.
    EXPECT_EQ(GetProgramFolder(15), "/work/projects/");
    project = "C:\\Work\\a.vrk";
    // A backslash counts as a separator too, so a Windows path is split in the same way.
    EXPECT_EQ(GetProgramFolder(15), "C:\\Work\\");
}

TEST_F(DirectoryManager, MissingDocumentsFolderRootsTheDefaultsAtTheTop) {
    CPlatformRoots roots = CPlatformRoots::Under(m_temp.Path());
    // With an empty documents path, only the part that starts with a slash is left.
    roots.documents.clear();
    SetPlatformRoots(roots);
    EXPECT_EQ(GetProgramFolder(11), "/Varkona 9/Projects");
}

// The shipped data/ folder is the program folder of the build tree: every data folder the
// manager names beside the program exists there.
TEST_F(DirectoryManager, ShippedDataFoldersExist) {
    CPlatformRoots roots = CPlatformRoots::Under(m_temp.Path());
    // The program folder is the one that holds this file, so the last name is dropped and data/
    // remains.
    roots.programFile = std::string(VRK_SOURCE_DIR) + "/data/vrkdesign";
    SetPlatformRoots(roots);
    // The ids left out are not beside the program: 2, 4, 5 and 6 lie in the data folders, 11 and
    // 18 under the documents, and 15 is the open project's.
    for (int id : {0, 1, 3, 7, 8, 9, 10, 12, 13, 14, 16, 17, 19, 20, 21})
        EXPECT_TRUE(fs::is_directory(GetProgramFolder(id))) << "folder " << id << " " << GetProgramFolder(id);
}

TEST_F(DirectoryManager, ShellAndDataFolders) {
    // A fixed Windows path, not one taken from the test's roots.
    EXPECT_EQ(GetShellFolderPath(CSIDL_WINDOWS), "C:\\Windows");
    EXPECT_EQ(GetShellFolderPath(CSIDL_PERSONAL), m_temp / "home/Documents");
    EXPECT_EQ(GetShellFolderPath(CSIDL_COMMON_DOCUMENTS), "");
    EXPECT_EQ(GetAppDataFolder(), m_temp / "home/.config");
    EXPECT_EQ(GetCommonAppDataFolder(), m_temp / "home/.local/share");
    CPlatformRoots roots = CPlatformRoots::Under(m_temp.Path());
    roots.documents = "/";
    SetPlatformRoots(roots);
    EXPECT_EQ(GetShellFolderPath(CSIDL_PERSONAL), "/") << "a root keeps its separator";
}

TEST_F(DirectoryManager, DataFoldersTheShellCannotGiveComeFromTheRegistry) {
    CPlatformRoots roots = CPlatformRoots::Under(m_temp.Path());
    roots.configHome.clear();
    // A bare root counts as not given, just like the empty path above, so both lookups turn to the
    // registry.
    roots.dataHome = "/";
    SetPlatformRoots(roots);
    EXPECT_EQ(GetAppDataFolder(), "") << "no registry key: stays as the shell gave it";
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    auto& store = vrk::CRegistryStore::Instance();
    // The user's folder is read from the current user's key and the common one from the local
    // machine's. The slash at the end of this value is dropped from the result.
    ASSERT_TRUE(store.SetValue(vrk::RegRoot::CurrentUser, key, "AppData", {vrk::kRegSz, m_temp / "roaming/"}));
    ASSERT_TRUE(store.SetValue(vrk::RegRoot::LocalMachine, key, "Common AppData", {vrk::kRegSz, m_temp / "shared"}));
    EXPECT_EQ(GetAppDataFolder(), m_temp / "roaming");
    EXPECT_EQ(GetCommonAppDataFolder(), m_temp / "shared");
    // This is the first query to the manager in this test, so it builds its paths from the
    // registry values set above.
    EXPECT_EQ(GetProgramFolder(5), m_temp / "roaming/Quentara/Varkona/9.0");
    EXPECT_TRUE(fs::is_directory(m_temp / "shared/Quentara/Varkona/9.0"));
}

TEST_F(DirectoryManager, CreateFolderPathForms) {
    auto before = fs::current_path();
    // Blanks at both ends and the trailing backslashes are dropped, and the backslash inside
    // splits the path, so a and then b are created.
    EXPECT_TRUE(CreateFolderPath("  " + (m_temp / "a\\b") + "\\\\  "));
    EXPECT_TRUE(fs::is_directory(m_temp / "a/b"));
    EXPECT_TRUE(CreateFolderPath(m_temp / "a/b")) << "existing";
    EXPECT_TRUE(CreateFolderPath("/"));
    EXPECT_TRUE(CreateFolderPath("\\\\server")) << "bare server: nothing to do";
    // Unlike the bare server, a path below a share is refused.
    EXPECT_FALSE(CreateFolderPath("\\\\server\\share\\x"));
    EXPECT_FALSE(CreateFolderPath("\\\\"));
    // Relative paths and drive letters are refused as well; only a path from the root is created.
    EXPECT_FALSE(CreateFolderPath("a\\b"));
    EXPECT_FALSE(CreateFolderPath("C:"));
    EXPECT_FALSE(CreateFolderPath("C:\\a"));
    EXPECT_FALSE(CreateFolderPath("x"));
    // The refused relative path must not leave its first folder behind in the current folder.
    EXPECT_FALSE(fs::exists("a"));
    // The current folder belongs to the whole process, so a change here would reach the other
    // tests.
    EXPECT_EQ(fs::current_path(), before);
}

} // namespace
